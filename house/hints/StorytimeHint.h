#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "foundation/currency/StoryTimePrice.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/touch/IClickable.h"
#include "house/hints/PressableHint.h"
#include "foundation/touch/TapTravel.h"

namespace engine {
class BoxCollider;
class GameObject;
class ParticleSystem;
class Transform;
struct Template;
}  // namespace engine

/// The tappable marker of an active story in the house: a pulsing box with a lock. It sparkles
/// (and has the story's graph preloaded) when the child can pay the story's price, tells a tap
/// from a drag that scrolls the camera, opens its story on a tap and plays its part of the
/// opening (collider off, the lock drops and fades).
class StorytimeHint : public PressableHint, public IClickable {
public:
    /// The sparkle of a payable box or marker (the hint manager's template).
    static inline std::shared_ptr<engine::Template> buyableParticlesPrefab;

    engine::Ref<engine::GameObject> child;
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::Transform> starPosition;
    engine::Ref<engine::GameObject> lockGraphic;
    /// Plays when the flying reward unit reaches the lock.
    SoundItem starGoesIntoLockSound{"StarCollect"};
    float animationTime = 0.8f;
    engine::Vec3 animationSize{1.05f, 0.95f, 1};
    engine::Vec3 colliderSize{1.6f, 1.6f, 1};
    engine::TweenHandle tweenId;
    std::vector<StoryTimePrice> prices;
    engine::Ref<engine::ParticleSystem> buyableParticles;
    bool enoughCurrency = false;
    float maxDrag = 50;
    TapTravel tapTravel;

    const std::string& StKey() const { return storyKey_; }

    /// Reads the story's price, subscribes to currency and creature changes, then shows itself.
    void Init(const std::string& st, float hintTimeout) override;
    void Hide() override;
    void Show() override;
    void OnHintPress() override;

    /// The price check: every currency price is covered and a free crafted item exists for every
    /// crafted price. Sparkles accordingly.
    bool GetEvaluatePrice();
    /// A payable story is preloaded at low priority.
    void EvaluatePrice();
    void ShowCurrencyAnimation(bool canShow);

    void DisableCollider();
    /// The lock drops one unit and fades out over `animTime`, then `onComplete`.
    void RemoveLock(float animTime, std::function<void()> onComplete);
    engine::Transform* GetStarPosition() const { return starPosition.get(); }

    // Taps.
    void OnClickStart(engine::Vec3 touchPos) override;
    void OnClickContinue(engine::Vec3 touchPos) override;
    void OnClickEnd(engine::Vec3 touchPos) override;
    void OnClickCanceled(engine::Vec3) override {}
    engine::Transform* GetTransform() override { return transform(); }
    int GetPriority() override { return 48; }

    /// What a tap on a story's marker leads to: refused (false) when the story cannot open now;
    /// otherwise touches go off, the marker's lock drops, and the story is paid for and opened.
    static void PlayOpening(const std::string& stKey, ResultCallback success);
    /// The story is offered and could be opened now but for a reward unit to pay with.
    static bool OfferedWithoutCurrency(const std::string& stKey);

    void OnDestroy() override;

private:
    /// Puts the lock and the tap area back after an opening that did not happen.
    void RestoreLock();

    /// The opening's press without the tutorial's own steps.
    void PressStorytimeHint();

    engine::Vec3 lockStart_;
    int currencyToken_ = 0;
    int stageToken_ = 0;
};
