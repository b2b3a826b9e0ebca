/*
 * Builds the test-ad panel in code, object by object, from a few helpers that place, colour and
 * label things. The template stores BuildPanel as its build function, and the finished tree
 * carries a TestAdsReferences on its root, through which the labels are later filled. Button
 * presses leave through a TestAdsEvents component on each button. Positions are offsets from the
 * parent's centre, in units of the scaler's reference resolution.
 */
#include "ads/testads/TestAdsPanel.h"

#include "ads/testads/TestAdsEvents.h"
#include "ads/testads/TestAdsReferences.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Plumora {
namespace {

// Splits 0xRRGGBB into channels from 0 to 1: 0x6B4A34 gives 107, 74 and 52, divided by 255 about
// 0.42, 0.29 and 0.20. Alpha is passed apart, already in that range.
constexpr engine::Color Hex(unsigned rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

engine::RectTransform* Box(engine::GameObject* object, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                           engine::Vec2 position, engine::Vec2 size) {
    // With equal anchors the size delta is the box's own size; with anchors spread apart it is
    // added to the stretch between them, so zero fills the parent's span.
    auto* rect = engine::RectTransform::Ensure(object);
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

engine::Image* Fill(engine::GameObject* object, engine::Color color, bool raycast) {
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(raycast);
    return image;
}

/// An image showing the vector art of that name (content/art/<name>.json) at `size`.
engine::Image* Art(engine::GameObject* object, const char* art, engine::Vec2 size, bool raycast) {
    engine::Image* image = Fill(object, engine::Color::white(), raycast);
    image->SetSprite(engine::Sprite::Create(art, nullptr, {0, 0, size.x, size.y}));
    return image;
}

engine::Text* Label(engine::Transform* parent, const char* name, engine::Vec2 position, float size) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    // The height leaves room around the line: size 48 gives 67.2 and size 38 gives 53.2. Half of
    // each makes 60.2 together, so the panel's two labels, 60 units apart, just meet.
    Box(object, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {900, size * 1.4f});
    auto* text = object->AddComponent<engine::Text>();
    text->SetFontSize(size);
    text->SetColor(Hex(0x6B4A34));
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    return text;
}

/// A round button with a white symbol, drawn by its art.
engine::Button* RoundButton(engine::Transform* parent, const char* name, engine::Vec2 position, const char* art,
                            void (TestAdsEvents::*action)()) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    Box(object, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {240, 240});
    engine::Image* image = Art(object, art, {240, 240}, true);
    auto* button = object->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    auto* events = object->AddComponent<TestAdsEvents>();
    // The listener holds a Ref, not a raw pointer, and checks it on each press, so a press that
    // arrives after the component is destroyed does nothing.
    engine::Ref<TestAdsEvents> target = events;
    button->onClick.AddListener([target, action] {
        if (TestAdsEvents* live = target.get()) (live->*action)();
    });
    return button;
}

engine::GameObject* BuildPanel(engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("TestAdPanel", parent);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(TestAdsPanel::SORTING_ORDER);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    // On a screen of this size the 1200 x 1000 card leaves 424 units at each side and 268 above
    // and below.
    scaler->SetReferenceResolution({2048, 1536});
    scaler->SetMatchWidthOrHeight(1);
    root->AddComponent<engine::GraphicRaycaster>();
    auto* references = root->AddComponent<TestAdsReferences>();

    // Dims the game and takes every touch, as a full-screen ad does.
    engine::GameObject* shade = engine::GameObject::Create("Shade", root->transform());
    Box(shade, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Fill(shade, Hex(0x3A2A4A, 0.55f), true);

    engine::GameObject* card = engine::GameObject::Create("Card", root->transform());
    Box(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1200, 1000});
    Art(card, "ads/test_ad_card", {1200, 1000}, false);

    // Stands for the ad's film: a sunny meadow with a play symbol.
    engine::GameObject* picture = engine::GameObject::Create("AdPicture", card->transform());
    // Spans 0 to 420 in the card's height, 80 below its top edge at 500; the buttons span -420 to
    // -180, 80 above the bottom edge.
    Box(picture, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 210}, {1000, 420});
    Art(picture, "ads/test_ad_picture", {1000, 420}, false);

    // For testers: where and what kind of ad this is.
    references->textAdLocationName = Label(card->transform(), "TextAdLocationName", {0, -45}, 48);
    references->textAdTypeName = Label(card->transform(), "TextAdTypeName", {0, -105}, 38);

    RoundButton(card->transform(), TestAdsPanel::COMPLETED_BUTTON_NAME, {-230, -300}, "ads/test_ad_button_watched",
                &TestAdsEvents::CloseCompleted);
    RoundButton(card->transform(), TestAdsPanel::NOT_COMPLETED_BUTTON_NAME, {230, -300}, "ads/test_ad_button_skip",
                &TestAdsEvents::CloseNotCompleted);
    return root;
}

}  // namespace

std::shared_ptr<engine::Template> TestAdsPanel::Template() {
    auto panel = std::make_shared<engine::Template>();
    panel->name = "TestAdPanel";
    panel->build = BuildPanel;
    return panel;
}

}  // namespace Plumora
