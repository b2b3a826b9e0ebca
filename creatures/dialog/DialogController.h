#pragma once
#include <functional>
#include <vector>

#include "creatures/animation/AnimationTrack.h"
#include "creatures/animation/BaseAnimationController.h"
#include "creatures/dialog/Dialog.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class DialogBubble;

/// Plays one creature's share of a dialog (a talking face with a bubble, or a listening pose)
/// and shows its thought bubbles.
class DialogController : public BaseAnimationController, public IEndable {
public:
    std::vector<WeightedAsset> faceTalkNeutralRefs, faceTalkPositiveRefs, faceTalkNegativeRefs, bodyIdleRightRefs,
        bodyIdleLeftRefs;
    WeightedAnimList faceTalkNeutrals, faceTalkPositives, faceTalkNegatives, bodyIdleRights, bodyIdleLefts;
    engine::Ref<DialogBubble> bubble;
    bool IsPlaying = false;
    bool IsBubbleShowing = false;

    void Init() override;
    void ParticipateInDialog(const DialogItem& item, Direction dir, float time, std::function<void()> onComplete);
    /// Replace the running talk or listen (whose callback is dropped) by a new one.
    void TalkFor(const DialogItem& item, Direction dir, float time, std::function<void()> onComplete);
    void ListenFor(Direction dir, float time, std::function<void()> onComplete);
    /// The emoticon in bubble `bubbleIndex` for `time` seconds, then `onActionComplete`.
    void ShowBubble(EmoticonItem item, float time, std::function<void()> onActionComplete, int bubbleIndex);
    /// Stops talking or listening and hides the bubble; a ShowBubble timer still runs to its end.
    void End(bool instant, std::function<void()> callback) override;
    DialogBubble* GetBubble() const { return bubble.get(); }

private:
    engine::Routine TalkRoutine(DialogItem item, Direction dir, float time, std::function<void()> onComplete);
    engine::Routine ListenRoutine(Direction dir, float time, std::function<void()> onComplete);
    engine::Routine BubbleRoutine(EmoticonItem item, float time, std::function<void()> onActionComplete, int index);
    void SetIdle(Direction dir);
    void StopTalk();

    engine::RoutineHandle talkRoutine_ = 0;
};
