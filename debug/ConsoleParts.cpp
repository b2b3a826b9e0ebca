/*
 * Makes the console's widgets out of engine objects: each function creates a child object, places
 * its rectangle, adds the components and returns the one the caller goes on with. Stretch and
 * TopLeft do the placing for the others, and Label supplies the text inside fields and buttons.
 * Nothing is kept here between calls; the parent passed in decides where a widget lives.
 */
#include "debug/ConsoleParts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace consoleparts {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

// The offsets are measured from the anchors, so a positive minimum and a negative maximum shrink
// the rectangle: {6, 2} and {-6, -2} leave 6 free at the sides and 2 above and below.
RectTransform* Stretch(GameObject* object, Vec2 anchorMin, Vec2 anchorMax, Vec2 offsetMin, Vec2 offsetMax) {
    RectTransform* rect = RectTransform::Ensure(object);
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetOffsetMin(offsetMin);
    rect->SetOffsetMax(offsetMax);
    return rect;
}

RectTransform* TopLeft(GameObject* object, Vec2 position, Vec2 size) {
    RectTransform* rect = RectTransform::Ensure(object);
    // Anchor and pivot share the top-left corner, so y runs downwards as negative values: {8, -8}
    // is 8 to the right of and 8 below the parent's corner.
    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetPivot({0, 1});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

engine::Image* Panel(const std::string& name, engine::Transform* parent, engine::Color colour, bool raycast) {
    GameObject* object = GameObject::Create(name, parent);
    Stretch(object, {0, 0}, {1, 1});
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(colour);
    image->SetRaycastTarget(raycast);
    return image;
}

engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, float fontSize,
                    bool wrap) {
    GameObject* object = GameObject::Create(name, parent);
    Stretch(object, {0, 0}, {1, 1}, {6, 2}, {-6, -2});
    auto* label = object->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(engine::TextAnchor::UpperLeft);
    label->SetWordWrapping(wrap);
    // The text takes no pointer hits, so a tap on it reaches the button, field or row behind.
    label->SetRaycastTarget(false);
    label->SetColor(kTextColour);
    return label;
}

engine::Text* LabelAt(const std::string& name, engine::Transform* parent, const std::string& text, Vec2 at, Vec2 size) {
    GameObject* object = GameObject::Create(name, parent);
    // The outer object carries place and size, and the inner label fills it with its usual inset.
    TopLeft(object, at, size);
    return Label("Text", object->transform(), text, 16);
}

engine::InputField* FieldAt(const std::string& name, engine::Transform* parent, Vec2 at, Vec2 size) {
    GameObject* object = GameObject::Create(name, parent);
    TopLeft(object, at, size);
    auto* background = object->AddComponent<engine::Image>();
    background->SetColor(kButton);
    background->SetRaycastTarget(true);
    auto* field = object->AddComponent<engine::InputField>();
    field->SetTextComponent(Label("Text", object->transform(), "", 16, false));
    field->textComponent()->SetAlignment(engine::TextAnchor::MiddleLeft);
    return field;
}

engine::Button* Button(const std::string& name, engine::Transform* parent, const std::string& text,
                       std::function<void()> onClick) {
    GameObject* object = GameObject::Create(name, parent);
    // No size is set here; the caller places the button with Stretch or TopLeft or leaves it to a
    // grid.
    RectTransform::Ensure(object);
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(kButton);
    image->SetRaycastTarget(true);
    auto* button = object->AddComponent<engine::Button>();
    // With an empty handler no listener is added, and the caller can add its own to the returned
    // button, as Console::AddTab does.
    if (onClick) button->onClick.AddListener(object, std::move(onClick));
    // The child must be called "Text", since ButtonLabel finds it by that name.
    engine::Text* label = Label("Text", object->transform(), text, 13, false);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    return button;
}

ScrollList MakeScrollList(engine::Transform* parent, Vec2 offsetMin, Vec2 offsetMax, bool panel) {
    GameObject* view = GameObject::Create("Scroll View", parent);
    RectTransform* viewRect = Stretch(view, {0, 0}, {1, 1}, offsetMin, offsetMax);
    if (panel) view->AddComponent<engine::Image>()->SetColor(kField);
    view->AddComponent<engine::RectMask2D>();
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    GameObject* list = GameObject::Create("Content", view->transform());
    RectTransform* listRect = RectTransform::Ensure(list);
    // The list is as wide as the view and hangs from its top edge. It starts with no height, and
    // with the pivot at the top it grows downwards when the caller sets one.
    listRect->SetAnchors({0, 1}, {1, 1});
    listRect->SetPivot({0.5f, 1});
    listRect->SetSizeDelta({0, 0});
    scroll->SetContent(listRect);
    scroll->SetViewport(viewRect);
    scroll->SetHorizontal(false);
    return {scroll, listRect};
}

// Gives null for a null button and for one without a "Text" child, so callers test the result.
engine::Text* ButtonLabel(engine::Button* button) {
    engine::Transform* child = button ? button->transform()->Find("Text") : nullptr;
    return child ? child->gameObject()->GetComponent<engine::Text>() : nullptr;
}

}  // namespace consoleparts
