#pragma once
#include <string>
#include <vector>

#include "creatures/IHatchingWindow.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "foundation/currency/IHatchingWindowState.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/window/UserInterfaceBase.h"
#include "items/boxes/HatchingEvents.h"
#include "items/boxes/IBoxHatchingWindow.h"

namespace engine {
class Component;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine
class IHatchingEgg;
class ItemBox;
class HatchableBox;
class EggBox;
enum class BoxType;
namespace engine {
class SkeletonAnimation;
}

/// The hatching window of the house: the house darkens behind a backdrop with a spotlight, the
/// egg comes into the spotlight, the child's taps crack it, the baby appears and goes back to the
/// egg's place, and the window fades. While it is open the star bar plays no particles and draws
/// its flying stars in front of it.
/// Closed -> moving (opening) -> open, waiting for taps -> releasing -> moving (closing) -> closed.
/// While it is the house's window, eggs and boxes reach it as their hatching window.
class HatchingUI : public UserInterfaceBase, public IHatchingWindow, public IBoxHatchingWindow,
                  public IHatchingWindowState {
public:
    static constexpr const char* sortingLayerConst = "ForeGround";
    static constexpr int boxSortingOrder = 32;
    static constexpr int itemSortingOrder = 31;
    static constexpr int BOX_CRACK_COUNT = 5;
    static constexpr int EGGBOX_CRACK_COUNT = 4;
    static constexpr float FADE_OUT_TIME = 0.9f;
    static constexpr float BOX_FLY_TIME = 0.9f;
    static constexpr float WAIT_FOR_ENDING_ANIM_TIME = 1.1f;
    static constexpr float WAIT_FOR_AUTO_END_CLICK_TIME = 1.0f;
    static constexpr float WAIT_AFTER_EGG_HATCH = 1.5f;
    /// Seconds of the backdrop's fade-in after the egg has left the house, and of the closing.
    static constexpr float EGG_BACKDROP_FADE_TIME = 0.5f;
    static constexpr float CLOSE_TIME = 2.0f;
    /// Saved int cleared by the first hatch.
    static constexpr const char* FIRST_TIME_PLAYING = "FirstTimePlaying";

    /// The house's hatching window (set with `MakeInstance`).
    static inline engine::Ref<HatchingUI> Instance;
    /// The window becomes the house's: `Instance`, and what eggs and boxes open.
    static void MakeInstance(HatchingUI* window);
    /// Raised once per closing, as the fade starts: the creature key after an egg, the item tag
    /// after an item box.
    static inline engine::Event<std::string>& OnHatchingComplete = HatchingEvents::OnHatchingComplete;

    // Set on the scene object.
    engine::Ref<engine::Image> backgroundImage, spotLightImage;
    engine::Ref<engine::GameObject> shadowImage;
    /// Its world position is the middle of the spotlight.
    engine::Ref<engine::RectTransform> spotlightRect;
    SoundItem lightTransitionSound, boxSlidesToCenterSound, itemAppearSound;
    /// One per tap of an item box and of an egg box.
    std::vector<SoundItem> boxClickSounds, eggBoxClickSounds;

    /// The box pictures in the spotlight; unset, the box itself comes into the spotlight.
    engine::Ref<engine::SkeletonAnimation> itemBoxSkeleton, eggBoxSkeleton;
    /// Shows the released egg of an egg box.
    engine::Ref<engine::Image> hatchedItemImage;
    /// Lower bound of the item-box picture's scale per axis.
    engine::Vec3 minimumBoxScale{1.1f, 1.1f, 1};

    // State.
    /// The released item was enlarged and must be shrunk back.
    int scaleChange = 0;
    std::string animalKey;
    int unboxLevel = 1;
    bool canClick = false;
    engine::Vec3 itemPosition;
    std::string sortingLayer;
    int sortingID = 0;
    engine::TweenHandle bgTranspDescr;
    engine::Vec3 posForPlaceParticle;
    std::string eventKey;

    /// Starts the egg's sequence (refused while moving; closes instead when open). `instant`: the
    /// first-play intro, straight into the spotlight without the egg's fade animations.
    void Open(IHatchingEgg* egg, bool instant);
    /// Starts an item box's or an egg box's sequence, with the same refusals as an egg's.
    void Open(ItemBox* box);
    void Open(EggBox* box);
    using UserInterfaceBase::Open;
    // As eggs and boxes reach it.
    bool IsOpen() const override { return isOpen(); }
    bool IsMoving() const override { return isMoving(); }
    void OpenEgg(IHatchingEgg* egg, bool instant) override { Open(egg, instant); }
    void OpenBox(ItemBox* box) override { Open(box); }
    void OpenBox(EggBox* box) override { Open(box); }
    bool IsBusy() const override { return isOpen() || isMoving(); }
    void Close() override;
    void TweenClose() override;
    void TweenCloseInMotion() override;

    /// The tap surface: passes taps to the egg while one is shown and the window is still.
    void OnClickEgg();
    /// Taps on an item box (five open it) and on an egg box (four); nothing without one.
    void OnBoxClick();
    void OnClickEggBox();
    ItemBox* itemBox() const;
    EggBox* eggBox() const;
    /// The item-box picture's scale: per axis the larger of the minimum and 1.414 (no override on
    /// that axis) or the override + 0.414.
    static engine::Vec3 BoxSkeletonScale(engine::Vec3 scaleOverride, engine::Vec3 minimum);
    /// "square/box square idle 01" and the like; egg boxes: "box click 03".
    static std::string ItemBoxAnimation(BoxType type, const std::string& kind, int tap);
    static std::string EggBoxAnimation(const std::string& kind, int tap);
    /// Called by the egg on the tap that hatches it.
    void OnEggHatch() override;
    /// The landing sound where the result went back.
    void SpawnEndSmoke(engine::Vec3 position);
    engine::Vec3 GetSpotlightMiddle() const;
    /// The house point under the spotlight's middle (at the egg's depth), where the egg is shown.
    engine::Vec3 GetSpotlightMiddleWorld() const;
    /// The egg shown now, or nullptr.
    IHatchingEgg* egg() const;
    /// The sound of tap `tapNumber` (from 1) of a list, or nullptr past its end.
    static SoundItem* TapSound(std::vector<SoundItem>& sounds, int tapNumber);

    /// The star bar's question: whether the window handed to Instance is open (its builder may
    /// hand over one that has not woken).
    bool IsHatchingWindowOpen() const override;
    /// A window made by a scene that is still loading may go without ever waking: it stops
    /// answering as it goes.
    ~HatchingUI() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void TweenOpenEgg(bool instant);
    void EggOutOfHouse();
    void EggInSpotlight();
    void FinishOpening();
    void ResetClicks();
    void SetBackdropAlpha(float alpha);
    void SetBackdropCatchesTaps(bool catches);
    void FadeBackdrop(float from, float to, float seconds, std::function<void()> onComplete);
    void CloseLogic();
    void ShowShadow(bool shown);
    void PlayHatchingEndParticle();
    static void SetLayerAllChildren(engine::GameObject* root, const std::string& layerName, int order, int objectLayer);
    engine::GameObject* EggObject() const;

    void ClearTargets();
    void TweenOpenBox(engine::Transform* box, engine::Vec3 scale);
    /// True (and the box's opening undone) while the window cannot take a box.
    bool RefuseBusy(HatchableBox* box);
    /// The shown box picture (its skeleton's object, or the box), or null.
    engine::GameObject* BoxVisual() const;
    /// Plays a box animation on track 0; its length in seconds (0 without a skeleton).
    float PlayBoxAnimation(const std::string& name, bool loop);
    void BoxTap(bool item);
    void ReleaseItem();
    void ReleaseEgg();

    engine::Ref<ItemBox> itemBox_;
    engine::Ref<EggBox> eggBox_;
    int itemObjectLayer_ = 0;
    engine::Vec3 itemScale_;
    /// Where the box stood in the house (the box itself may fly into the spotlight).
    engine::Vec3 boxPosition_;
    engine::Ref<engine::Component> egg_;
    IHatchingEgg* eggTarget_ = nullptr;
    /// The result has gone back to the house: the box's spent unit is no longer refunded.
    bool released_ = false;
    bool opening_ = false;
};
