#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
}  // namespace engine

/// Plain builders of the console's look: flat panels, small labels and buttons, in canvas units
/// (one unit a screen pixel). The console is a testers' tool, drawn plainly and densely.
namespace consoleparts {

/// Colours of the console.
inline constexpr engine::Color kPanel{0.08f, 0.09f, 0.12f, 0.92f};
inline constexpr engine::Color kButton{0.22f, 0.25f, 0.32f, 1};
inline constexpr engine::Color kTextColour{0.92f, 0.93f, 0.95f, 1};
inline constexpr engine::Color kField{0.16f, 0.18f, 0.22f, 1};

/// An object whose rectangle spans its parent from `offsetMin` to `offsetMax` within anchors.
engine::RectTransform* Stretch(engine::GameObject* object, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                               engine::Vec2 offsetMin = {}, engine::Vec2 offsetMax = {});
/// A rectangle at the parent's top-left corner: `position` of its top-left, `size`.
engine::RectTransform* TopLeft(engine::GameObject* object, engine::Vec2 position, engine::Vec2 size);
engine::Image* Panel(const std::string& name, engine::Transform* parent, engine::Color colour, bool raycast = false);
/// A label filling its parent (left-aligned, word-wrapped unless `wrap` is false).
engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, float fontSize,
                    bool wrap = true);
/// A label of `size` at `at` (top-left) under the parent's top-left corner.
engine::Text* LabelAt(const std::string& name, engine::Transform* parent, const std::string& text, engine::Vec2 at,
                      engine::Vec2 size);
/// A one-line text field of `size` at `at` (top-left) under the parent's top-left corner.
engine::InputField* FieldAt(const std::string& name, engine::Transform* parent, engine::Vec2 at,
                            engine::Vec2 size = {260, 34});
/// A flat button with a centred label (its child "Text").
engine::Button* Button(const std::string& name, engine::Transform* parent, const std::string& label,
                       std::function<void()> onClick);
/// A clipped vertical list filling `parent` between the offsets, on the field colour when `panel`:
/// the view's scroll rect and the list's rectangle (top-anchored, as tall as the caller sets it).
struct ScrollList {
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
};
ScrollList MakeScrollList(engine::Transform* parent, engine::Vec2 offsetMin, engine::Vec2 offsetMax, bool panel = true);

/// The label of a button made by Button.
engine::Text* ButtonLabel(engine::Button* button);

}  // namespace consoleparts
