#pragma once

class EggBox;
class ItemBox;

/// The house's hatching window as the boxes reach it. The window answers while it is the house's;
/// without one a box stays shut and gives its unit back.
class IBoxHatchingWindow {
public:
    virtual ~IBoxHatchingWindow() = default;
    virtual void OpenBox(ItemBox* box) = 0;
    virtual void OpenBox(EggBox* box) = 0;
    /// Open, or still opening or closing: a box tapped now could not be shown.
    virtual bool IsBusy() const = 0;
};
