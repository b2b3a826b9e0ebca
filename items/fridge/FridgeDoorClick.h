#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/touch/IClickable.h"
#include "foundation/touch/TapTravel.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine
class Fridge;

/// The fridge door's touch part: a tap opens or closes the door; a press that travels more than
/// `maxDrag` pixels scrolls the camera instead.
class FridgeDoorClick : public engine::Behaviour, public IClickable {
public:
    /// The door's touch area; moved back by 1 in z while the door is open.
    engine::Ref<engine::Collider> mainCollider;
    /// The open door's touch area; enabled only while the door is open.
    engine::Ref<engine::Collider> openedDoorCollider;
    engine::Ref<Fridge> fridge;
    /// The door's pictures, closed over the shelves and open beside them (either may be unset).
    engine::Ref<engine::GameObject> closedDoorArt, openDoorArt;
    float maxDrag = 50;
    TapTravel tapTravel;

    void HandleDoorOpening();
    void HandleDoorClosing();

    void OnClickStart(engine::Vec3 touchPos) override;
    void OnClickContinue(engine::Vec3 touchPos) override;
    void OnClickEnd(engine::Vec3 touchPos) override;
    void OnClickCanceled(engine::Vec3) override {}
    engine::Transform* GetTransform() override { return transform(); }
    int GetPriority() override { return 50; }

    void Start() override;

private:
    void ShowArt(bool open);
};
