#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "creatures/animation/AttachmentData.h"
#include "engine/core/Object.h"
#include "foundation/touch/IClickable.h"
#include "foundation/touch/TapTravel.h"
#include "items/framework/FurnitureMoves.h"
#include "items/framework/ItemBase.h"

namespace engine {
class Animator;
class SpriteRenderer;
class Transform;
struct Sprite;
}  // namespace engine
class GrownAnimal;

/// A flower pot with three blossom places (left, right, middle). An adult waters it and a quarter
/// into the watering one empty place blossoms in a random variant; a full pot is watered anew (one
/// blossom makes way for a new one) or, half of the time, sniffed. The blossoms are saved as
/// "v;w;u" (variant per place, -1 for none). A tap wobbles the pot.
class NurseryPlant : public ItemBase, public IClickable {
public:
    static constexpr const char* SAVEDATA_KEY = "Nursery_Plant_Variants";
    static constexpr float REQUIRED_ANIMATION_PROGRESS = 0.25f;
    static constexpr const char* ACTIVATE_WATERING = "ActivateWatering";
    static constexpr const char* STORYTIME_ACTIVATE_WATERING = "StorytimeActivateWatering";
    static constexpr const char* WATERING_LEFT = "storytime/bodyLeftWatering01";
    static constexpr const char* WATERING_RIGHT = "storytime/bodyRightWatering01";
    static constexpr const char* SNIFFING = "storytime/bodyLeftSniffing01";
    static constexpr const char* SNEEZE = "storytime/bodyLeftSneeze01";
    static constexpr float DROP_SPEED = 50;

    struct Blossom {
        int variant = -1;
        engine::Ref<engine::SpriteRenderer> renderer;
    };

    std::vector<GenericSlot> wateringSlots;
    /// Bools "LeftFlower", "RightFlower", "MiddleFlower"; trigger "Click".
    engine::Ref<engine::Animator> animator;
    std::vector<Blossom> blossoms;
    std::vector<std::shared_ptr<engine::Sprite>> variantsRight, variantsMiddle, variantsLeft;
    engine::Ref<engine::Transform> hintTransform;
    bool interrupted = false;
    bool animationProgressFlag = false;
    float maxDrag = 50;
    TapTravel tapTravel;
    AttachmentData attachData{"object", "storytime objects", "watering can left"};
    AttachmentData attachDataRight{"object", "storytime objects", "watering can"};

    void Start() override;
    void Update() override;
    void OnBecameVisible() override { UpdateHints(); }
    void OnBecameInvisible() override;

    void ActivateWatering(GrownAnimal* animal, Completion onComplete);
    void StorytimeActivateWatering(GrownAnimal* animal, Completion onComplete);

    void DeclareIntent(GrownAnimal* animal, const std::string& target) override;
    void RemoveIntent(GrownAnimal* animal) override;
    void Interrupt(GrownAnimal* animal, bool instant, Callback callback) override;
    void InterruptAll(bool instant, const std::string& target, Callback callback) override;
    bool CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) override;
    bool CanInterrupt(GrownAnimal*, bool) override { return true; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override { return {0, 0}; }

    void OnClickStart(engine::Vec3 touchPos) override { tapTravel.Start(touchPos); }
    void OnClickContinue(engine::Vec3 touchPos) override { tapTravel.Continue(touchPos, maxDrag); }
    void OnClickEnd(engine::Vec3 touchPos) override;
    void OnClickCanceled(engine::Vec3) override {}
    engine::Transform* GetTransform() override { return transform(); }
    int GetPriority() override { return 50; }

    /// Reads the saved blossoms and shows them.
    void LoadBlossoms();
    /// Place i blossoms in variant v (-1: drawn), and the blossoms are saved.
    void Grow(int place, int variant);
    /// Place i is emptied (not saved).
    void Remove(int place);
    /// The saved text: each place's variant, ";"-joined.
    std::string SavedText() const;
    /// The progress callback of a watering: past a quarter, one blossom grows, once per watering.
    void OnWateringProgress(float progress);
    bool AllGrown() const;
    bool hintsShown() const { return hints_.shown(); }

private:
    const std::vector<std::shared_ptr<engine::Sprite>>& VariantsOf(int place) const;
    static const char* FlagOf(int place);
    void Begin(GenericSlot& slot, GrownAnimal* animal, Completion onComplete);
    void FlyIn(GenericSlot& slot, std::function<void()> then);
    void Water(GenericSlot& slot, bool right);
    void Sniff(GenericSlot& slot);
    void FinishIfHeld(GenericSlot& slot, int run);
    void End(GenericSlot& slot, bool success);
    void UpdateHints();
    engine::Transform* HintAnchor() { return hintTransform ? hintTransform.get() : transform(); }

    furniture::DropHints hints_;
};
