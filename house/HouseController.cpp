#include "house/HouseController.h"

#include "engine/core/Engine.h"

void HouseController::Awake() { Instance = this; }

void HouseController::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}
