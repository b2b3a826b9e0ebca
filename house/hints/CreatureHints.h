#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "foundation/touch/IClickable.h"
#include "foundation/touch/TapTravel.h"
#include "house/hints/PressableHint.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

/// The tappable hint over the nursery bed that opens the pets collection; it can show the egg of
/// an affordable creature and pulse.
class PetsCollectionHint : public PressableHint, public IClickable {
public:
    engine::Ref<engine::GameObject> child;
    engine::Ref<engine::SpriteRenderer> eggSpriteRenderer;
    engine::Vec3 animationSize{0.9f, 1.1f, 1};
    engine::Vec3 startPosition;
    bool isPulsating = false;
    float maxDrag = 50;

    using PressableHint::Init;
    void Init(Interaction interaction);
    void Show() override;
    void Hide() override;
    void OnHintPress() override;
    void SetEggSprite(const std::string& animalKey);
    void Pulsate(bool on);
    void StopActiveTween(bool resetPos);

    void OnClickStart(engine::Vec3 touchPos) override;
    void OnClickContinue(engine::Vec3 touchPos) override;
    void OnClickEnd(engine::Vec3 touchPos) override;
    void OnClickCanceled(engine::Vec3) override {}
    engine::Transform* GetTransform() override { return transform(); }
    int GetPriority() override { return 50; }

    void OnDestroy() override { StopActiveTween(false); }

private:
    engine::TweenHandle scaleTween_, heightTween_;
    TapTravel travel_;
};

/// A small badge that pops in when an "egg" currency change makes a locked creature affordable
/// while the nursery bed has room; any creature's stage change hides it.
class NewPetHint : public engine::Behaviour {
public:
    bool managerLoaded = false;
    bool hintShown = false;

    bool IsHintShowing() const { return hintShown; }
    static bool IsPetAvailableToPurchase(bool ignoreTutorialCheck);
    void TryShowHint(bool show, bool flag);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::TweenHandle tween_;
    int loadToken_ = 0, stageToken_ = 0, currencyToken_ = 0;
};

/// An animated badge that, 5 s after a creature became affordable, pops in and pulses in a
/// repeating cycle, unless a more urgent action hint shows or the pets collection is opening or
/// open.
class PetsHint : public engine::Behaviour {
public:
    static inline engine::Ref<PetsHint> Instance;
    static constexpr int priority = 3;
    static constexpr int waitTime = 5;

    bool animInComplete = false;
    bool isOpen = false;

    void TryShowAnim();
    bool CanShow() const;
    void StopAnim();
    bool IsOpen() const { return isOpen; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine FirstTry();
    engine::Routine StartAnim(float wait);
    engine::Routine Cycle();
    engine::TweenHandle tween_, pulse_;
    engine::RoutineHandle tryRoutine_ = 0, cycleRoutine_ = 0;
    int currencyToken_ = 0, openToken_ = 0, closeToken_ = 0, loadToken_ = 0;
};

/// The pets-collection hint standing in the house at `position`.
void BuildPetsCollectionHint(engine::Vec3 position);
