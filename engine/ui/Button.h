#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

/// A widget that raises onClick when a pointer goes down and up on it without dragging, while
/// it is interactable. Scene data can wire onClick to methods by name (AddPersistentListener).
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick{"Button.onClick"};

    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
