#pragma once

namespace engine {
class Transform;
}

/// Builds the house's story pieces under the main canvas and in the house: the letterbox bars,
/// the pause button and its window, the TV (in `tvRoom`, so it hides and shows with the room; at
/// the scene's top without one) and the program's text table.
/// Without a main canvas only the TV and the table are made (logged).
void BuildStoryTimeUI(engine::Transform* tvRoom);
