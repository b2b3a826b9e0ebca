/*
 * Lets creatures draw a picture on the board part by part, scribble doodles on the wall beside it,
 * and wipe both. ActivateDrawing gives a creature a slot, Decide picks the task, and a fade
 * routine carries it out over several frames before End saves the state and frees the slot.
 * Drawing and doodles are kept as lists of numbers that index the sprite catalogues, and the
 * renderers are matched to them by position. Slots are held by reference across frames, so
 * drawingSlots must not be rearranged while one is in use.
 */
#include "items/whiteboard/Whiteboard.h"

#include <algorithm>

#include "creatures/GrownAnimal.h"
#include "creatures/animation/AnimationTrack.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/SplitFields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/WholeNumber.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/common/HouseFloor.h"
#include "foundation/save/SavedData.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundObject.h"
#include "items/IHouseForItems.h"
#include "platform/Log.h"

namespace {
using Entry = engine::MethodRegistry<GrownAnimal*, ItemBase::Completion>;
// Initialising this constant does the registering, which makes both methods callable by name. The
// second is registered only if the first succeeded.
const bool kRegistered = Entry::Register<Whiteboard>(Whiteboard::ACTIVATE_DRAWING, &Whiteboard::ActivateDrawing) &&
                         engine::MethodRegistry<>::Register<Whiteboard>("BounceLandingEvent", &Whiteboard::BounceLandingEvent);

// The numbers 2, 3 and -1 become "2;3;-1", and an empty list becomes empty text, which ReadNumbers
// turns back into an empty list.
std::string JoinNumbers(const std::vector<int>& numbers) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) text += (i ? ";" : "") + std::to_string(numbers[i]);
    return text;
}

/// The ";"-separated whole numbers of the text, or nothing when any piece is not one.
std::optional<std::vector<int>> ReadNumbers(const std::string& text) {
    std::vector<int> numbers;
    if (text.empty()) return numbers;
    for (const std::string& piece : engine::SplitFields(text)) {
        std::optional<int> number = engine::ParseWholeNumber<int>(piece);
        // One bad piece rejects the whole text, since dropping it would shift the numbers after it
        // onto the wrong parts.
        if (!number) return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers;
}

// Changes only the opacity and keeps whatever tint the renderer has.
void SetAlpha(engine::SpriteRenderer* picture, float alpha) {
    engine::Color colour = picture->color();
    colour.a = alpha;
    picture->SetColor(colour);
}
}  // namespace

// ---- The saved picture ----

std::vector<int> Whiteboard::WhiteboardDrawing::partVariantList() const {
    // The data starts with the drawing's variant and its part count, followed by one number for
    // each part, where -1 means not drawn yet. So {1, 3, 0, -1, 2} is drawing 1 with three parts,
    // the middle one still open, and this returns {0, -1, 2}.
    if (drawingData.size() < 2) return {};
    return {drawingData.begin() + 2, drawingData.end()};
}

bool Whiteboard::WhiteboardDrawing::IsComplete() const {
    // A board without a drawing is not complete, so it gets drawn on and not wiped.
    if (drawingData.size() < 2) return false;
    return std::find(drawingData.begin() + 2, drawingData.end(), -1) == drawingData.end();
}

// Collects the open parts and picks one of them evenly. For {1, 3, 0, -1, -1} the choice is
// between parts 1 and 2, counted without the two leading numbers; -1 means that no part is open.
int Whiteboard::WhiteboardDrawing::GetRandomFreeStepIndex() const {
    std::vector<int> free;
    for (std::size_t i = 2; i < drawingData.size(); ++i)
        if (drawingData[i] == -1) free.push_back(static_cast<int>(i) - 2);
    if (free.empty()) return -1;
    return free[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
}

void Whiteboard::WhiteboardDrawing::SetDrawingVariantData(int partIndex, int partVariant) {
    const std::size_t at = static_cast<std::size_t>(partIndex) + 2;
    // The sign is tested on the original index: -1 plus 2 would land on the part count and
    // overwrite it. An index past the end is ignored.
    if (partIndex >= 0 && at < drawingData.size()) drawingData[at] = partVariant;
}

// Variant 1 with three parts gives {1, 3, -1, -1, -1}. The clamp keeps a negative count from
// turning into a huge list size.
void Whiteboard::WhiteboardDrawing::SetUpNewDrawing(int drawingVariant, int partCount) {
    drawingData.assign(static_cast<std::size_t>(std::max(partCount, 0)) + 2, -1);
    drawingData[0] = drawingVariant;
    drawingData[1] = partCount;
}

bool Whiteboard::WhiteboardDrawing::ParseData(const std::string& text) {
    std::optional<std::vector<int>> numbers = ReadNumbers(text);
    // A negative count is refused before it is used as a size below. On failure the old data is
    // dropped too, so the result is an empty drawing.
    if (!numbers || (numbers->size() >= 2 && (*numbers)[1] < 0)) {
        drawingData.clear();
        return false;
    }
    drawingData = std::move(*numbers);
    // A list cut short is filled up with open parts: "1;3;0" becomes {1, 3, 0, -1, -1}. One that
    // is too long passes here and is refused by DrawingFitsCatalogue.
    if (drawingData.size() >= 2)
        while (drawingData.size() < static_cast<std::size_t>(drawingData[1]) + 2) drawingData.push_back(-1);
    return true;
}

std::string Whiteboard::WhiteboardDrawing::SerializeData() const { return JoinNumbers(drawingData); }

std::string Whiteboard::SerializeDoodleData() const { return JoinNumbers(doodles); }

// The numbers are used as indexes without further tests, so each must match the catalogue as it is
// now: the variant exists, the part count is the same, and each part is either -1 or one of its
// pictures. Empty data fits as a blank board; a single number does not.
bool Whiteboard::DrawingFitsCatalogue(const WhiteboardDrawing& drawing) const {
    const std::vector<int>& data = drawing.drawingData;
    if (data.size() < 2) return data.empty();
    const int variant = data[0];
    if (variant < 0 || variant >= static_cast<int>(drawingSprites.size())) return false;
    const auto& parts = drawingSprites[static_cast<std::size_t>(variant)];
    if (data[1] != static_cast<int>(parts.size()) || data.size() != parts.size() + 2) return false;
    for (std::size_t k = 0; k < parts.size(); ++k)
        if (data[k + 2] < -1 || data[k + 2] >= static_cast<int>(parts[k].size())) return false;
    return true;
}

void Whiteboard::Start() { LoadSaved(); }

// Restores the board and the wall separately, so bad data in one does not cost the other. Rejected
// text is only logged here and stays in the save until the next Store replaces it.
void Whiteboard::LoadSaved() {
    (void)kRegistered;
    const std::string drawing = SavedData::GetString(SAVEDATA_KEY_WHITEBOARD, "");
    if (!drawing.empty()) {
        WhiteboardDrawing loaded;
        if (!loaded.ParseData(drawing) || !DrawingFitsCatalogue(loaded)) {
            platform::Log::Error("Whiteboard: the saved drawing \"" + drawing + "\" does not fit the board's pictures; the board starts clean");
        } else {
            currentDrawing = std::move(loaded);
            const auto& parts = drawingSprites[static_cast<std::size_t>(currentDrawing.Variant())];
            const std::vector<int> variants = currentDrawing.partVariantList();
            for (int k = 0; k < currentDrawing.PartCount(); ++k) {
                // Fetched before the test for an open part, so that part k has renderer k even
                // while nothing is drawn there.
                engine::SpriteRenderer* part = PartRenderer(k);
                const int v = variants[static_cast<std::size_t>(k)];
                if (v == -1) continue;
                const WhiteboardSpriteSO& look = parts[static_cast<std::size_t>(k)][static_cast<std::size_t>(v)];
                part->SetSprite(engine::Sprite::Create(look.art, nullptr, {0, 0, look.size.x, look.size.y}));
                part->transform()->SetLocalPosition(look.positionOffset);
                SetAlpha(part, 1);
            }
        }
    }
    const std::string wall = SavedData::GetString(SAVEDATA_KEY_DOODLES, "");
    if (wall.empty()) return;
    std::optional<std::vector<int>> saved = ReadNumbers(wall);
    const int kinds = static_cast<int>(doodleSprites.size());
    // A single number outside the catalogue discards all doodles, as each one is used as an index
    // below.
    if (!saved || std::any_of(saved->begin(), saved->end(), [kinds](int d) { return d < 0 || d >= kinds; })) {
        platform::Log::Error("Whiteboard: the saved doodles \"" + wall + "\" do not fit the board's pictures; the wall starts clean");
        return;
    }
    doodles = std::move(*saved);
    for (std::size_t i = 0; i < doodles.size(); ++i) {
        const WhiteboardSpriteSO& look = doodleSprites[static_cast<std::size_t>(doodles[i])];
        // Only the kind of a doodle is saved, not its place, so it comes back at its picture's own
        // offset.
        ShowDoodle(static_cast<int>(i), look, look.positionOffset);
        SetAlpha(DoodleRenderer(static_cast<int>(i)), 1);
    }
}

// Writes both lists together; a blank board or wall is saved as empty text, which LoadSaved takes
// as nothing to restore.
void Whiteboard::Store() const {
    SavedData::SetString(SAVEDATA_KEY_WHITEBOARD, currentDrawing.SerializeData());
    SavedData::SetString(SAVEDATA_KEY_DOODLES, SerializeDoodleData());
}

// ---- Renderers ----

engine::SpriteRenderer* Whiteboard::RendererAt(std::vector<engine::Ref<engine::SpriteRenderer>>& list, int index,
                                               const char* name, engine::Transform* parent) {
    // Fills the list up to the index asked for: index 2 on an empty list makes renderers 0, 1 and
    // 2. They start fully transparent, which is where FadeIn begins, and are used again after a
    // wipe, so the list does not shrink.
    while (static_cast<int>(list.size()) <= index) {
        engine::GameObject* object =
            engine::GameObject::Create(std::string(name) + " " + std::to_string(list.size()), parent ? parent : transform());
        auto* picture = object->AddComponent<engine::SpriteRenderer>();
        picture->SetColor({1, 1, 1, 0});
        picture->SetSortingOrder(-4);
        list.emplace_back(picture);
    }
    return list[static_cast<std::size_t>(index)].get();
}

engine::SpriteRenderer* Whiteboard::PartRenderer(int index) {
    return RendererAt(partRenderers, index, "partRenderer", partParentTransform.get());
}

engine::SpriteRenderer* Whiteboard::DoodleRenderer(int index) {
    return RendererAt(doodleRenderers, index, "doodleRenderer", doodleParentTransform.get());
}

// Leaves the opacity alone: LoadSaved sets it to full, while Doodle lets FadeIn raise it.
void Whiteboard::ShowDoodle(int index, const WhiteboardSpriteSO& look, engine::Vec3 at) {
    engine::SpriteRenderer* doodle = DoodleRenderer(index);
    doodle->SetSprite(engine::Sprite::Create(look.art, nullptr, {0, 0, look.size.x, look.size.y}));
    doodle->transform()->SetLocalPosition(at);
}

// ---- Places ----

bool Whiteboard::CheckAvailability(GrownAnimal* animal, const std::string&, bool checkIntent) {
    return animal && furniture::FirstFree(drawingSlots, animal, checkIntent) != nullptr;
}

void Whiteboard::DeclareIntent(GrownAnimal* animal, const std::string&) {
    if (WhiteboardSlot* slot = furniture::FirstFree(drawingSlots, animal, true)) slot->intendedAnimal = animal;
}

void Whiteboard::RemoveIntent(GrownAnimal* animal) { furniture::ClearIntents(drawingSlots, animal); }

void Whiteboard::ActivateDrawing(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    WhiteboardSlot* free = furniture::FirstFree(drawingSlots, animal, false);
    if (!free) {
        // With no free place there is no slot to end, so the creature itself is told to stop.
        animal->GetInterrupted(true, nullptr);
        return;
    }
    WhiteboardSlot& slot = *free;
    slot.SetUpSlot(animal, animal->transform()->position(), std::move(onComplete));
    // Clears a mark left from earlier use, which would otherwise stop the new fade before its
    // first step.
    slot.interrupted = false;
    animal->interactingItem = this;
    // A creature dropped from the hand first flies to its place, and the task is decided only once
    // it has landed; any other starts at once from where it stands.
    if (slot.dropIn && animal->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Dragging) {
        const engine::Vec3 at = transform()->position();
        const float z = at.z + slot.positionOffset.z;
        // The floor height depends on depth, so z comes first: a board at z 2 with an offset of
        // -0.5 takes the floor height at 1.5.
        animal->DropInto({at.x + slot.positionOffset.x, housefloor::LiveFloorYFromZ(z), z},
                         furniture::WhileHeld(slot, [this, &slot](bool success) {
                             if (success)
                                 Decide(slot);
                             else
                                 End(slot, false);
                         }),
                         DROP_SPEED);
        return;
    }
    Decide(slot);
}

// Adults tidy up first: they wipe the wall if it has doodles, then a finished board, and draw only
// when neither is needed. The others never wipe; they doodle when the board is full and otherwise
// choose evenly between doodling and drawing.
void Whiteboard::Decide(WhiteboardSlot& slot) {
    GrownAnimal* animal = slot.activeAnimal.get();
    if (!animal) return;
    if (animal->IsAdult()) {
        if (!doodles.empty())
            WalkToWall(slot, true);
        else if (currentDrawing.IsComplete())
            WipeBoard(slot);
        else
            DrawPart(slot);
        return;
    }
    if (currentDrawing.IsComplete() || engine::Random::Range(0, 2) == 0)
        WalkToWall(slot, false);
    else
        DrawPart(slot);
}

// The animation gets no callback, so it does not end the task; the fade routine started by the
// caller does, and End takes the tool away again.
void Whiteboard::HoldAndPaint(WhiteboardSlot& slot, const AttachmentData& tool, const char* animation) {
    GrownAnimal* animal = slot.activeAnimal.get();
    animal->ActivateAttachment(tool);
    // Looped for the whole stroke: the creature is busy at the board, so a finger or a story that
    // takes it reaches the board.
    animal->PlayAnimation(animation, true, AnimationTrack::TrackBody, nullptr);
}

void Whiteboard::DrawPart(WhiteboardSlot& slot) {
    if (drawingSprites.empty()) {
        End(slot, false);
        return;
    }
    // Nothing is on the board, so a drawing is chosen at random and all its parts are opened.
    // Later visits go on with the same one until it is wiped.
    if (currentDrawing.Variant() == -1) {
        const int variant = engine::Random::Range(0, static_cast<int>(drawingSprites.size()));
        currentDrawing.SetUpNewDrawing(variant, static_cast<int>(drawingSprites[static_cast<std::size_t>(variant)].size()));
    }
    const int k = currentDrawing.GetRandomFreeStepIndex();
    const auto& parts = drawingSprites[static_cast<std::size_t>(currentDrawing.Variant())];
    // Covers a full drawing, where k is -1, and a part without pictures; either would give an
    // invalid index or an empty range to choose from.
    if (k < 0 || k >= static_cast<int>(parts.size()) || parts[static_cast<std::size_t>(k)].empty()) {
        End(slot, false);
        return;
    }
    const auto& variants = parts[static_cast<std::size_t>(k)];
    const int v = engine::Random::Range(0, static_cast<int>(variants.size()));
    // Recorded before the fade begins, so a stroke that is cut short still counts as drawn and
    // appears at full strength after loading.
    currentDrawing.SetDrawingVariantData(k, v);
    const WhiteboardSpriteSO& look = variants[static_cast<std::size_t>(v)];
    engine::SpriteRenderer* part = PartRenderer(k);
    part->SetSprite(engine::Sprite::Create(look.art, nullptr, {0, 0, look.size.x, look.size.y}));
    part->transform()->SetLocalPosition(look.positionOffset);
    HoldAndPaint(slot, attachDataBrush, PAINT_ANIMATION);
    // The run number is passed as it stands now, so the routine can tell when the slot has since
    // gone on to another use.
    StartRoutine(FadeIn(&slot, slot.run, part));
}

void Whiteboard::WipeBoard(WhiteboardSlot& slot) {
    HoldAndPaint(slot, attachDataCloth, PAINT_ANIMATION);
    StartRoutine(FadeOut(&slot, slot.run, partRenderers, true));
}

// The walk answers later, and an interruption may have come in between, so arriving alone is not
// enough to start the task.
void Whiteboard::WalkToWall(WhiteboardSlot& slot, bool wipe) {
    slot.activeAnimal->WalkTo(transform()->position() + slot.doodlingPositionOffset,
                              furniture::WhileHeld(slot, [this, &slot, wipe](bool arrived) {
                                  if (!arrived || slot.interrupted)
                                      End(slot, false);
                                  else if (wipe)
                                      WipeWall(slot);
                                  else
                                      Doodle(slot);
                              }),
                              true, true, -1);
}

void Whiteboard::Doodle(WhiteboardSlot& slot) {
    if (doodleSprites.empty()) {
        End(slot, false);
        return;
    }
    const int d = engine::Random::Range(0, static_cast<int>(doodleSprites.size()));
    doodles.push_back(d);
    // The newest doodle is last in the list and its position there picks the renderer: with two
    // doodles on the wall, the third uses renderer 2.
    const int index = static_cast<int>(doodles.size()) - 1;
    ShowDoodle(index, doodleSprites[static_cast<std::size_t>(d)], NEW_DOODLE_POSITION);
    HoldAndPaint(slot, attachDataBrush, DOODLE_ANIMATION);
    StartRoutine(FadeIn(&slot, slot.run, DoodleRenderer(index)));
}

void Whiteboard::WipeWall(WhiteboardSlot& slot) {
    HoldAndPaint(slot, attachDataCloth, PAINT_ANIMATION);
    StartRoutine(FadeOut(&slot, slot.run, doodleRenderers, false));
}

engine::Routine Whiteboard::FadeIn(WhiteboardSlot* slot, int run, engine::Ref<engine::SpriteRenderer> target) {
    // The board has one fade sound for all slots, so a loop still playing is stopped before its
    // handle is replaced.
    if (fadeSound_) fadeSound_->Stop();
    fadeSound_ = SoundManager::Play(transform(), &drawingSound, true);
    // Runs once a frame until the picture is opaque, and gives up when the slot is interrupted or
    // reused or the renderer is gone. Scaling by the frame time makes the fade last equally long
    // at any frame rate.
    while (slot->run == run && !slot->interrupted && target && target->color().a < 1) {
        SetAlpha(target.get(), std::min(1.0f, target->color().a + FADE_SPEED * engine::Time::deltaTime()));
        co_await engine::NextFrame{};
    }
    if (fadeSound_) fadeSound_->Stop();
    fadeSound_ = nullptr;
    // With another run number the slot is no longer this routine's to end; doing so would break
    // off somebody else's task.
    if (slot->run == run) End(*slot, !slot->interrupted);
}

engine::Routine Whiteboard::FadeOut(WhiteboardSlot* slot, int run, std::vector<engine::Ref<engine::SpriteRenderer>> targets,
                                    bool board) {
    if (fadeSound_) fadeSound_->Stop();
    fadeSound_ = SoundManager::Play(transform(), &cleaningSound, true);
    // The wipe is timed by its own level and not by the pictures, so it lasts equally long when
    // some are faint or there are none. With a step of 0.25 a picture at 0.5 is clear after two
    // frames, but the wipe takes four.
    float level = 1;
    while (slot->run == run && !slot->interrupted && level > 0) {
        const float step = FADE_SPEED * engine::Time::deltaTime();
        level -= step;
        for (auto& target : targets)
            if (target) SetAlpha(target.get(), std::max(0.0f, target->color().a - step));
        co_await engine::NextFrame{};
    }
    if (fadeSound_) fadeSound_->Stop();
    fadeSound_ = nullptr;
    if (slot->run != run) co_return;
    // Read before End, which resets the mark. The data is cleared only after a full wipe; an
    // interrupted one keeps its drawing or doodles.
    const bool wiped = !slot->interrupted;
    if (wiped) {
        if (board)
            currentDrawing.ResetData();
        else
            doodles.clear();
    }
    End(*slot, wiped);
}

// Closes one use of a slot, whether it succeeded or not. Saving comes first, so the new state is
// stored before Complete reports the result.
void Whiteboard::End(WhiteboardSlot& slot, bool success) {
    Store();
    if (GrownAnimal* animal = slot.activeAnimal.get()) {
        // Both tools are put away, since this method is not told which of them, if either, was in
        // use.
        animal->DeactivateAttachment(attachDataBrush);
        animal->DeactivateAttachment(attachDataCloth);
    }
    slot.interrupted = false;
    slot.Complete(success);
}

void Whiteboard::Interrupt(GrownAnimal* animal, bool instant, Callback callback) {
    WhiteboardSlot* slot = furniture::Holding(drawingSlots, animal);
    if (!slot) {
        platform::Log::Error("Whiteboard - Interrupt - " + (animal ? animal->GetAnimalKey() : std::string("null")) +
                             " is at no place of the board");
        // The interrupter waits for this answer all the same.
        if (callback) callback();
        return;
    }
    // Set before the callback, so the mark is already in place for whatever the interrupter does
    // next. The fades and the end of a walk both check it.
    slot->interrupted = true;
    slot->interruptIsInstant = instant;
    if (callback) callback();
    // A stroke stops in its next frame; one not begun yet (a flight in, a walk to the wall) ends
    // here, as the creature's own move is cut short without a word to the board.
    const auto body = animal->bodyState();
    if (body != GrownAnimal::ANIMAL_BODY_STATE::Animating) End(*slot, false);
}

// ---- Taps and hints ----

void Whiteboard::OnClickEnd(engine::Vec3) {
    // A press that moved too far is a drag and does not bounce the board, nor does a tap while a
    // creature is using it.
    if (!tapTravel.IsTap(maxDrag)) return;
    for (const WhiteboardSlot& slot : drawingSlots)
        if (slot.activeAnimal) return;
    if (animator) animator->SetTrigger("Click");
    furniture::Squash(bounceTransform.get(), 0.06f, 0.5f);
    // Only the jump is heard here; the two landing sounds wait for BounceLandingEvent.
    SoundManager::Play(transform()->position(), &jumpSound, false, nullptr, SoundManager::NO_BPM, true);
}

void Whiteboard::BounceLandingEvent() {
    SoundManager::Play(transform()->position(), &landingSound1, false, nullptr, SoundManager::NO_BPM, true);
    SoundManager::Play(transform()->position(), &landingSound2, false, nullptr, SoundManager::NO_BPM, true);
}

void Whiteboard::Update() { UpdateHints(); }

void Whiteboard::OnBecameInvisible() {
    if (hints_.shown()) hints_.Hide(HintAnchor());
}

void Whiteboard::UpdateHints() {
    const IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    const bool dragged = house && house->IsFluffinBeingDragged();
    std::vector<const Slot*> places;
    // Places are gathered only while no hints are up, and just the free ones that accept a drop.
    // Once hints are shown the list passed on stays empty. Without a house service nothing counts
    // as dragged.
    if (dragged && !hints_.shown())
        for (const WhiteboardSlot& slot : drawingSlots)
            if (!slot.activeAnimal && slot.dropIn) places.push_back(&slot);
    hints_.Update(*this, HintAnchor(), dragged, renderer && renderer->isVisible(), places);
}
