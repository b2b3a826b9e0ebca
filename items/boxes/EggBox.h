#pragma once
#include <string>

#include "creatures/registry/AnimalData.h"
#include "items/boxes/HatchableBox.h"

/// The box over the egg of a creature that is not hatched yet.
class EggBox : public HatchableBox {
public:
    AnimalItem animalID;

    const std::string& GetAnimalKey() const { return animalID.name; }
    void SetUnlocked();
    /// The hatching window takes out the egg.
    void OpenHatching() override;
    void OpenPurchasePopUp() override;

    /// Registers.
    void Awake() override;
    /// Goes away when the creature is already beyond locked.
    void Start() override;
};
