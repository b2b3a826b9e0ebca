#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Transform;
}
class HatchingUI;
class SceneLayout;

/// Builds the house's hatching window, closed, under `canvas` from a layout section:
///   "backdrop":  {"sprite": art}                           dims the whole screen, takes the taps
///   "spotlight": {"sprite": art, "size": [w, h], "position": [x, y]}   its middle is where the egg goes
///   "shadow":    {"sprite": art, "size": [w, h]}           under the egg in the spotlight
///   "lightTransitionSound", "boxSlidesToCenterSound", "itemAppearSound": {"name": key, "group": ...}
/// A tap anywhere on the window reaches HatchingUI's "OnClickEgg", "OnBoxClick" and "OnClickEggBox". Nullptr, with the errors
/// logged, when the section does not read.
HatchingUI* BuildHatchingWindow(const SceneLayout& layout, const nlohmann::json& section, engine::Transform* canvas);
