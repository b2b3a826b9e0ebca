/*
 * Turns a scene's layout into game objects in the active scene. BuildSceneFoundation reads the
 * root object once, top to bottom, and hands each section it finds to a builder. A builder reads
 * its values before it creates anything, so a value of the wrong type leaves no half-built object
 * behind. Keys that are absent take the defaults given here, and the reads themselves do the
 * logging.
 */
#include "foundation/scene/SceneFoundation.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/window/CanvasReferences.h"
#include "foundation/scene/SceneLayout.h"
#include "foundation/touch/TouchControls.h"
#include "kit/analytics/SceneFPSTracker.h"

namespace {

void BuildCamera(const SceneLayout& layout, const nlohmann::json& section) {
    auto position = layout.Vector3(section, "position", {0, 0, -10});
    auto size = layout.Number(section, "orthographicSize", 5);
    auto background = layout.Colour(section, "background", engine::Color::black());
    // A read is empty only when its key is present with a bad value, already logged. "position":
    // [0, 0] therefore gives no camera at all, while a layout without "position" gets one at (0,
    // 0, -10).
    if (!position || !size || !background) return;
    engine::GameObject* object = engine::GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    object->transform()->SetPosition(*position);
    auto* camera = object->AddComponent<engine::Camera>();
    camera->orthographicSize = *size;
    camera->backgroundColor = *background;
    object->AddComponent<engine::AudioListener>();
    object->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
}

void BuildMainCanvas(const SceneLayout& layout, const nlohmann::json& section) {
    auto reference = layout.Vector2(section, "referenceResolution", {2048, 1536});
    auto match = layout.Number(section, "matchWidthOrHeight", 1);
    if (!reference || !match) return;
    engine::GameObject* object = engine::GameObject::Create("Main Canvas");
    object->AddComponent<engine::Canvas>();
    auto* scaler = object->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(*reference);
    scaler->SetMatchWidthOrHeight(*match);
    // Kept in a variable because CanvasReferences hands it out below.
    auto* raycaster = object->AddComponent<engine::GraphicRaycaster>();

    // Clear and untouchable until a fade covers the screen with it.
    engine::GameObject* fade = engine::GameObject::Create("FadeBox", object->transform());
    auto* fadeRect = engine::RectTransform::Ensure(fade);
    // Anchors on opposite corners with a zero size delta make the box exactly as large as the
    // canvas, whatever the resolution.
    fadeRect->SetAnchors({0, 0}, {1, 1});
    fadeRect->SetSizeDelta({0, 0});
    auto* fadeImage = fade->AddComponent<engine::Image>();
    fadeImage->SetColor({0, 0, 0, 0});
    fadeImage->SetRaycastTarget(false);

    // Added last, when both the fade image and the raycaster exist to be referenced.
    auto* references = object->AddComponent<CanvasReferences>();
    references->fadeBox = fadeImage;
    references->graphicRaycaster = raycaster;
}

void BuildFpsTracker(const SceneLayout& layout, const nlohmann::json& section) {
    auto location = layout.Text(section, "locationName", "default");
    auto autoStart = layout.Flag(section, "autoStart", true);
    if (!location || !autoStart) return;
    auto* tracker = engine::GameObject::Create("SceneFPSTracker")->AddComponent<Plumora::SceneFPSTracker>();
    tracker->locationName = *location;
    tracker->autoStart = *autoStart;
}

}  // namespace

void BuildSceneFoundation(const SceneLayout& layout) {
    const nlohmann::json& root = layout.root();
    // The section pointers point into the layout's own document, so they hold for as long as
    // `layout` lives. Passing false makes an absent section silent; one that is not an object is
    // still logged.
    if (const nlohmann::json* camera = layout.Section(root, "camera", false)) BuildCamera(layout, *camera);
    // An ill-typed flag counts as false after its error is logged: "eventSystem": 1 is a number,
    // not a boolean, so no event system is made.
    if (layout.Flag(root, "eventSystem", false).value_or(false))
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    if (layout.Flag(root, "touchHub", false).value_or(false))
        engine::GameObject::Create("TouchControls")->AddComponent<TouchControls>();
    if (const nlohmann::json* canvas = layout.Section(root, "mainCanvas", false)) BuildMainCanvas(layout, *canvas);
    if (const nlohmann::json* fps = layout.Section(root, "fpsTracker", false)) BuildFpsTracker(layout, *fps);
}
