#pragma once
#include <string>

/// What a creature-powered machine offers the machine registry: its keys, putting a creature back
/// in after a restart, granting what was made while the app was away, and pausing for a story.
class iFPM {
public:
    virtual ~iFPM() = default;

    /// The machine's key, unique in the house; set on the scene object.
    virtual std::string MachineKey() const = 0;
    /// The name of the machine's persistent product timer.
    virtual std::string TimerKey() const = 0;
    /// Puts the creature back into the machine and restarts its interaction there.
    virtual void SetAnimalIntoMachine(const std::string& animalKey) = 0;
    /// Grants what was produced while the app was away, then releases the creature's entry or,
    /// when production is not complete, puts the creature back in.
    virtual void GiveOfflineCompletedReward(const std::string& animalKey) = 0;
    /// Switches the machine's own behaviour off while its creature is lent to a story.
    virtual void SetMachineActive(bool value) = 0;
};
