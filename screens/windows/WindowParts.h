#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

/// Small builders shared by the house's and the start screen's windows: rectangles, pictures,
/// labels and buttons under a canvas, all in canvas units.
namespace windowparts {

engine::RectTransform* Rect(engine::GameObject* object, engine::Vec2 size, engine::Vec2 position = {},
                            engine::Vec2 anchor = {0.5f, 0.5f});
/// A picture; it takes no presses unless `raycast`.
engine::Image* Picture(const std::string& name, engine::Transform* parent, const std::string& art,
                       engine::Vec2 size, engine::Vec2 position = {}, bool raycast = false,
                       engine::Vec2 anchor = {0.5f, 0.5f});
engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, float fontSize,
                    engine::Vec2 size, engine::Vec2 position = {});
/// A picture that takes presses and runs `onClick` when tapped (the owner keeps the listener).
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, const std::string& art,
                           engine::Vec2 size, engine::Vec2 position, std::function<void()> onClick,
                           engine::Vec2 anchor = {0.5f, 0.5f});
/// A full-canvas dimmed backdrop that catches every press behind a window.
engine::Image* Backdrop(engine::Transform* parent);

}  // namespace windowparts
