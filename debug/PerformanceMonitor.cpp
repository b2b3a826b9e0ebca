/*
 * Shows the frame rate as text and the frame times as a graph that scrolls to the left. The
 * component placed in a scene is just a starter: its Start makes an overlay with a working
 * component that outlives scene changes, then removes itself. The graph uses two textures side by
 * side behind a mask. Update paints one column per frame into the texture entering from the right,
 * shifts both by one unit, and swaps them when a texture is full.
 */
#include "debug/PerformanceMonitor.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

/// Above the game and the console's window.
constexpr int kSortingOrder = 30001;

// The upper limit keeps one long stall from dominating the average, and the lower one keeps a zero
// delta from adding no time at all.
float CappedDelta() { return std::clamp(engine::Time::unscaledDeltaTime(), 1e-6f, engine::Time::maximumDeltaTime()); }

}  // namespace

void PerformanceMonitor::Start() {
    // The working component carries this flag, so its own Start ends here instead of building
    // another overlay.
    if (created) return;
    if (instance) {
        // A copy from a reloaded scene.
        engine::Destroy(this);
        return;
    }
    engine::GameObject* overlay = engine::GameObject::Create("PerformanceMonitorCanvas");
    engine::RectTransform::Ensure(overlay);
    overlay->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
    engine::KeepAcrossScenes(overlay);
    auto* working = overlay->AddComponent<PerformanceMonitor>();
    working->canvas = overlay;
    // Has to be set before the new component's Start runs: with instance filled and created still
    // false, it would take itself for a copy and be destroyed. canvas is needed by CreateImages.
    working->created = true;
    instance = working;
    working->CreateImages();
    engine::Destroy(this);
}

void PerformanceMonitor::OnDestroy() {
    // The starter and later scene copies are destroyed too, and they must leave the working
    // instance registered.
    if (instance.get() == this) instance.reset();
}

void PerformanceMonitor::CreateImages() {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    const int pictureHeight = 2 * maxMsCount;

    engine::GameObject* mask = engine::GameObject::Create("Mask", canvas->transform());
    engine::RectTransform* maskRect = engine::RectTransform::Ensure(mask);
    maskRect->SetAnchors({0, 0}, {0, 0});
    maskRect->SetPivot({0.5f, 0.5f});
    maskRect->SetSizeDelta({static_cast<float>(maxMsCount), static_cast<float>(pictureHeight)});
    // The pivot is the centre, so half the width is added to put the left edge at 2.5% of the
    // screen width.
    maskRect->SetAnchoredPosition({0.025f * width + 0.5f * static_cast<float>(maxMsCount),
                                   0.025f * height + static_cast<float>(maxMsCount / 4)});
    // Squeezes the height alone. With maxMsCount at 100, the picture is 200 high and appears 30
    // high. The horizontal scale stays 1, so a shift of one unit equals one texture column.
    mask->transform()->SetLocalScale({1, 0.15f, 1});
    mask->AddComponent<engine::RectMask2D>();
    rectMask2D = mask;
    // Needed before makeHolder, which fills the textures with it. Update also uses it to blank the
    // part of a column above the bar.
    backgroundColor = {0, 0, 0, 0.2f};

    auto makeHolder = [&](const char* name) {
        auto texture = std::make_shared<engine::Texture2D>(name, maxMsCount, pictureHeight);
        texture->SetFilterMode(engine::FilterMode::Point);
        texture->Fill(backgroundColor);
        texture->Apply();
        engine::GameObject* holder = engine::GameObject::Create("RawImage", mask->transform());
        engine::RectTransform* rect = engine::RectTransform::Ensure(holder);
        rect->SetSizeDelta({static_cast<float>(maxMsCount), static_cast<float>(pictureHeight)});
        auto* image = holder->AddComponent<engine::RawImage>();
        image->SetTexture(texture);
        image->SetRaycastTarget(false);
        return std::make_pair(texture, image);
    };
    std::tie(texture1, rawImage1) = makeHolder("PerformanceMonitor 1");
    std::tie(texture2, rawImage2) = makeHolder("PerformanceMonitor 2");
    rawImage2->transform()->SetLocalPosition({static_cast<float>(maxMsCount), 0, 0});
    // Painting starts with the second texture because it waits just outside the mask's right edge.
    currentTexture = texture2;

    engine::GameObject* label = engine::GameObject::Create("Readout", canvas->transform());
    engine::RectTransform* labelRect = engine::RectTransform::Ensure(label);
    labelRect->SetAnchors({0, 1}, {0, 1});
    labelRect->SetPivot({0, 1});
    labelRect->SetSizeDelta({width, static_cast<float>(static_cast<int>(height) / 50)});
    readout = label->AddComponent<engine::Text>();
    readout->SetFontSize(static_cast<float>(2 * static_cast<int>(height) / 30));
    readout->SetColor({0, 0, 0.5f, 1});
    readout->SetWordWrapping(false);
    readout->SetAlignment(engine::TextAnchor::UpperLeft);
    readout->SetRaycastTarget(false);
    readout->SetText(fmt::format("{:.1f} fps", fps));
}

void PerformanceMonitor::Update() {
    if (!created || !currentTexture) return;
    const float frame = engine::Time::unscaledDeltaTime();

    ++frameCount;
    deltaTime += CappedDelta();
    if (deltaTime > 1 / fpsUpdateRate) {
        fps = static_cast<float>(frameCount) / deltaTime;
        // Frames and time start over together: carrying the time over while the count starts at
        // zero would read a steady 60 as 59.
        deltaTime = 0;
        frameCount = 0;
    }

    const int height = currentTexture->height();
    // Scales the frame time so that maxDeltaTime reaches the top and half of it the middle. Longer
    // frames fill the whole column, and row 0 is green even for a zero time.
    const int level = static_cast<int>(frame * static_cast<float>(height) / maxDeltaTime);
    for (int y = 0; y < height; ++y) currentTexture->SetPixel(msCount, y, y <= level ? engine::Color{0, 1, 0, 1} : backgroundColor);
    currentTexture->Apply();
    // The swap falls on the same frame in which the other texture leaves on the left and jumps to
    // the right edge below, so painting goes on in the one about to enter.
    if (++msCount >= maxMsCount) {
        msCount = 0;
        currentTexture = currentTexture == texture1 ? texture2 : texture1;
    }

    if (engine::Input::primaryPointerPressed()) {
        const engine::Vec2 at = engine::Input::primaryPointerPosition();
        // On a 1920 by 1080 screen this is x up to 230.4 and y from 1009.8. The press hides or
        // shows the mask with the graph; the readout is outside it and stays.
        if (at.x <= 0.12f * static_cast<float>(engine::Screen::width()) &&
            at.y >= 0.935f * static_cast<float>(engine::Screen::height()) && rectMask2D)
            rectMask2D->SetActive(!rectMask2D->activeSelf());
    }

    // Runs after the painting, so the new column moves into view at the right edge in the same
    // frame. Columns not yet repainted are still outside the mask.
    for (engine::RawImage* holder : {rawImage1.get(), rawImage2.get()}) {
        if (!holder) continue;
        engine::Vec3 position = holder->transform()->localPosition();
        position.x -= 1;
        if (position.x <= -static_cast<float>(maxMsCount)) position = {static_cast<float>(maxMsCount), 0, 0};
        holder->transform()->SetLocalPosition(position);
    }
    if (readout) readout->SetText(fmt::format("{:.1f} fps", fps));
}
