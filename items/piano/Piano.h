/*
 * Declares furniture built around a single slot, which carries both the reservation and the
 * current player. CheckAvailability and DeclareIntent deal with the slot beforehand, ActivatePiano
 * starts a use, and the private stages carry it through to End.
 */
#pragma once
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "foundation/sound/SoundItem.h"
#include "items/framework/FurnitureMoves.h"
#include "items/framework/ItemBase.h"

namespace engine {
class Transform;
}
class GrownAnimal;
class SoundObject;

/// A piano at which one adult sits and plays for 20 s while its tune sounds. Nothing is saved.
class Piano : public ItemBase {
public:
    // Serves as the registry key, the target compared in the availability and interruption checks,
    // and the name of the action added by BuildPiano.
    static constexpr const char* ACTIVATE_PIANO = "ActivatePiano";
    static constexpr const char* PLAY_ANIMATION = "interactions/bodyRightPiano02";
    // The length of the animation, not of the tune, decides when the player leaves; a tune still
    // sounding then is stopped.
    static constexpr int PLAY_SECONDS = 20;
    static constexpr float TUNE_VOLUME = 0.25f;
    static constexpr float DROP_SPEED = 50;
    /// A creature dropped onto the piano gets down this far in front of it.
    static constexpr float DROP_RETURN_DEPTH = 2.5f;

    GenericSlot slot;
    engine::Ref<engine::Transform> hintTransform;
    SoundItem pianoSoundtrack;
    // The tune started by Play, kept so that StopTune can end it early; null when none is tracked.
    engine::Ref<SoundObject> activeSoundtrack;

    void Update() override;
    void OnBecameVisible() override { UpdateHints(); }
    void OnBecameInvisible() override;

    void ActivatePiano(GrownAnimal* animal, Completion onComplete);
    void DeclareIntent(GrownAnimal* animal, const std::string& target) override;
    void RemoveIntent(GrownAnimal* animal) override;
    void Interrupt(GrownAnimal* animal, bool instant, Callback callback) override;
    void InterruptAll(bool instant, const std::string& target, Callback callback) override;
    bool CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) override;
    bool CanInterrupt(GrownAnimal*, bool) override { return true; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override {
        // Only x is passed on: an offset of {1.5, 0.4, 0.2} gives {1.5, 0}, while the seat itself
        // uses all three values.
        return {slot.positionOffset.x, 0};
    }
    bool hintsShown() const { return hints_.shown(); }

private:
    void Play();
    void Leave();
    void End(bool success);
    void StopTune();
    void UpdateHints();
    engine::Transform* HintAnchor() { return hintTransform ? hintTransform.get() : transform(); }

    furniture::DropHints hints_;
};
