#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ads/testads/TestAdsReferences.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"

namespace Plumora {

/// Shows and closes the full-screen panel of the test-ads network. One instance, kept across
/// scenes; a second one destroys itself.
class TestAdsController : public engine::Behaviour {
public:
    /// Name of the object Create makes.
    static constexpr const char* OBJECT_NAME = "TestAdsController";

    static inline engine::Ref<TestAdsController> instance;

    /// The panel template (TestAdsPanel's unless a scene sets another).
    std::shared_ptr<engine::Template> test_ad_prefab;
    /// The labels of the panel on screen; empty while none is.
    engine::Ref<TestAdsReferences> testAdsReferences;
    /// Told how the panel was closed.
    std::function<void(bool completed)> close_callback;

    /// A kept object holding the controller with the built-in panel template.
    static TestAdsController* Create();

    void Awake() override;
    void OnDestroy() override;

    void SetCloseCallback(std::function<void(bool completed)> callback) { close_callback = std::move(callback); }
    /// Puts the panel on screen with the location and type in its labels.
    void ShowAd(const std::string& ad_type, const std::string& ad_location);
    /// Takes the panel away, then tells the close callback.
    void CloseAd(bool completed);
    /// Whether a panel is on screen.
    bool IsShowing() const { return static_cast<bool>(testAdsReferences); }
};

}  // namespace Plumora
