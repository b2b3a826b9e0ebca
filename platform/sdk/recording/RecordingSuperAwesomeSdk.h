/*
 * Turns each ad request into a line of text in the inherited log, so that a test can compare what
 * the adapter asked for. Availability answers come from two public sets that the test fills;
 * loading or playing an ad leaves them unchanged, so a load alone never makes a placement ready.
 * Listener events come only from Raise, which needs a listener stored by SetListener first.
 */
#pragma once
#include <set>

#include "platform/sdk/recording/RecordingSdkBase.h"
#include "platform/sdk/SuperAwesomeSdk.h"

namespace platform {

/// A stand-in SuperAwesome SDK for tests: records every call, answers availability per placement
/// as scripted and raises events on the main thread when told (Raise).
class RecordingSuperAwesomeSdk : public ISuperAwesomeSdk, public RecordingSdkBase<ISuperAwesomeListener> {
public:
    bool IsAvailable() const override { return true; }
    void SetListener(std::weak_ptr<ISuperAwesomeListener> listener) override {
        Record("SetListener");
        Listen(std::move(listener));
    }
    void InitSdk(bool logging) override { Record("InitSdk(" + Flag(logging) + ")"); }
    void ConfigureInterstitials(const SAAdConfiguration& c) override {
        Record("ConfigureInterstitials(" + Describe(c) + ")");
    }
    // Any value other than None is logged as the close button with warning.
    void ConfigureVideos(const SAAdConfiguration& c, SACloseButton closeButton) override {
        Record("ConfigureVideos(" + Describe(c) + ", " +
               (closeButton == SACloseButton::None ? "no close button" : "close button with warning") + ")");
    }
    void LoadInterstitial(int id) override { Record("LoadInterstitial(" + std::to_string(id) + ")"); }
    // Queries leave no line in the log, so polling doesn't disturb an expected call list.
    bool HasInterstitial(int id) override { return readyInterstitials.count(id) > 0; }
    void PlayInterstitial(int id) override { Record("PlayInterstitial(" + std::to_string(id) + ")"); }
    void LoadVideo(int id) override { Record("LoadVideo(" + std::to_string(id) + ")"); }
    bool HasVideo(int id) override { return readyVideos.count(id) > 0; }
    void PlayVideo(int id) override { Record("PlayVideo(" + std::to_string(id) + ")"); }

    /// Placements that hold an ad.
    std::set<int> readyInterstitials;
    std::set<int> readyVideos;

private:
    // For example, production false, testMode true and landscape true give "staging, test true,
    // landscape".
    static std::string Describe(const SAAdConfiguration& c) {
        return std::string(c.production ? "production" : "staging") + ", test " + Flag(c.testMode) + ", " +
               (c.landscape ? "landscape" : "any orientation");
    }
};

}  // namespace platform
