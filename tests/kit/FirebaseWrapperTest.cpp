/*
 * Checks how Firebase events are held or dropped around the dependency check, using a recording
 * SDK in place of the real one. The static tracking call works before a component exists. Starting
 * the component begins the check, the test supplies its result, and the next frame either sends
 * what was waiting or gives up for the run.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"
#include "engine/core/GameObject.h"
#include "kit/analytics/FirebaseWrapper.h"
#include "platform/sdk/recording/RecordingEventAnalyticsSdk.h"

using platform::AnalyticsDependencyStatus;
using Plumora::FirebaseWrapper;

class FirebaseWrapperTest : public testsupport::EngineTest {
protected:
    FirebaseWrapperTest() {
        platform::EventAnalyticsSdk::SetCurrent(sdk);
    }
    ~FirebaseWrapperTest() override {
        platform::EventAnalyticsSdk::SetCurrent(nullptr);
    }
    FirebaseWrapper* StartWrapper() {
        auto* wrapper = engine::GameObject::Create("Firebase")->AddComponent<FirebaseWrapper>();
        // One frame lets the component start and ask for the dependency check, which the tests
        // then answer.
        StepFrames(1);
        return wrapper;
    }

    std::shared_ptr<platform::RecordingEventAnalyticsSdk> sdk = std::make_shared<platform::RecordingEventAnalyticsSdk>();
};

TEST_F(FirebaseWrapperTest, EventsAskedForBeforeTheSdkStartsAreSentOnceItIsReady) {
    FirebaseWrapper::TrackParameterEvent("saved_data_recovered", {{"error_cause", std::string("file_does_not_exist")}});
    FirebaseWrapper* wrapper = StartWrapper();
    EXPECT_TRUE(log.Has("Initializing Firebase Analytics"));
    EXPECT_EQ(sdk->dependencyChecks(), 1);
    EXPECT_TRUE(sdk->events().empty());

    ASSERT_TRUE(sdk->AnswerDependencies(AnalyticsDependencyStatus::Available));
    EXPECT_FALSE(FirebaseWrapper::is_initialized()) << "the answer is handled on the main thread";
    StepFrames(1);
    EXPECT_TRUE(FirebaseWrapper::is_initialized());
    EXPECT_EQ(wrapper->dependency_status, AnalyticsDependencyStatus::Available);
    EXPECT_TRUE(log.Has("Firebase Analytics initialized"));
    EXPECT_EQ(sdk->collectionEnabled(), true);
    // The wrapper is ready now, so this event is sent at once: the list is read without another
    // frame, and it comes after the one that waited.
    FirebaseWrapper::TrackParameterEvent("later", {{"value", 2.5}});

    auto events = sdk->events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "saved_data_recovered");
    EXPECT_EQ(events[0].parameters,
              (std::vector<platform::AnalyticsParameter>{{"error_cause", std::string("file_does_not_exist")}}));
    EXPECT_EQ(events[1].name, "later");
}

TEST_F(FirebaseWrapperTest, UnavailableDependenciesSendNothingForTheRun) {
    FirebaseWrapper::TrackParameterEvent("early", {});
    StartWrapper();
    sdk->AnswerDependencies(AnalyticsDependencyStatus::UnavailableMissing);
    StepFrames(1);
    EXPECT_TRUE(log.Has("Could not resolve all Firebase dependencies: UnavailableMissing"));
    // Covers an event asked for after the failure. Like the early one, it must not reach the SDK.
    FirebaseWrapper::TrackParameterEvent("late", {});
    EXPECT_FALSE(FirebaseWrapper::is_initialized());
    EXPECT_TRUE(sdk->events().empty());
    // An empty optional means that collection was switched neither on nor off.
    EXPECT_EQ(sdk->collectionEnabled(), std::nullopt);
}
