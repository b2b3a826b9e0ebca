#pragma once
#include <string>
#include <utility>

#include "items/framework/ItemBase.h"

/// An item that only stands in the house (a lamp): no creature uses it, but it has its tag, so the
/// catalogue can keep it in a box until the child opens it.
class DecorationItem : public ItemBase {
public:
    void DeclareIntent(GrownAnimal*, const std::string&) override {}
    void RemoveIntent(GrownAnimal*) override {}
    void Interrupt(GrownAnimal*, bool, Callback callback) override {
        if (callback) callback();
    }
    bool CheckAvailability(GrownAnimal*, const std::string&, bool) override { return false; }
    bool CanInterrupt(GrownAnimal*, bool) override { return true; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override { return {0, 0}; }
};
