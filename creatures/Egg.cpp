/*
 * Takes an egg from waiting in its bed to hatching. Init starts the idle and, unless the hatching
 * window is busy, the ready wobble with its sound; a short tap then hands the egg to the window
 * through OpenHatchingScreen. From there AdvanceCrack counts the taps, with crackLevel, canCrack
 * and hatched_ deciding whether a tap only makes noise, adds a crack or hatches. The window,
 * tutorial and house are looked up at each use and may be absent.
 */
#include "creatures/Egg.h"

#include "creatures/IHatchingWindow.h"
#include "creatures/IHouseForCreatures.h"
#include "creatures/Tutorial.h"
#include "creatures/registry/AnimalManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/physics/Collider.h"
#include "foundation/common/StoryTimeEvents.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundObject.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/window/UserInterfaceBase.h"
#include "platform/Log.h"

namespace {
// Level 2 gives the attachment "crack2". The marks share one skin and slot, so only the number
// tells them apart.
AttachmentData CrackMark(int level) {
    return {Egg::CRACK_SKIN, Egg::CRACK_SLOT, "crack" + std::to_string(level)};
}
IHatchingWindow* Window() { return engine::Service<IHatchingWindow>::Get(); }
ITutorial* Tutorial() { return engine::Service<ITutorial>::Get(); }
// A window still moving counts as busy, as it is neither free nor fully open; no window at all
// counts as free.
bool WindowBusy() {
    const IHatchingWindow* window = Window();
    return window && (window->IsOpen() || window->IsMoving());
}
}  // namespace

void Egg::Start() { crackLevel = 0; }

void Egg::Init(const std::string& key) {
    Animal::Init(key);
    PlayAnimation(eggIdle01, true, AnimationTrack::TrackBody, nullptr);
    canCrack = true;
    if (!WindowBusy()) {
        readyToHatchLoopSoundObject = SoundManager::PlayRandom(transform(), readyToHatchSounds);
        // Every loop of the ready wobble calls again and points at the egg.
        engine::Ref<Egg> self(this);
        PlayLoopWithListeners(
            eggIdle03, AnimationTrack::TrackBody,
            [self] {
                Egg* egg = self.get();
                if (!egg) return;
                // The old sound stops before the handle is overwritten, since StopReadySound can
                // only reach the sound the handle holds.
                egg->StopReadySound();
                egg->readyToHatchLoopSoundObject = SoundManager::PlayRandom(egg->transform(), egg->readyToHatchSounds);
                if (ITutorial* tutorial = Tutorial()) tutorial->ShowFirstEggHatchHint(egg->transform());
            },
            [self] {
                // The listeners keep a Ref instead of a bare pointer, so a wobble that ends after
                // the egg is gone does nothing.
                if (Egg* egg = self.get()) egg->StopReadySound();
            });
    }
    if (ITutorial* tutorial = Tutorial()) tutorial->ShowFirstEggHatchHint(transform());
}

void Egg::GetInterrupted(bool, Callback callback) {
    platform::Log::Error("Egg \"" + animalKey + "\": an egg cannot be interrupted");
    if (callback) callback();
}

void Egg::StartEating(Food*) { platform::Log::Error("Egg \"" + animalKey + "\": an egg does not eat"); }

void Egg::StartSleeping() { platform::Log::Error("Egg \"" + animalKey + "\": an egg does not sleep"); }

void Egg::EnableBedSkin() {
    if (!mainCollider) mainCollider = GetComponent<engine::BoxCollider>();
    if (mainCollider) {
        // Only the vertical values change; x and z keep their set-up. Centre 6.2 with height 15
        // makes the box reach from -1.3 to 13.7.
        engine::Vec3 center = mainCollider->center();
        engine::Vec3 size = mainCollider->size();
        center.y = EXTRA_SLOT_COLLIDER_CENTER;
        size.y = EXTRA_SLOT_COLLIDER_HEIGHT;
        mainCollider->SetCenter(center);
        mainCollider->SetSize(size);
    }
    BabyAnimal::EnableBedSkin();
}

void Egg::StopReadySound() {
    if (SoundObject* sound = readyToHatchLoopSoundObject.get()) sound->Stop();
    // With the handle empty, a repeated call does nothing, so callers need not know whether a
    // sound is playing.
    readyToHatchLoopSoundObject.reset();
}

void Egg::SpawnBurst(const std::optional<engine::Template>& prefab) {
    if (!prefab) return;
    engine::GameObject* burst = engine::Instantiate(*prefab);
    if (!burst) return;
    burst->transform()->SetPosition(transform()->position() + engine::Vec3{0, 1.5f, 0});
    engine::Destroy(burst, 1.0f);
}

bool Egg::CanOpenHatchingScreen() const {
    const IStoryTimeState* stories = storytime::State();
    return stories && !stories->IsStoryTimePlaying() && !stories->IsStoryTimeStarting() && !WindowBusy();
}

bool Egg::OpenHatchingScreen(bool instant) {
    // Refusal comes before any side effect, so a refused egg keeps its wobble, its hint and
    // working touches.
    if (!CanOpenHatchingScreen()) return false;
    if (ITutorial* tutorial = Tutorial()) tutorial->HideFirstEggHatchHint();
    if (TouchControls* touches = TouchControls::Instance.get()) touches->EnableTouches(false);
    StopReadySound();
    PlayAnimation(eggIdle01, true, AnimationTrack::TrackBody, nullptr);
    if (IHatchingWindow* window = Window()) window->OpenEgg(this, instant);
    return true;
}

engine::Routine Egg::CrackLock() {
    co_await engine::WaitSeconds{CRACK_LOCK_SECONDS};
    canCrack = true;
}

// Every tap on a live egg makes a sound and a burst, but only one outside the lock counts. Counted
// taps 1 to 4 show crack1 to crack4, each replacing the one before; the fifth hatches.
void Egg::AdvanceCrack() {
    if (hatched_ || !enabled()) return;
    if (!crackSounds.empty()) SoundManager::PlayRandom(transform()->position(), crackSounds);
    SpawnBurst(clickParticlePrefab);
    if (!canCrack) return;
    ++crackLevel;
    canCrack = false;
    StartRoutine("crack lock", CrackLock());
    if (crackLevel < HATCH_LEVEL) {
        // The first crack has no earlier mark to remove and plays no wobble.
        if (crackLevel >= 2) {
            DeactivateAttachment(CrackMark(crackLevel - 1));
            PlayAnimation(eggIdle02, false, AnimationTrack::TrackBody, [this] { PlayIdleAnim(); });
        }
        ActivateAttachment(CrackMark(crackLevel));
        return;
    }
    // Set before the event and the window are told, so a tap arriving from one of them returns at
    // the top.
    hatched_ = true;
    StopReadySound();
    SoundManager::Play(transform()->position(), &crackSoundFinal);
    SpawnBurst(FinishExplosionParticlePrefab);
    DeactivateAttachment(CrackMark(HATCH_LEVEL - 1));
    // A copy, because the key is needed again for GrowAnimal after the event's listeners have run.
    const std::string key = animalKey;
    OnAnimalHatch.Invoke(key, transform()->position(), this);
    skinController.reset();
    if (tutorialstage::Current() <= 0) {
        if (IHouseForCreatures* house = engine::Service<IHouseForCreatures>::Get()) house->RecalculateActiveArea();
        tutorialstage::Complete(ITutorial::HATCH_FIRST_EGG);
    }
    if (ITutorial* tutorial = Tutorial()) tutorial->HideFirstEggHatchHint();
    if (AnimalManager* registry = AnimalManager::Instance.get()) registry->GrowAnimal(key);
    if (IHatchingWindow* window = Window()) window->OnEggHatch();
    SetEnabled(false);
}

void Egg::PlayHatchingStartFadeOutAnim(Callback onComplete) {
    PlayAnimation(eggHatchFadeOut, false, AnimationTrack::TrackBody, std::move(onComplete));
}

void Egg::PlayHatchingStartFadeInAnim(Callback onComplete) {
    PlayAnimation(eggHatchFadeIn, false, AnimationTrack::TrackBody, std::move(onComplete));
}

void Egg::PlayIdleAnim() { PlayAnimation(eggIdle01, true, AnimationTrack::TrackBody, nullptr); }

void Egg::SetScale(engine::Vec3 scale) { transform()->SetLocalScale(scale); }

void Egg::OnClickStart(engine::Vec3 touchPos) {
    tapTravel.Start(touchPos);
}

void Egg::OnClickContinue(engine::Vec3 touchPos) {
    tapTravel.Continue(touchPos, maxDrag);
}

void Egg::OnClickEnd(engine::Vec3) {
    const IHatchingWindow* window = Window();
    // A touch that travelled further than maxDrag is a drag, not a tap. While the window is open,
    // taps do not open it again.
    if (tapTravel.IsTap(maxDrag) && !(window && window->IsOpen())) OpenHatchingScreen(false);
}
