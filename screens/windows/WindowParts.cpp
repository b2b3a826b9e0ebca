/*
 * Builds window pieces as plain scene objects: each builder creates a named object under the given
 * parent, lays out its rectangle and adds the component it returns. Picture and Label lay out
 * through Rect, and MakeButton is a Picture with a Button on the same object. Backdrop sets its
 * own rectangle, because it stretches while the others stay a fixed size.
 */
#include "screens/windows/WindowParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace windowparts {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

RectTransform* Rect(GameObject* object, Vec2 size, Vec2 position, Vec2 anchor) {
    // Both anchors sit at one point, so `size` is the whole size and does not stretch with the
    // parent.
    RectTransform* rect = RectTransform::Ensure(object);
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

engine::Image* Picture(const std::string& name, engine::Transform* parent, const std::string& art, Vec2 size,
                       Vec2 position, bool raycast, Vec2 anchor) {
    GameObject* object = GameObject::Create(name, parent);
    Rect(object, size, position, anchor);
    auto* image = object->AddComponent<engine::Image>();
    // `size` also sets the sprite's rectangle, so changing it affects both. With an empty `art`
    // the image gets no sprite.
    if (!art.empty()) image->SetSprite(engine::Sprite::Create(art, nullptr, {0, 0, size.x, size.y}));
    image->SetRaycastTarget(raycast);
    return image;
}

engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, float fontSize,
                    Vec2 size, Vec2 position) {
    GameObject* object = GameObject::Create(name, parent);
    Rect(object, size, position);
    auto* label = object->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    // Lets a press on the caption reach the button beneath it.
    label->SetRaycastTarget(false);
    label->SetColor({0.33f, 0.22f, 0.16f, 1});
    return label;
}

engine::Button* MakeButton(const std::string& name, engine::Transform* parent, const std::string& art, Vec2 size,
                           Vec2 position, std::function<void()> onClick, Vec2 anchor) {
    engine::Image* image = Picture(name, parent, art, size, position, true, anchor);
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    // An empty function is not registered, since calling an empty std::function throws.
    if (onClick) button->onClick.AddListener(image->gameObject(), std::move(onClick));
    return button;
}

engine::Image* Backdrop(engine::Transform* parent) {
    GameObject* object = GameObject::Create("Backdrop", parent);
    RectTransform* rect = RectTransform::Ensure(object);
    rect->SetAnchors({0, 0}, {1, 1});
    // With the anchors at opposite corners this is added to the parent's size.
    rect->SetSizeDelta({4000, 4000});
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor({0.12f, 0.08f, 0.2f, 0.45f});
    image->SetRaycastTarget(true);
    return image;
}

}  // namespace windowparts
