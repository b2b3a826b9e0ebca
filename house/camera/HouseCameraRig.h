#pragma once
#include <optional>
#include <string>

class ActiveAreaConfinerController;
class CameraController;
class ConfinerController;
class SceneLayout;

/// Builds the house's camera rig from its authored layout (content/scenes/HouseCameras.json):
/// the total-area and active-area confiner polygons with their controllers, the target group,
/// the six virtual cameras bound to the confiners, and the CameraController over them. The main
/// camera must exist already; it gets a CameraBrain when it has none.
class HouseCameraRig {
public:
    static constexpr const char* LAYOUT_NAME = "HouseCameras";

    struct Parts {
        CameraController* controller = nullptr;
        ConfinerController* totalArea = nullptr;
        ActiveAreaConfinerController* activeArea = nullptr;
    };

    /// From the layout file; none (logged) when the file is missing or unusable.
    static std::optional<Parts> Build();
    /// From a loaded layout; none (logged) when a camera or confiner cannot be built.
    static std::optional<Parts> Build(const SceneLayout& layout);
};
