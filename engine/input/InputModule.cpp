/*
 * Turns a provider's raw frame into the touches, pointer and key state that stay fixed until the
 * next poll. OnInput polls, filters the touches, derives the pointer from the filtered list and
 * then moves the key lists on by one frame. Filter decides finger by finger, remembering between
 * frames which ids are delivered, left out or waiting for a Canceled; SetMultiTouchEnabled edits
 * that same memory between polls.
 */
#include "engine/input/InputModule.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/Log.h"

namespace engine {
namespace {

bool IsEnding(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

bool Contains(const std::vector<KeyCode>& keys, KeyCode key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

InputModule::InputModule() : provider_(std::make_shared<NullInputProvider>()) {}

void InputModule::SetProvider(std::shared_ptr<IInputProvider> provider) {
    provider_ = provider ? std::move(provider) : std::make_shared<NullInputProvider>();
}

// Only marks fingers; Filter sends the Canceled in the next poll. With fingers 3 and 5 down,
// switching off keeps 3 as the sole finger and puts 5 in pendingCancel_. Switching on again does
// not bring back fingers already left out.
void InputModule::SetMultiTouchEnabled(bool enabled) {
    if (enabled == multiTouchEnabled_) return;
    multiTouchEnabled_ = enabled;
    if (enabled) {
        soleFinger_ = -1;
        return;
    }
    // The first finger keeps its gesture; the others are closed so listeners drop them.
    for (const Touch& touch : touches_) {
        // A finger that ended in the last poll has no gesture left to keep, so it must not become
        // the sole finger.
        if (IsEnding(touch.phase) || !delivered_.contains(touch.fingerId)) continue;
        if (soleFinger_ < 0)
            soleFinger_ = touch.fingerId;
        else
            pendingCancel_.insert(touch.fingerId);
    }
}

void InputModule::OnInput() {
    InputFrame frame;
    provider_->Poll(frame);
    // Must come before UpdatePointer, which reads touches_ and so ignores fingers that were left
    // out.
    touches_ = Filter(frame.touches);
    UpdatePointer(frame);
    // The old list has to move away before the new one arrives, as GetKeyDown and GetKeyUp compare
    // the two.
    keysHeldBefore_ = std::move(keysHeld_);
    keysHeld_ = std::move(frame.keysHeld);
    text_ = std::move(frame.text);
}

std::vector<Touch> InputModule::Filter(const std::vector<Touch>& raw) {
    std::vector<Touch> out;
    std::set<int> seen;
    for (const Touch& touch : raw) {
        int id = touch.fingerId;
        auto phase = static_cast<int>(touch.phase);
        if (phase < 0 || phase > static_cast<int>(TouchPhase::Canceled)) {
            platform::Log::Error(fmt::format("Input: finger {} came with unknown phase {}; the touch was ignored.", id,
                                             phase));
            continue;
        }
        if (!seen.insert(id).second) {
            platform::Log::Error(fmt::format("Input: finger {} was reported twice in one frame; only the first "
                                             "report was kept.",
                                             id));
            continue;
        }
        bool ending = IsEnding(touch.phase);
        // A finger that ends by itself in this frame keeps its own phase. Otherwise it is closed
        // once with Canceled and joins leftOut_, which swallows the rest of its gesture.
        if (pendingCancel_.erase(id)) {
            Touch closed = touch;
            if (!ending) {
                closed.phase = TouchPhase::Canceled;
                leftOut_.insert(id);
            }
            delivered_.erase(id);
            out.push_back(closed);
            continue;
        }
        if (leftOut_.contains(id)) {
            if (touch.phase != TouchPhase::Began) {
                if (ending) leftOut_.erase(id);
                continue;
            }
            leftOut_.erase(id);  // the provider lost its end; this is a new finger
        }
        if (!delivered_.contains(id)) {
            // With multi-touch off and finger 0 down, a Began of finger 1 is refused and
            // remembered. When 0 lifts, a Moved of 1 is still dropped, while a Began of finger 2
            // is admitted.
            bool admitted = touch.phase == TouchPhase::Began && (multiTouchEnabled_ || soleFinger_ < 0);
            if (!admitted) {
                if (!ending) leftOut_.insert(id);
                continue;
            }
            delivered_.insert(id);
            if (!multiTouchEnabled_) soleFinger_ = id;
        }
        // The state is freed but the touch still goes out, so listeners see the end. A finger
        // later in the same list can already take the sole place.
        if (ending) {
            delivered_.erase(id);
            if (id == soleFinger_) soleFinger_ = -1;
        }
        out.push_back(touch);
    }
    // Fingers the provider stopped reporting are gone.
    auto unseen = [&seen](int id) { return !seen.contains(id); };
    std::erase_if(leftOut_, unseen);
    std::erase_if(delivered_, unseen);
    std::erase_if(pendingCancel_, unseen);
    // A stale id here would keep new fingers out for as long as multi-touch is off.
    if (soleFinger_ >= 0 && unseen(soleFinger_)) soleFinger_ = -1;
    return out;
}

void InputModule::UpdatePointer(const InputFrame& frame) {
    bool mouseHeld = frame.mousePresent && frame.mouseButtonHeld;
    if (!touches_.empty()) {
        const Touch& first = touches_.front();
        pointerPressed_ = first.phase == TouchPhase::Began;
        pointerReleased_ = IsEnding(first.phase);
        pointerHeld_ = !pointerReleased_;
        pointerPosition_ = first.position;
    } else if (frame.mousePresent) {
        pointerPressed_ = mouseHeld && !mouseWasHeld_;
        pointerReleased_ = !mouseHeld && mouseWasHeld_;
        pointerHeld_ = mouseHeld;
        pointerPosition_ = frame.mousePosition;
    } else {
        // The position is left alone, so readers keep the last known one.
        pointerPressed_ = pointerHeld_ = pointerReleased_ = false;
    }
    // Recorded in touch frames too, so a button held through a touch does not count as newly
    // pressed once the touch is gone.
    mouseWasHeld_ = mouseHeld;
}

bool InputModule::GetKey(KeyCode key) const { return Contains(keysHeld_, key); }

bool InputModule::GetKeyDown(KeyCode key) const {
    return Contains(keysHeld_, key) && !Contains(keysHeldBefore_, key);
}

bool InputModule::GetKeyUp(KeyCode key) const {
    return !Contains(keysHeld_, key) && Contains(keysHeldBefore_, key);
}

}  // namespace engine
