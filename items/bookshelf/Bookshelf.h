#pragma once
#include <string>
#include <utility>
#include <vector>

#include "creatures/animation/AttachmentData.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/touch/IClickable.h"
#include "items/framework/FurnitureMoves.h"
#include "items/framework/ItemBase.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine
class GrownAnimal;
class SoundObject;

/// A shelf with one place. A kid hangs from it and swings three to five times, the shelf creaking
/// and the kid squealing once per swing; an adult dusts it four to seven times. A tap bounces a
/// shelf nobody uses. Nothing of it is saved.
class Bookshelf : public ItemBase, public IClickable {
public:
    static constexpr const char* ACTIVATE_HANGING = "ActivateHanging";
    static constexpr const char* ACTIVATE_DUSTING = "ActivateDusting";
    static constexpr const char* SWING_ANIMATION = "storytime/bodyBackSwing01";
    static constexpr const char* DUST_ANIMATION = "interactions/bodyBackLeftPickUp01";
    static constexpr int MIN_SWINGS = 3, MAX_SWINGS = 5;
    static constexpr int MIN_DUSTS = 4, MAX_DUSTS = 7;
    static constexpr float DROP_SPEED = 50;
    /// Where a kid lands when it lets go: this far in front of the shelf.
    static constexpr float LEAVE_DEPTH = 1.5f;
    static constexpr int PRIORITY = 50;

    GenericSlot slot;
    /// Trigger "Click" bounces the shelf; the bounce's end calls `AnimationEndEvent`.
    engine::Ref<engine::Animator> animator;
    /// The part that squashes when the shelf bounces.
    engine::Ref<engine::Transform> bounceTransform;
    engine::Ref<engine::Transform> hintTransform;
    SoundItem jumpSound, landingSound1, landingSound2, cleaningSound, swingingSound;
    std::vector<SoundItem> swingingAnimalSounds;
    engine::Ref<SoundObject> soundObject;
    engine::Ref<SoundObject> animalSwingSoundObject;
    AttachmentData attachData{"object", "storytime objects", "cleaning cloth"};

    void Update() override;
    void OnBecameVisible() override { UpdateHints(); }
    void OnBecameInvisible() override;

    void ActivateHanging(GrownAnimal* animal, Completion onComplete);
    void ActivateDusting(GrownAnimal* animal, Completion onComplete);

    void DeclareIntent(GrownAnimal* animal, const std::string& target) override;
    void RemoveIntent(GrownAnimal* animal) override;
    void Interrupt(GrownAnimal* animal, bool instant, Callback callback) override;
    bool CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) override;
    bool CanInterrupt(GrownAnimal*, bool) override { return true; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override { return {0, 0}; }

    void OnClickStart(engine::Vec3) override {}
    void OnClickContinue(engine::Vec3) override {}
    void OnClickEnd(engine::Vec3 touchPos) override;
    void OnClickCanceled(engine::Vec3) override {}
    engine::Transform* GetTransform() override { return transform(); }
    int GetPriority() override { return PRIORITY; }

    /// Animation event at the end of the bounce: the shelf lands.
    void AnimationEndEvent();

    /// The floor spot in front of the shelf where a kid lets go.
    engine::Vec3 LeavePoint() const;
    /// Creaks heard in the current or last visit; a kid's voices are as many unless cut short.
    int creaksPlayed() const { return creaks_; }
    bool hintsShown() const { return hints_.shown(); }

private:
    bool Enter(GrownAnimal* animal, const char* target, Completion& onComplete);
    void Swing();
    void Dust();
    void End(bool success);
    void StopSwingSounds();
    engine::Routine SwingSounds(int swings, int run);
    void UpdateHints();
    engine::Transform* HintAnchor() { return hintTransform ? hintTransform.get() : transform(); }

    engine::RoutineHandle swingSoundRoutine_;
    bool swingSoundsRunning_ = false;
    int creaks_ = 0;
    furniture::DropHints hints_;
};
