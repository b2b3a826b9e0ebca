#pragma once
#include <string>
#include <vector>

#include "creatures/BabyAnimal.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/touch/IClickable.h"
#include "creatures/IHatchingEgg.h"
#include "foundation/touch/TapTravel.h"

class SoundObject;
namespace engine {
class BoxCollider;
}

/// The first stage: an egg in the nursery bed, ready to hatch. Inside the hatching window five
/// crack taps, at least 0.7 s apart, crack it in four steps and hatch it into a baby.
class Egg : public BabyAnimal, public IClickable, public IHatchingEgg {
public:
    static constexpr float CRACK_LOCK_SECONDS = 0.7f;
    static constexpr int HATCH_LEVEL = 5;
    static constexpr float MAX_DRAG = 50.0f;
    /// The collider's centre height and height in an extra bed slot.
    static constexpr float EXTRA_SLOT_COLLIDER_CENTER = 6.2f;
    static constexpr float EXTRA_SLOT_COLLIDER_HEIGHT = 15.0f;
    static constexpr const char* CRACK_SKIN = "eggs/egg cracks";
    static constexpr const char* CRACK_SLOT = "crack";

    /// Raised when the egg hatches, with the key, the egg's position and the egg.
    engine::Event<const std::string&, engine::Vec3, Egg*> OnAnimalHatch;

    std::string eggIdle01 = "egg/eggIdle01";
    std::string eggIdle02 = "egg/eggIdle02";
    std::string eggIdle03 = "egg/eggIdle03";
    std::string eggHatchFadeOut = "egg/eggHatchFadeOut";
    std::string eggHatchFadeIn = "egg/eggHatchFadeIn";
    std::optional<engine::Template> clickParticlePrefab;
    std::optional<engine::Template> FinishExplosionParticlePrefab;
    std::vector<SoundItem> crackSounds;
    std::vector<SoundItem> readyToHatchSounds;
    SoundItem crackSoundFinal;
    engine::Ref<SoundObject> readyToHatchLoopSoundObject;
    engine::Ref<engine::BoxCollider> mainCollider;

    int crackLevel = 0;
    bool canCrack = false;
    float maxDrag = MAX_DRAG;
    TapTravel tapTravel;

    void Init(const std::string& key) override;
    std::string GetAnimalKey() override { return animalKey; }
    std::string GetAnimalKey() const override { return animalKey; }
    /// Not something an egg does: logged, and the callback still runs.
    void GetInterrupted(bool instant, Callback callback) override;
    void StartEating(Food* food) override;
    void StartSleeping() override;
    void EnableBedSkin() override;

    /// Whether the hatching window may take the egg now (a story manager, no story, the window still).
    bool CanOpenHatchingScreen() const;
    /// Stops the ready loop and switches touches off for the hatching window, which opens with
    /// the egg; false when it is refused.
    bool OpenHatchingScreen(bool instant);
    /// One tap on the egg inside the hatching window.
    void AdvanceCrack() override;
    void PlayHatchingStartFadeOutAnim(Callback onComplete) override;
    void PlayHatchingStartFadeInAnim(Callback onComplete) override;
    void PlayIdleAnim() override;
    void SetScale(engine::Vec3 scale);

    void OnClickStart(engine::Vec3 touchPos) override;
    void OnClickContinue(engine::Vec3 touchPos) override;
    void OnClickEnd(engine::Vec3 touchPos) override;
    void OnClickCanceled(engine::Vec3) override {}
    engine::Transform* GetTransform() override { return transform(); }
    int GetPriority() override { return 50; }

    void Start() override;

private:
    void StopReadySound();
    void SpawnBurst(const std::optional<engine::Template>& prefab);
    engine::Routine CrackLock();
    bool hatched_ = false;
};
