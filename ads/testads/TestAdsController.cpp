/*
 * Keeps one controller alive and shows one ad panel at a time through it. ShowAd builds a panel
 * from the template, remembers its label component in testAdsReferences and fills in the labels;
 * CloseAd destroys that panel and reports the outcome through close_callback. The reference
 * doubles as the showing flag, so an empty one makes CloseAd do nothing.
 */
#include "ads/testads/TestAdsController.h"

#include "ads/testads/TestAdsPanel.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "platform/Log.h"

namespace Plumora {

TestAdsController* TestAdsController::Create() {
    engine::GameObject* object = engine::GameObject::Create(OBJECT_NAME);
    auto* controller = object->AddComponent<TestAdsController>();
    if (!controller->test_ad_prefab) controller->test_ad_prefab = TestAdsPanel::Template();
    return controller;
}

void TestAdsController::Awake() {
    if (instance && instance.get() != this) {
        engine::DestroyImmediate(this);
        return;
    }
    instance = this;
    engine::KeepAcrossScenes(gameObject());
}

void TestAdsController::OnDestroy() {
    // A duplicate destroyed by Awake may come through here too and must not clear the surviving
    // controller's reference.
    if (instance.get() == this) instance.reset();
}

void TestAdsController::ShowAd(const std::string& ad_type, const std::string& ad_location) {
    if (!test_ad_prefab) {
        platform::Log::Error("TestAdsController.ShowAd: no panel template; the ad closes as not completed");
        if (close_callback) close_callback(false);
        return;
    }
    if (TestAdsReferences* previous = testAdsReferences.get()) engine::Destroy(previous->gameObject());
    engine::GameObject* panel = engine::Instantiate(*test_ad_prefab, transform());
    TestAdsReferences* references = panel ? panel->GetComponentInChildren<TestAdsReferences>(true) : nullptr;
    if (!references) {
        platform::Log::Error("TestAdsController.ShowAd: the panel template has no TestAdsReferences");
        if (panel) engine::Destroy(panel);
        // Reported as not completed, so that whoever waits for the close is not left waiting.
        if (close_callback) close_callback(false);
        return;
    }
    testAdsReferences = references;
    if (engine::Text* text = references->textAdLocationName.get()) text->SetText(ad_location);
    if (engine::Text* text = references->textAdTypeName.get()) text->SetText(ad_type);
}

void TestAdsController::CloseAd(bool completed) {
    // A second tap before the panel is gone must not end the show twice.
    TestAdsReferences* references = testAdsReferences.get();
    if (!references) return;
    engine::Destroy(references->gameObject());
    // Cleared before the callback, so a callback that shows the next ad keeps the reference to its
    // new panel.
    testAdsReferences.reset();
    if (close_callback) close_callback(completed);
}

}  // namespace Plumora
