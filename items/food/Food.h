#pragma once
#include <memory>
#include <string>

#include "house/CollectibleData.h"
#include "items/framework/FoodSlot.h"
#include "items/framework/ItemBase.h"

class BabyAnimal;

/// A piece of food on the house floor, saved as a floor record; a baby it is dropped on eats it.
class Food : public ItemBase {
public:
    static constexpr const char* MILK_FOOD_KEY = "MilkBottle";

    FoodSlot foodSlot;
    std::shared_ptr<CollectibleData> data = std::make_shared<CollectibleData>();
    bool activated = false;
    bool beingEaten = false;

    /// A new piece from a shelf or a bottle: listed on the floor and in the saved records.
    void Init(engine::Vec3 position, const std::string& foodKey);
    /// A saved piece restored by the house: on the floor at its saved depth, looks from the catalogue.
    void Init(const std::shared_ptr<CollectibleData>& saved);
    /// Dropped on a baby: a baby that can eat it now does, and the piece is gone.
    bool FeedBaby(BabyAnimal* baby);

    void DeclareIntent(GrownAnimal*, const std::string&) override {}
    void RemoveIntent(GrownAnimal*) override {}
    void Interrupt(GrownAnimal*, bool, Callback callback) override {
        if (callback) callback();
    }
    bool CheckAvailability(GrownAnimal*, const std::string&, bool) override { return false; }
    bool CanInterrupt(GrownAnimal*, bool isDrag) override { return isDrag; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override { return {0, 0}; }

private:
    void Register();
};
