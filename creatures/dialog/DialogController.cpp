/*
 * Runs a creature's turn in a dialog as a timed routine: set the animations, show the bubble when
 * talking, wait, then clean up and call back. Talking and listening share one routine handle, so
 * starting either stops the other. Thought bubbles run in routines of their own, outside that
 * handle, but on the same bubble object.
 */
#include "creatures/dialog/DialogController.h"

#include "creatures/dialog/DialogBubble.h"

void DialogController::Init() {
    BaseAnimationController::Init();
    // Faces and idles go to separate tracks, so a talking face can be reset later without touching
    // the body pose.
    const int face = static_cast<int>(AnimationTrack::TrackFace);
    const int body = static_cast<int>(AnimationTrack::TrackBody);
    AddRefs(faceTalkNeutrals, faceTalkNeutralRefs, face);
    AddRefs(faceTalkPositives, faceTalkPositiveRefs, face);
    AddRefs(faceTalkNegatives, faceTalkNegativeRefs, face);
    AddRefs(bodyIdleRights, bodyIdleRightRefs, body);
    AddRefs(bodyIdleLefts, bodyIdleLeftRefs, body);
}

void DialogController::ParticipateInDialog(const DialogItem& item, Direction dir, float time,
                                           std::function<void()> onComplete) {
    if (item.state == DialogState::Talk)
        TalkFor(item, dir, time, std::move(onComplete));
    else
        ListenFor(dir, time, std::move(onComplete));
}

void DialogController::StopTalk() {
    // A handle of 0 means that nothing runs. Both routines set it back to 0 when they finish, so
    // only an unfinished one is stopped here.
    if (talkRoutine_) StopRoutine(talkRoutine_);
    talkRoutine_ = 0;
}

void DialogController::TalkFor(const DialogItem& item, Direction dir, float time, std::function<void()> onComplete) {
    StopTalk();
    // Set before the routine starts, because the routine itself clears it at its end.
    IsPlaying = true;
    talkRoutine_ = StartRoutine(TalkRoutine(item, dir, time, std::move(onComplete)));
}

void DialogController::ListenFor(Direction dir, float time, std::function<void()> onComplete) {
    StopTalk();
    IsPlaying = true;
    talkRoutine_ = StartRoutine(ListenRoutine(dir, time, std::move(onComplete)));
}

void DialogController::SetIdle(Direction dir) {
    if (controller) controller->SetAnimation((dir == Direction::Left ? bodyIdleLefts : bodyIdleRights).Anim(-1), true);
}

// The item is taken by value because the routine outlives the call that started it, and the
// caller's item may be gone after the wait.
engine::Routine DialogController::TalkRoutine(DialogItem item, Direction dir, float time, std::function<void()> onComplete) {
    WeightedAnimList* face = nullptr;
    switch (item.emotion) {
        case Emotion::Negative: face = &faceTalkNegatives; break;
        case Emotion::Positive: face = &faceTalkPositives; break;
        case Emotion::Neutral: face = &faceTalkNeutrals; break;
        // No face is chosen, so the face track is left as it is; the body idle and the bubble
        // still play.
        case Emotion::Empty: break;
    }
    if (face && controller) controller->SetAnimation(face->Anim(-1), true);
    SetIdle(dir);
    if (bubble) bubble->Show(item.emoticon.Sprite(), 0);
    co_await engine::WaitSeconds{time};
    if (controller) controller->ResetTrack(static_cast<int>(AnimationTrack::TrackFace));
    // The flag and the handle are cleared before onComplete runs. A callback that starts the next
    // talk sets both again, and clearing them afterwards would lose the new routine's handle.
    IsPlaying = false;
    talkRoutine_ = 0;
    if (bubble) bubble->Hide();
    if (onComplete) onComplete();
}

engine::Routine DialogController::ListenRoutine(Direction dir, float time, std::function<void()> onComplete) {
    SetIdle(dir);
    co_await engine::WaitSeconds{time};
    // Listening sets no face of its own, but a talk it cut short never reached its own reset, so
    // the face track is cleared here.
    if (controller) controller->ResetTrack(static_cast<int>(AnimationTrack::TrackFace));
    IsPlaying = false;
    talkRoutine_ = 0;
    if (onComplete) onComplete();
}

void DialogController::ShowBubble(EmoticonItem item, float time, std::function<void()> onActionComplete, int bubbleIndex) {
    IsBubbleShowing = true;
    StartRoutine(BubbleRoutine(std::move(item), time, std::move(onActionComplete), bubbleIndex));
}

engine::Routine DialogController::BubbleRoutine(EmoticonItem item, float time, std::function<void()> onActionComplete,
                                                int index) {
    if (bubble) bubble->Show(item.Sprite(), index);
    co_await engine::WaitSeconds{time};
    if (bubble) bubble->Hide();
    // Cleared before the callback, so that a callback which shows another bubble leaves the flag
    // true.
    IsBubbleShowing = false;
    if (onActionComplete) onActionComplete();
}

// The first argument makes no difference: the callback runs at once, within this call, and the
// onComplete of a stopped talk is not called.
void DialogController::End(bool, std::function<void()> callback) {
    StopTalk();
    IsPlaying = false;
    if (bubble) bubble->Hide();
    if (callback) callback();
}
