#pragma once
#include <string>

#include "creatures/ICreatureDoor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/common/Minigame.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/touch/IClickable.h"
#include "house/doors/MinigameDoor.h"
#include "story/StoryTimeItem.h"
#include "foundation/touch/TapTravel.h"

namespace engine {
class Renderer;
class Transform;
}  // namespace engine
class GrownAnimal;

/// A house door that starts one minigame: a tap on it, or a grown creature dropped in front of
/// it, changes to the minigame's scene (through MinigameManager and GameManager). Inert until its
/// minigame is unlocked, at its first frame or when its story first finishes. While an adult is
/// dragged and the door is on screen it shows a drop hint; in the early tutorial the jumper door
/// points the child from the first creature to itself.
class DoorLoadMinigame : public MinigameDoor, public IClickable, public ICreatureDoor {
public:
    /// The door counts as unlocked from its first frame.
    bool testDoor = false;
    Minigame minigame = Minigame::Jumper;
    /// The story whose first finish unlocks the door.
    StoryTimeItem storyRequired;
    /// The door's visible body.
    engine::Ref<engine::Renderer> renderer;
    /// Where hints point; the door itself when not set.
    engine::Ref<engine::Transform> hintTransform;
    SoundItem clickSound;
    /// Finger travel (world units) from which a press becomes a camera scroll instead of a tap.
    float maxDrag = 150;

    bool minigameUnlocked() const { return minigameUnlocked_; }
    bool IsMinigameUnlocked() const override { return minigameUnlocked_; }
    engine::Renderer* DoorBody() const override { return renderer.get(); }
    /// The door has started its minigame.
    bool transitioning() const { return transitioning_; }
    Minigame GetMinigameType() const { return minigame; }

    /// Takes a creature now: not starting already and no scene transition running.
    bool CanDragFluffinOnSlot() const;
    /// Starts the minigame with this creature as its only traveller (unless already starting).
    void OnDragFluffinOnSlot(const std::string& key);
    /// An adult dropped in front of an unlocked door that takes a creature now starts the minigame.
    bool TakeAdult(const std::string& animalKey) override;

    void OnClickStart(engine::Vec3 touchPos) override;
    void OnClickContinue(engine::Vec3 touchPos) override;
    void OnClickEnd(engine::Vec3 touchPos) override;
    void OnClickCanceled(engine::Vec3) override {}
    int GetPriority() override { return 50; }
    engine::Transform* GetTransform() override;

    /// The drop hint (or the unlock hint) is showing.
    bool hintsShown() const { return hintsShown_; }
    bool forcedHintShow() const { return forcedHintShow_; }
    /// Where hints point: `hintTransform`, else the door.
    engine::Transform* HintAnchor();

    void Start() override;
    void Update() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
    void OnDestroy() override;

private:
    void Unlock();
    void OnStoryTimeFinished(std::string name);
    bool Launch();
    /// The tutorial stage, from the tutorial manager while it lives, else the saved value.
    static int TutorialStage();
    bool IsEarlyTutorialJumper() const;
    void ShowUnlockHint();
    void WatchTutorialAnimal();
    void OnTutorialAnimalFallEnd();
    void StartDelayedTutorialHint();
    void ShowHintStep();
    void HideHintStep();

    bool minigameUnlocked_ = false;
    bool transitioning_ = false;
    bool listening_ = false;
    bool hintsShown_ = false;
    bool forcedHintShow_ = false;
    bool tutorialFlag_ = false;
    engine::Ref<GrownAnimal> tutorialAnimal_;
    TapTravel tapTravel;
};
