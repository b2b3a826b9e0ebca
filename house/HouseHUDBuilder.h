#pragma once

class HouseController;

/// The house's heads-up display on the main canvas: the star bar with its fill, particles and
/// sounds, and beside it the slot of the reward currency it makes. Handed to the house as its
/// interface, which the intro hides until the hatching window lets go. Nothing without a canvas.
void BuildHouseHUD(HouseController& house);
