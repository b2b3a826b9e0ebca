/*
 * Checks text messages addressed by object name and method name. A method must first be registered
 * for its class; SendMessage then finds the active object of that name and calls the method on its
 * components that have it. Messages from the test's own thread arrive at once, those from another
 * thread with the next frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Messages.h"
#include "engine/core/MethodRegistry.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// The ads front's callback methods, addressed by the SDK to the object "Plumora".
class AdsFront : public Behaviour {
public:
    void OnAdLoaded(const std::string& text) { received.push_back("loaded " + text); }
    std::vector<std::string> received;
};
class AdsLog : public Behaviour {
public:
    void OnAdLoaded(const std::string& text) { received.push_back("log " + text); }
    std::vector<std::string> received;
};

// Registration is a side effect of initialising this constant. The && stops at the first false, so
// the second class is registered only if the first call returned true. Both use the same method
// name, as entries are kept per class.
const bool registered = MethodRegistry<const std::string&>::Register<AdsFront>("OnAdLoaded", &AdsFront::OnAdLoaded) &&
                        MethodRegistry<const std::string&>::Register<AdsLog>("OnAdLoaded", &AdsLog::OnAdLoaded);

class MessagesTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared. The log comes first to capture from the
    // engine's creation on, and the engine comes before the objects, since GameObject::Create is
    // not told which engine to use.
    testsupport::LogCapture log;
    Engine engine;
    GameObject* plumora = GameObject::Create("Plumora");
    AdsFront* front = plumora->AddComponent<AdsFront>();
    AdsLog* adsLog = plumora->AddComponent<AdsLog>();
};

TEST_F(MessagesTest, ReachesEveryComponentOfTheNamedActiveObject) {
    GameObject* inactive = GameObject::Create("Plumora");  // an inactive namesake is not found
    AdsFront* hidden = inactive->AddComponent<AdsFront>();
    inactive->SetActive(false);

    SendMessage("Plumora", "OnAdLoaded", "{\"slot\":1}");
    EXPECT_EQ(front->received, std::vector<std::string>{"loaded {\"slot\":1}"});
    EXPECT_EQ(adsLog->received, std::vector<std::string>{"log {\"slot\":1}"});
    EXPECT_TRUE(hidden->received.empty());
    EXPECT_TRUE(log.entries().empty()) << log.Dump();
}

TEST_F(MessagesTest, UnknownObjectOrMethodIsLoggedAndNothingElse) {
    SendMessage("Nobody", "OnAdLoaded", "x");
    SendMessage("Plumora", "OnAdClosed", "x");
    GameObject* bare = GameObject::Create("Bare");
    (void)bare;
    // This object exists but has no component with the method, which gives the same message as a
    // method name that was never registered.
    SendMessage("Bare", "OnAdLoaded", "x");
    EXPECT_TRUE(log.Has("SendMessage OnAdLoaded: no active object named 'Nobody'.")) << log.Dump();
    EXPECT_TRUE(log.Has("SendMessage OnAdClosed has no receiver on 'Plumora'.")) << log.Dump();
    EXPECT_TRUE(log.Has("SendMessage OnAdLoaded has no receiver on 'Bare'.")) << log.Dump();
    EXPECT_TRUE(front->received.empty());
}

TEST_F(MessagesTest, MessageFromAnotherThreadArrivesOnTheNextFrame) {
    std::thread worker([] { SendMessage("Plumora", "OnAdLoaded", "from worker"); });
    // After the join the worker has surely sent its message, so the empty list below means that it
    // is waiting for a frame and not merely late.
    worker.join();
    EXPECT_TRUE(front->received.empty());
    engine.Step(0.02f);
    EXPECT_EQ(front->received, std::vector<std::string>{"loaded from worker"});
}

}  // namespace
