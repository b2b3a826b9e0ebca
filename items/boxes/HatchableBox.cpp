#include "items/boxes/HatchableBox.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

void HatchableBox::Awake() {
    lockRemoved = false;
    if (!spriteRenderer) spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>(true);
}

void HatchableBox::SetBoxState(bool active) {
    isActive_ = active;
    OnBoxStateChange.Invoke(active);
}

engine::Transform* HatchableBox::GetStarPosition() const {
    return starPosition ? starPosition.get() : transform();
}
