#pragma once

/// Where the boxed items of the house lie sideways, for the active area's shadows and masks. The
/// item manager implements it and hands itself to ActiveAreaConfinerController::boxedItems.
class IBoxedItemSpan {
public:
    virtual ~IBoxedItemSpan() = default;
    /// The smallest and largest x of the recorded boxed items; false when there are none.
    virtual bool GetSidemostItemPositions(float& leftmost, float& rightmost) const = 0;
};
