/*
 * Publishes the newest canvas through Instance; an older canvas destroyed later leaves its
 * successor's reference alone.
 */
#include "foundation/window/CanvasReferences.h"

#include "engine/core/Engine.h"

void CanvasReferences::Awake() { Instance = this; }

void CanvasReferences::Start() { eventSystem = engine::FindObjectOfType<engine::EventSystem>(); }

void CanvasReferences::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}
