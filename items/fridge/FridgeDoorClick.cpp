/*
 * Turns a tap on the fridge door into Fridge::OpenFridgeDoor and switches the door's colliders and
 * pictures to match its state. A press goes through tapTravel from start to end, and one that has
 * travelled beyond maxDrag is no tap when it is released.
 */
#include "items/fridge/FridgeDoorClick.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "items/fridge/Fridge.h"

void FridgeDoorClick::Start() {
    // A fridge assigned beforehand is kept; otherwise one found among the parents is used.
    if (!fridge) fridge = GetComponentInParent<Fridge>();
}

void FridgeDoorClick::HandleDoorOpening() {
    if (mainCollider) mainCollider->transform()->SetLocalPosition({6, 0, 1});
    if (openedDoorCollider) openedDoorCollider->SetEnabled(true);
    ShowArt(true);
}

void FridgeDoorClick::HandleDoorClosing() {
    if (mainCollider) mainCollider->transform()->SetLocalPosition({6, 0, 0});
    if (openedDoorCollider) openedDoorCollider->SetEnabled(false);
    ShowArt(false);
}

void FridgeDoorClick::ShowArt(bool open) {
    if (closedDoorArt) closedDoorArt->SetActive(!open);
    if (openDoorArt) openDoorArt->SetActive(open);
}

void FridgeDoorClick::OnClickStart(engine::Vec3 touchPos) {
    tapTravel.Start(touchPos);
}

void FridgeDoorClick::OnClickContinue(engine::Vec3 touchPos) {
    tapTravel.Continue(touchPos, maxDrag);
}

void FridgeDoorClick::OnClickEnd(engine::Vec3) {
    if (tapTravel.IsTap(maxDrag) && fridge) fridge->OpenFridgeDoor();
}
