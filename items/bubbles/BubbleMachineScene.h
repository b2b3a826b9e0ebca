#pragma once
#include <nlohmann/json_fwd.hpp>

class BubbleMachine;
class IHouseItemTemplates;
class SceneLayout;

/// The section "bubbleMachine" of the House layout: {"itemTag", "room", "position", "scale",
/// "machineKey", "slot": {place}, "bubbleOffset", "spawnDelay", "bubbleLifetime", "clickBubbles",
/// "clickInterval", "givenCurrency", "bubbleReward", "rewardAtEnd", "sounds", "actions"}.
BubbleMachine* BuildBubbleMachine(const SceneLayout& layout, const nlohmann::json& section, IHouseItemTemplates* house);
