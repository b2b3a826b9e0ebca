#pragma once

/// What the camera rig asks of the house area when it refits the cameras to the screen. The house
/// controller implements it and hands itself to CameraController::houseArea.
class IHouseCameraArea {
public:
    virtual ~IHouseCameraArea() = default;
    /// Adds the house's vertical padding; called once, on the first fit.
    virtual void AddVerticalPadding() = 0;
    /// Rebuilds the active area for the new view size.
    virtual void RecalculateActiveArea() = 0;
};
