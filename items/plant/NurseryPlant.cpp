/*
 * Runs a flower pot that adults water or sniff, and keeps its blossoms in the saved data. An
 * activation claims a slot in Begin, travels through FlyIn and then plays Water or Sniff; endings
 * pass through End, which puts the cans away and completes the slot. Animation callbacks arrive
 * later, so they carry the slot's run number and do nothing once it has changed. Progress during a
 * watering leads to Grow, the one place where blossoms are saved. Place numbers are shared by the
 * sprite lists, the animator flags and the saved text: 0 left, 1 right, 2 middle.
 */
#include "items/plant/NurseryPlant.h"

#include <cmath>

#include "creatures/Adult.h"
#include "creatures/GrownAnimal.h"
#include "creatures/IHouseForCreatures.h"
#include "creatures/animation/AnimationTrack.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "foundation/save/SavedData.h"
#include "items/IHouseForItems.h"
#include "platform/Log.h"

namespace {
using Entry = engine::MethodRegistry<GrownAnimal*, ItemBase::Completion>;
// Registration is a side effect of initialising this constant. The second name is registered only
// if the first call returned true.
const bool kRegistered =
    Entry::Register<NurseryPlant>(NurseryPlant::ACTIVATE_WATERING, &NurseryPlant::ActivateWatering) &&
    Entry::Register<NurseryPlant>(NurseryPlant::STORYTIME_ACTIVATE_WATERING, &NurseryPlant::StorytimeActivateWatering);

/// A whole number, or nothing for any other text.
std::optional<int> ReadInt(const std::string& text) {
    // stoi stops at the first character that does not fit, so "2x" gives 2 with used = 1 against a
    // length of 2 and is refused. Text without a number and values too large for an int throw, and
    // also end as nothing.
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

void PopIn(engine::Transform* flower) {
    engine::TweenManager& tweens = engine::TweenManager::Current();
    // The flower may still be growing from an earlier call, and two tweens would then write the
    // same scale.
    tweens.Cancel(flower);
    engine::TweenDef def;
    def.duration = 0.6f;
    def.target = flower;
    // The scale is 0 at t = 0, peaks at about 1.05 near t = 0.64 and is exactly 1 at t = 1, so the
    // flower rests at its normal size.
    tweens.Custom(nullptr, [flower](float t) {
        // Out of the soil with a little overshoot.
        const float s = 1 + 2.2f * std::pow(t - 1, 3.0f) + 1.2f * std::pow(t - 1, 2.0f);
        flower->SetLocalScale({s, s, 1});
    }, def);
}
}  // namespace

void NurseryPlant::Start() {
    (void)kRegistered;
    LoadBlossoms();
}

// ---- Blossoms ----

const std::vector<std::shared_ptr<engine::Sprite>>& NurseryPlant::VariantsOf(int place) const {
    // Any number other than 1 and 2 gets the left list, so callers check the range of the place
    // themselves.
    if (place == 1) return variantsRight;
    if (place == 2) return variantsMiddle;
    return variantsLeft;
}

const char* NurseryPlant::FlagOf(int place) {
    static const char* const kFlags[] = {"LeftFlower", "RightFlower", "MiddleFlower"};
    // Null beyond the three named places lets Grow and Remove leave the animator alone there.
    return place >= 0 && place < 3 ? kFlags[place] : nullptr;
}

// Also true for a pot without blossoms, which is why Water checks for that before it draws a place
// to empty.
bool NurseryPlant::AllGrown() const {
    for (const Blossom& blossom : blossoms)
        if (blossom.variant == -1) return false;
    return true;
}

// With left in variant 2, right empty and middle in variant 0 the text is "2;-1;0".
std::string NurseryPlant::SavedText() const {
    std::string text;
    for (std::size_t i = 0; i < blossoms.size(); ++i) text += (i ? ";" : "") + std::to_string(blossoms[i].variant);
    return text;
}

void NurseryPlant::LoadBlossoms() {
    for (Blossom& blossom : blossoms) {
        blossom.variant = -1;
        if (blossom.renderer) blossom.renderer->SetEnabled(false);
    }
    const std::optional<std::string> saved = SavedData::GetString(SAVEDATA_KEY, std::nullopt);
    if (!saved) return;
    // The first piece exists from the start and each semicolon opens another, so "2;-1;0" gives
    // three. Places without a piece stay empty and surplus pieces are ignored.
    std::vector<std::string> pieces{""};
    for (char c : *saved) {
        if (c == ';') pieces.emplace_back();
        else pieces.back() += c;
    }
    // Grow rewrites the save on each pass: from "2;-1;0" the first place stores "2;-1;-1", and the
    // last one completes it again. The loop works from the pieces split beforehand, so this does
    // not disturb it.
    for (std::size_t i = 0; i < blossoms.size(); ++i) {
        const std::optional<int> variant = i < pieces.size() ? ReadInt(pieces[i]) : std::nullopt;
        // An empty place must be skipped here, because Grow takes -1 as a request to draw a random
        // blossom.
        if (!variant || *variant == -1) continue;
        const int count = static_cast<int>(VariantsOf(static_cast<int>(i)).size());
        if (*variant < 0 || *variant >= count) {
            // A damaged value shows no blossom there rather than a picture that does not exist.
            platform::Log::Error("NurseryPlant - the saved blossom " + std::to_string(i) + " names variant " +
                                 pieces[i] + ", which the pot does not have; the place stays empty");
            continue;
        }
        Grow(static_cast<int>(i), *variant);
    }
}

void NurseryPlant::Grow(int place, int variant) {
    if (place < 0 || place >= static_cast<int>(blossoms.size())) return;
    const auto& sprites = VariantsOf(place);
    if (const char* flag = FlagOf(place); flag && animator) animator->SetBool(flag, true);
    // Without sprites the variant stays -1, and the place still counts as empty.
    if (variant == -1 && !sprites.empty()) variant = engine::Random::Range(0, static_cast<int>(sprites.size()));
    Blossom& blossom = blossoms[static_cast<std::size_t>(place)];
    blossom.variant = variant;
    if (blossom.renderer && variant >= 0 && variant < static_cast<int>(sprites.size())) {
        blossom.renderer->SetSprite(sprites[static_cast<std::size_t>(variant)]);
        blossom.renderer->SetEnabled(true);
        PopIn(blossom.renderer->transform());
    }
    // Stores all places, so it also makes an earlier Remove permanent.
    SavedData::SetString(SAVEDATA_KEY, SavedText());
}

// Until the next Grow the save still names the removed blossom, so if a watering is cut short
// before then, a later load brings it back.
void NurseryPlant::Remove(int place) {
    if (place < 0 || place >= static_cast<int>(blossoms.size())) return;
    if (const char* flag = FlagOf(place); flag && animator) animator->SetBool(flag, false);
    Blossom& blossom = blossoms[static_cast<std::size_t>(place)];
    blossom.variant = -1;
    if (blossom.renderer) blossom.renderer->SetEnabled(false);
}

void NurseryPlant::OnWateringProgress(float progress) {
    // Exactly 0.25 is still too early. The flag lets the first report beyond it through and holds
    // back the later ones of the same watering.
    if (progress <= REQUIRED_ANIMATION_PROGRESS || animationProgressFlag || interrupted || blossoms.empty()) return;
    animationProgressFlag = true;
    for (std::size_t i = 0; i < blossoms.size(); ++i)
        if (blossoms[i].variant == -1) {
            Grow(static_cast<int>(i), -1);
            return;
        }
    // Reached only when no place is empty; a random one then gets a newly drawn variant.
    Grow(engine::Random::Range(0, static_cast<int>(blossoms.size())), -1);
}

// ---- Availability and intents ----

bool NurseryPlant::CheckAvailability(GrownAnimal* animal, const std::string&, bool checkIntent) {
    return animal && animal->IsAdult() && furniture::FirstFree(wateringSlots, animal, checkIntent);
}

void NurseryPlant::DeclareIntent(GrownAnimal* animal, const std::string&) {
    if (GenericSlot* slot = furniture::FirstFree(wateringSlots, animal, true)) slot->intendedAnimal = animal;
}

void NurseryPlant::RemoveIntent(GrownAnimal* animal) { furniture::ClearIntents(wateringSlots, animal); }

// ---- Interruptions ----

void NurseryPlant::Interrupt(GrownAnimal* animal, bool instant, Callback callback) {
    GenericSlot* slot = furniture::Holding(wateringSlots, animal);
    if (!slot) {
        platform::Log::Error("NurseryPlant - Interrupt failed: No " + (animal ? animal->animalKey : std::string("null")) +
                             " found");
        // The interrupter waits for this answer all the same.
        if (callback) callback();
        return;
    }
    // This flag keeps OnWateringProgress from growing a blossom, while the slot's instant flag
    // keeps late animation callbacks from finishing the slot.
    interrupted = true;
    slot->interruptIsInstant = instant;
    End(*slot, false);
    if (callback) callback();
}

void NurseryPlant::InterruptAll(bool, const std::string&, Callback callback) {
    // Slots are not ended here: each animal is told to interrupt itself, never instantly, whatever
    // the arguments say. The callback runs once afterwards, even with nobody at the pot.
    for (GenericSlot& slot : wateringSlots)
        if (GrownAnimal* animal = slot.activeAnimal.get()) animal->GetInterrupted(false, nullptr);
    if (callback) callback();
}

// The slot does not record which can Water switched on, so both are switched off, before Complete
// is called on the slot.
void NurseryPlant::End(GenericSlot& slot, bool success) {
    if (GrownAnimal* animal = slot.activeAnimal.get()) {
        animal->DeactivateAttachment(attachData);
        animal->DeactivateAttachment(attachDataRight);
    }
    slot.Complete(success);
}

// Ends a slot successfully from an animation callback, unless the slot has moved on to another
// run, was interrupted instantly or holds no animal.
void NurseryPlant::FinishIfHeld(GenericSlot& slot, int run) {
    if (slot.run == run && !slot.interruptIsInstant && slot.activeAnimal) End(slot, true);
}

// ---- Watering and sniffing ----

void NurseryPlant::Begin(GenericSlot& slot, GrownAnimal* animal, Completion onComplete) {
    slot.SetUpSlot(animal, animal->transform()->position(), std::move(onComplete));
    animal->interactingItem = this;
    // Both flags belong to the pot rather than to a slot. Unless they are cleared, a pot that has
    // blossomed or been interrupted once would not blossom again.
    interrupted = false;
    animationProgressFlag = false;
}

void NurseryPlant::ActivateWatering(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    GenericSlot* free = furniture::FirstFree(wateringSlots, animal, false);
    if (!free) {
        // The animal hears of the refusal through GetInterrupted; onComplete is not called on this
        // path.
        animal->GetInterrupted(true, nullptr);
        return;
    }
    // The callbacks below keep a reference to this slot, so wateringSlots must not be resized
    // while one is pending.
    GenericSlot& slot = *free;
    Begin(slot, animal, std::move(onComplete));
    // Range leaves out its upper bound, so this draws 0 or 1. The choice is made before the flight
    // and kept through it.
    const bool sniff = AllGrown() && engine::Random::Range(0, 2) == 1;
    FlyIn(slot, [this, &slot, sniff] {
        if (sniff)
            Sniff(slot);
        else
            Water(slot, false);
    });
}

void NurseryPlant::FlyIn(GenericSlot& slot, std::function<void()> then) {
    GrownAnimal* animal = slot.activeAnimal.get();
    // Needs a slot already filled by Begin. An animal that is not being dragged, or a slot without
    // a drop-in, goes on at once in the same call.
    if (!slot.dropIn || animal->bodyState() != GrownAnimal::ANIMAL_BODY_STATE::Dragging) {
        then();
        return;
    }
    const engine::Vec3 pot = transform()->position();
    // A pot at x 3, z 2 with the offset x 0.5, z -1 gives a landing point at x 3.5, z 1. The
    // height is the floor's at z 1; the pot's own height plays no part.
    const float z = pot.z + slot.positionOffset.z;
    animal->DropInto({pot.x + slot.positionOffset.x, housefloor::LiveFloorYFromZ(z), z},
                     furniture::WhileHeld(slot, [this, &slot, then = std::move(then)](bool success) {
                         if (success)
                             then();
                         else
                             End(slot, false);
                     }),
                     DROP_SPEED);
}

void NurseryPlant::Water(GenericSlot& slot, bool right) {
    GrownAnimal* animal = slot.activeAnimal.get();
    animal->ActivateAttachment(right ? attachDataRight : attachData);
    // Emptying a place first gives OnWateringProgress somewhere to grow the new blossom.
    if (AllGrown() && !blossoms.empty()) Remove(engine::Random::Range(0, static_cast<int>(blossoms.size())));
    const int run = slot.run;
    animal->PlayAnimation(
        right ? WATERING_RIGHT : WATERING_LEFT, false, AnimationTrack::TrackBody,
        [this, &slot, run] { FinishIfHeld(slot, run); },
        [this, &slot, run](float progress) {
            if (slot.run == run) OnWateringProgress(progress);
        });
}

void NurseryPlant::Sniff(GenericSlot& slot) {
    const int run = slot.run;
    slot.activeAnimal->PlayAnimation(SNIFFING, false, AnimationTrack::TrackBody, [this, &slot, run] {
        // Repeats the test of FinishIfHeld, because the sneeze below uses the animal directly.
        if (slot.run != run || slot.interruptIsInstant || !slot.activeAnimal) return;
        // Draws 0 to 3: three times out of four the sniff ends here, otherwise a sneeze follows
        // and finishes the slot.
        if (engine::Random::Range(0, 4) != 0) {
            FinishIfHeld(slot, run);
            return;
        }
        slot.activeAnimal->PlayAnimation(SNEEZE, false, AnimationTrack::TrackBody,
                                         [this, &slot, run] { FinishIfHeld(slot, run); });
    });
}

void NurseryPlant::StorytimeActivateWatering(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    if (wateringSlots.empty()) {
        platform::Log::Error("NurseryPlant - StorytimeActivateWatering: the pot has no watering place");
        // The caller still gets its answer, a failure, though no slot was ever set up.
        if (onComplete) onComplete(animal, false);
        return;
    }
    GenericSlot& slot = wateringSlots.front();
    // A story's creature takes the first place whoever held it; the one it replaces is let go.
    if (GrownAnimal* held = slot.activeAnimal.get(); held && held != animal) End(slot, false);
    // The story skips FlyIn and the sniffing draw and always waters with the right-hand variant.
    // An animal already in this place is set up again without being ended first.
    Begin(slot, animal, std::move(onComplete));
    Water(slot, true);
}

// ---- Tap and hints ----

void NurseryPlant::OnClickEnd(engine::Vec3) {
    if (!tapTravel.IsTap(maxDrag)) return;
    // A tap does not wobble the pot while an animal is using it.
    for (const GenericSlot& slot : wateringSlots)
        if (slot.activeAnimal) return;
    if (animator) animator->SetTrigger("Click");
}

void NurseryPlant::Update() { UpdateHints(); }

void NurseryPlant::OnBecameInvisible() {
    if (hints_.shown()) hints_.Hide(HintAnchor());
}

void NurseryPlant::UpdateHints() {
    const IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    const bool adultDragged = house && house->IsAdultBeingDragged();
    // Free places are gathered only until the hints are up; after that an empty list is passed on
    // each frame.
    std::vector<const Slot*> free;
    if (adultDragged && !hints_.shown())
        for (const GenericSlot& slot : wateringSlots)
            if (!slot.activeAnimal) free.push_back(&slot);
    hints_.Update(*this, HintAnchor(), adultDragged, renderer && renderer->isVisible(), free);
}
