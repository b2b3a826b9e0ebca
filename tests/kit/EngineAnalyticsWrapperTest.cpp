/*
 * Drives the engine analytics wrapper through its start-up against a fake SDK that stores each
 * callback instead of running it, so the test decides when a step completes. The fixture installs
 * the fake as the current SDK before a test body asks for the wrapper. Control then passes from
 * the service start to the consent check and on to the sending of the events held so far. Each
 * answer is followed by one stepped frame before its effects are checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/KitTest.h"
#include "kit/analytics/EngineAnalyticsWrapper.h"
#include "platform/sdk/EngineAnalyticsSdk.h"

namespace {

using Plumora::EngineAnalyticsWrapper;

/// Answers only when the test says so, as a real service answers later.
class FakeEngineAnalytics : public platform::IEngineAnalyticsSdk {
public:
    bool ServicesStarted() const override { return started; }
    void StartServices(Done onDone) override { start = std::move(onDone); }
    void CheckForRequiredConsents(ConsentsDone onDone) override { consents = std::move(onDone); }
    void ProvideOptInConsent(const std::string& identifier, bool granted) override {
        // Joins the identifier and the decision into one string, so a refusal of PIPL is recorded
        // as "PIPL=no".
        answers.push_back(identifier + (granted ? "=yes" : "=no"));
    }
    void CustomData(const std::string& name, const nlohmann::json& parameters) override {
        events.push_back(name + " " + parameters.dump());
    }

    bool started = false;
    Done start;
    ConsentsDone consents;
    std::vector<std::string> answers, events;
};

class EngineAnalyticsWrapperTest : public testsupport::KitTest {
protected:
    // The member initializer of sdk has run before this body, so the pointer installed here is
    // already set.
    EngineAnalyticsWrapperTest() { platform::EngineAnalyticsSdk::SetCurrent(sdk); }
    ~EngineAnalyticsWrapperTest() override {
        platform::EngineAnalyticsSdk::SetCurrent(nullptr);
    }
    std::shared_ptr<FakeEngineAnalytics> sdk = std::make_shared<FakeEngineAnalytics>();
};

TEST_F(EngineAnalyticsWrapperTest, EventsWaitForTheStartUpAndOnlyThePiplConsentIsRefused) {
    EngineAnalyticsWrapper& wrapper = EngineAnalyticsWrapper::instance();
    EXPECT_EQ(&EngineAnalyticsWrapper::instance(), &wrapper);
    // Asked for before the start-up has finished, this event has to be held back. Its keys come
    // out sorted, "count" before "room", because nlohmann::json orders object keys.
    wrapper.TrackCustomEvent("room_opened", {{"room", "kitchen"}, {"count", 2}});
    wrapper.TrackCustomEvent("");
    ASSERT_TRUE(sdk->start);
    sdk->start("");
    StepFrames(1);
    ASSERT_TRUE(sdk->consents);
    EXPECT_FALSE(wrapper.initialized_source());
    EXPECT_TRUE(sdk->events.empty()) << "nothing is sent before the start-up has finished";

    sdk->consents({"GDPR", "PIPL"}, "");
    StepFrames(1);
    EXPECT_TRUE(wrapper.initialized_source());
    // GDPR was required too, yet it gets no answer at all.
    EXPECT_EQ(sdk->answers, std::vector<std::string>{"PIPL=no"});
    EXPECT_TRUE(log.Has("EngineAnalyticsWrapper: required consents:\nGDPR\nPIPL")) << log.Dump();
    EXPECT_TRUE(log.Has("EngineAnalyticsWrapper: SDK initialized"));
    wrapper.TrackCustomEvent("hat_worn");
    EXPECT_EQ(sdk->events, (std::vector<std::string>{R"(room_opened {"count":2,"room":"kitchen"})", "hat_worn {}"}));
    EXPECT_TRUE(log.Has(R"(EngineAnalyticsWrapper: custom event room_opened {"count":2,"room":"kitchen"})"));
}

TEST_F(EngineAnalyticsWrapperTest, AStartUpErrorIsLoggedAndTheStartUpStillFinishes) {
    // Has to be set before the first call of instance(), which goes straight to the consent check
    // when services are already running.
    sdk->started = true;
    EngineAnalyticsWrapper& wrapper = EngineAnalyticsWrapper::instance();
    EXPECT_FALSE(sdk->start) << "services already running are not started again";
    ASSERT_TRUE(sdk->consents);
    sdk->consents({}, "consent check failed");
    StepFrames(1);
    EXPECT_TRUE(log.Has("EngineAnalyticsWrapper: consent check failed")) << log.Dump();
    EXPECT_TRUE(wrapper.initialized_source());
    wrapper.TrackCustomEvent("x");
    EXPECT_EQ(sdk->events, std::vector<std::string>{"x {}"});
}

}  // namespace
