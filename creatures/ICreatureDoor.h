#pragma once
#include <string>

/// A door an adult dropped in front of can travel through (a minigame door is one). Adults find
/// it as a component of the object behind them.
class ICreatureDoor {
public:
    virtual ~ICreatureDoor() = default;
    /// Takes the adult of the key now when the door is open to creatures; true when it did.
    virtual bool TakeAdult(const std::string& animalKey) = 0;
};
