#pragma once
#include <string>
#include <vector>

namespace engine {

/// The project's sorting layers, back to front: a renderer on a later layer draws over one on an
/// earlier layer whatever their orders. The game's layers are "Default" then "ForeGround".
class SortingLayer {
public:
    /// Position of `name` in the list; an unknown name is logged once and sorts as "Default".
    static int GetLayerValueFromName(const std::string& name);
    /// Replaces the list (tests, or a project with other layers).
    static void SetLayers(std::vector<std::string> names);
    static const std::vector<std::string>& layers();
};

}  // namespace engine
