#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class Transform;
}
class StoryTimeBuyUI;
class SceneLayout;

/// Builds the story price window under the canvas, closed, with its coin and crafted slot
/// templates (art under "ui/price_*").
StoryTimeBuyUI* BuildStoryTimeBuyWindow(engine::Transform* canvas);

/// Builds the inventory row along the bottom of the canvas: one draggable entry per currency the
/// catalogue always shows or the child owns (art "ui/inventory_*"). Returns the row's object.
engine::Transform* BuildInventoryRow(engine::Transform* canvas);

/// The house's "storyPriceWindow" section: the crafted-item store (once per run), the inventory
/// row when "inventory" is true, and the price window, on the main canvas.
void BuildStoryPriceWindow(const SceneLayout& layout, const nlohmann::json& root);
