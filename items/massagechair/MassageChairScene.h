#pragma once
#include <nlohmann/json_fwd.hpp>

class IHouseItemTemplates;
class MassageChair;
class SceneLayout;

/// The section "massageChair" of the House layout: {"itemTag", "room", "position", "scale",
/// "chairSlot": {place}, "machineSlot": {place}, "chairJumpOutOffset", "machineJumpOutOffset",
/// "actions": {"ActivateChair", "ActivateFPM"}}; the machine's wheel stands at the machine seat.
MassageChair* BuildMassageChair(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house);
