#pragma once
#include <string>

#include "creatures/GrownAnimal.h"

/// The final stage: eats with the food in its paws, and a dropped adult can travel through an
/// unlocked minigame door.
class Adult : public GrownAnimal {
public:
    static constexpr float DOOR_SHRINK_TIME = 1.5f;

    bool IsAdult() const override { return true; }

    void Init(const std::string& key) override;
    std::string GetAnimalKey() override { return animalKey; }
    void OnDragEnd(engine::Vec3 touchPos) override;
    void WalkTo(engine::Vec3 target, MoveCallback callback, bool animate = true, bool staticPosition = true,
                float movementSpeed = -1) override;
    void EatFood(const std::string& foodKey, Callback callback) override;

private:
    /// A door behind the adult takes it in; false when there is none.
    bool DropOnDoor();
    /// A door on `hit` (an `ICreatureDoor`, such as an unlocked minigame door) takes this adult in.
    bool EnterDoor(engine::GameObject* hit);
};
