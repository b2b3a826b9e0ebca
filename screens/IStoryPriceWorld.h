#pragma once
#include <string>

#include "engine/core/Service.h"

/// What the story price window asks of the story manager, which stands above it: the drawings
/// the opened story shows (the window puts the chosen one there). The house's story manager
/// answers while it lives; without it the choice stays with the window.
class IStoryDrawingChoice {
public:
    virtual ~IStoryDrawingChoice() = default;
    virtual void ClearDrawingsList() = 0;
    /// False when the drawing was chosen already.
    virtual bool AddDrawing(int id) = 0;
};

/// The run's table of texts kept beside story time and never saved, in which the price window
/// keeps its state by story key. Its keeper answers while it lives; without it the window keeps a
/// table of its own.
class IStoryInfoTable {
public:
    virtual ~IStoryInfoTable() = default;
    virtual void SetInfo(const std::string& key, const std::string& value) = 0;
    /// The entry, or "" when there is none.
    virtual std::string GetInfo(const std::string& key) const = 0;
};

/// What the price window asks of the house around it: whether a creature is being dragged (a
/// story opened then is refused). The house controller answers while it lives.
class IStoryPriceHouse {
public:
    virtual ~IStoryPriceHouse() = default;
    virtual bool IsFluffinBeingDragged() const = 0;
};
