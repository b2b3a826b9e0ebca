#pragma once
#include <nlohmann/json_fwd.hpp>

class BenchHall;
class IHouseItemTemplates;
class SceneLayout;

/// The hall bench of a House layout section: {"room", "position", "scale", "sleepSlots",
/// "hideInsideSlots", "hideBehindSlots", "actions": {"ActivateSleep", "ActivateHideInside",
/// "ActivateHideBehind"}}.
BenchHall* BuildBenchHall(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house);
