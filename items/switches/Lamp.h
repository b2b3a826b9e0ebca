#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/touch/IClickable.h"
#include "foundation/touch/TapTravel.h"
#include "items/framework/ItemBase.h"
#include "items/framework/Slot.h"

namespace engine {
class SpriteRenderer;
struct Sprite;
}  // namespace engine
class GrownAnimal;

/// A place at a switch; the switches read only its reservation.
class LampSlot : public Slot {
public:
    std::shared_ptr<engine::Sprite> sprite;
    std::string animationNameOn, animationNameOff;
};

/// An item with a saved on/off state ("Item_Turned_On_" + suffix, 1 on) that an adult flips by a
/// poke where it stands, the state changing part-way through the poke. After any change a
/// creature waits `MIN_CHANGE_TIME` before it flips it again. One flip at a time.
class SwitchItem : public ItemBase {
public:
    static constexpr float MIN_CHANGE_TIME = 5;
    static constexpr const char* SAVEDATA_KEY_PREFIX = "Item_Turned_On_";
    static constexpr const char* FLIP_LAMP_SWITCH = "FlipLampSwitch";
    static constexpr const char* POKE_RIGHT = "interactions/bodyRightPoke01";
    static constexpr const char* POKE_LEFT = "interactions/bodyLeftPoke01";

    std::string savedataSuffix;
    std::vector<LampSlot> slots;
    /// What shows while on (open): the lamp switches its object, the window its renderer.
    engine::Ref<engine::SpriteRenderer> lampOnSprite;
    SoundItem openSound, closeSound;
    Completion onCompleteCallback;
    bool turnedOn = false;
    float timeSinceLastChanged = MIN_CHANGE_TIME;

    std::string SavedKey() const { return SAVEDATA_KEY_PREFIX + savedataSuffix; }
    /// The poke a creature at `x` plays: the right-hand one from the left of the item.
    std::string PokeFor(float x) const;

    void Start() override;
    void Update() override;

    void FlipLampSwitch(GrownAnimal* animal, Completion onComplete);
    void DeclareIntent(GrownAnimal* animal, const std::string& target) override;
    void RemoveIntent(GrownAnimal* animal) override;
    void Interrupt(GrownAnimal* animal, bool instant, Callback callback) override;
    bool CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) override;
    bool CanInterrupt(GrownAnimal*, bool) override { return false; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override { return {0, 0}; }

    /// Flips the state, saves it, shows it and plays its sound.
    void ChangeState();

protected:
    /// The state of a new player: the lamp on, the window closed.
    virtual bool DefaultOn() const = 0;
    /// The poke's progress at which the state flips.
    virtual float ChangeMark() const = 0;
    /// The lamp's picture is an object of its own; the window's only a renderer.
    virtual bool SwitchesWholeObject() const = 0;
    /// A window drawn by sprites alone changes silently.
    virtual bool SoundWithoutSkeleton() const = 0;
    void ShowState();

private:
    void End(GrownAnimal* animal, bool success);
    engine::Ref<GrownAnimal> flipper_;
    int flip_ = 0;
};

/// A lamp: on for a new player; a creature's poke flips it at 0.35 of the poke, a tap at once.
class Lamp : public SwitchItem, public IClickable {
public:
    float maxDrag = 50;
    TapTravel tapTravel;

    /// Changes the state at once, as a tap does.
    void ClickInteraction() { ChangeState(); }
    void OnClickStart(engine::Vec3 touchPos) override { tapTravel.Start(touchPos); }
    void OnClickContinue(engine::Vec3 touchPos) override { tapTravel.Continue(touchPos, maxDrag); }
    void OnClickEnd(engine::Vec3) override {
        if (tapTravel.IsTap(maxDrag)) ChangeState();
    }
    void OnClickCanceled(engine::Vec3) override {}
    engine::Transform* GetTransform() override { return transform(); }
    int GetPriority() override { return 51; }

protected:
    bool DefaultOn() const override { return true; }
    float ChangeMark() const override { return 0.35f; }
    bool SwitchesWholeObject() const override { return true; }
    bool SoundWithoutSkeleton() const override { return true; }
};

/// A window: closed for a new player; a creature's poke opens or shuts it at 0.7 of the poke.
class HouseWindow : public SwitchItem {
protected:
    bool DefaultOn() const override { return false; }
    float ChangeMark() const override { return 0.7f; }
    bool SwitchesWholeObject() const override { return false; }
    bool SoundWithoutSkeleton() const override { return false; }
};
