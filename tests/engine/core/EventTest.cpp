/*
 * Exercises an event with several handlers: their order, changes made while it dispatches,
 * exceptions, and handlers bound to a component's member function. Handlers write what they
 * receive into local variables or the listener, and the tests compare those after each dispatch.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {
class Listener : public Behaviour {
public:
    void OnValue(int v) { received.push_back(v); }
    std::vector<int> received;
};
}  // namespace

TEST(Event, HandlersRunInOrderAddedAndTwiceWhenAddedTwice) {
    Event<int> e;
    std::vector<std::string> order;
    e.Add([&](int) { order.push_back("a"); });
    auto b = [&](int) { order.push_back("b"); };
    e.Add(b);
    e.Add(b);
    e.Invoke(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "b"}));
}

TEST(Event, ChangesDuringDispatchApplyFromTheNextOne) {
    Event<> e;
    std::vector<std::string> order;
    // Declared before Add so that the handler can capture it by reference; it holds the real token
    // by the time Invoke runs the handler.
    Event<>::Token self = 0;
    self = e.Add([&] {
        order.push_back("self");
        e.Remove(self);
        e.Add([&] { order.push_back("added"); });
    });
    e.Add([&] { order.push_back("second"); });
    e.Invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"self", "second"}));
    order.clear();
    e.Invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"second", "added"}));
}

TEST(Event, GuardedDispatchLogsAndGoesOn) {
    testsupport::LogCapture log;
    Event<int> e;
    int after = 0;
    e.Add([](int) { throw std::runtime_error("bad handler"); });
    e.Add([&](int v) { after = v; });
    // The text becomes the prefix of the log entry. The second handler still gets 7, whereas the
    // plain Invoke below lets the exception out to the caller.
    e.InvokeGuarded("CurrencyManager.OnCurrencyChanged", 7);
    EXPECT_EQ(after, 7);
    EXPECT_TRUE(log.Has("CurrencyManager.OnCurrencyChanged: bad handler")) << log.Dump();
    EXPECT_THROW(e.Invoke(1), std::runtime_error);
}

TEST(Event, MemberHandlersRemovedByIdentityAndSkippedWhenOwnerGone) {
    Engine engine;
    Event<int> e;
    auto* a = GameObject::Create("a")->AddComponent<Listener>();
    auto* b = GameObject::Create("b")->AddComponent<Listener>();
    e.Add(a, &Listener::OnValue);
    e.Add(b, &Listener::OnValue);
    e.Remove(a, &Listener::OnValue);
    e.Remove(a, &Listener::OnValue);  // absent: no-op
    e.Invoke(1);
    EXPECT_TRUE(a->received.empty());
    EXPECT_EQ(b->received, std::vector<int>{1});
    DestroyImmediate(b->gameObject());
    e.Invoke(2);  // must not call into the destroyed listener
    // Count is read after a dispatch, so this does not show whether the destruction itself or the
    // Invoke drops the entry.
    EXPECT_EQ(e.Count(), 0);
}
