#pragma once
#include <nlohmann/json.hpp>

class SceneLayout;
class Bed;

/// Builds the section "bed" of a scene layout: the bed with its places, pillows and tap
/// animations. Null when the section is absent.
Bed* BuildBed(const SceneLayout& layout, const nlohmann::json& root);
