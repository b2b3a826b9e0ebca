#pragma once

/// Builds the "House" scene from content/scenes/House.json: the rooms with their walls and
/// bounds, the floor band, the confiners, the house's managers and the nursery's items.
void BuildHouseScene();
