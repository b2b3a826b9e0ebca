#pragma once
#include <optional>
#include <string>

#include "creatures/GrownAnimal.h"
#include "creatures/dialog/EmoticonItem.h"
#include "engine/core/Resources.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/touch/IClickable.h"

class SoundObject;

/// The growing stage: every meal followed by a tired sleep counts one cycle; with its cycles done
/// and a meal finished (or a story ended) it offers to grow up, and a tap, a drag or a tap on its
/// bubble grows it into an adult.
class Kid : public GrownAnimal, public IClickable {
public:
    static constexpr const char* GrowthCyclePrefix = "Growth_Cycle_";
    static constexpr const char* EAT_START = "food/bodyFrontEatStart01";
    static constexpr const char* EAT_END = "food/bodyFrontEatEnd01";
    /// A sleep counts a cycle only when it starts this tired.
    static constexpr int CYCLE_MAX_ENERGY = 30;
    static constexpr float GROW_BUBBLE_TIME = 10;

    SoundItem GrowSound;
    std::optional<engine::Template> growParticlePrefab;
    EmoticonItem growUpEmoticon{"grow"};
    engine::Ref<SoundObject> eatSoundObjectLoop;
    int sleepEatCycleCountCompleted = 0;
    bool didEat = false;

    bool readyToGrowUp() const { return readyToGrowUp_; }
    bool IsKid() const override { return true; }
    bool CyclesComplete() const;

    void Init(const std::string& key) override;
    std::string GetAnimalKey() override { return animalKey; }
    void EndStoryTime() override;
    void OnDestroy() override;
    void OnDragStart(engine::Vec3 touchPos) override;
    void WalkTo(engine::Vec3 target, MoveCallback callback, bool animate = true, bool staticPosition = true,
                float movementSpeed = -1) override;
    void Sleep(float time, SleepCallback callback) override;
    void EatFood(const std::string& foodKey, Callback callback) override;

    void CheckGrowth(bool checkEat);
    void GrowUpStart();
    void ClickAction();
    void OnClickDialog();

    void OnClickStart(engine::Vec3 touchPos) override;
    void OnClickContinue(engine::Vec3) override {}
    void OnClickEnd(engine::Vec3) override {}
    void OnClickCanceled(engine::Vec3) override {}
    engine::Transform* GetTransform() override { return transform(); }
    int GetPriority() override { return PRIORITY; }

private:
    void StopEatLoop();
    bool readyToGrowUp_ = false;
};
