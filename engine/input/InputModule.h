#pragma once
#include <memory>
#include <set>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/input/IInputProvider.h"

namespace engine {

/// Polls the input provider once per frame (input stage) and keeps the frame's touches, primary
/// pointer and keys for Input. Fingers are never delivered from the middle of a gesture: one the
/// module left out (multi-touch off, or a finger it never saw begin) stays out until it lifts.
class InputModule final : public EngineModule {
public:
    InputModule();

    /// nullptr selects the null provider.
    void SetProvider(std::shared_ptr<IInputProvider> provider);
    IInputProvider& provider() const { return *provider_; }

    /// See Input::SetMultiTouchEnabled.
    bool multiTouchEnabled() const { return multiTouchEnabled_; }
    void SetMultiTouchEnabled(bool enabled);

    /// This frame's delivered touches, in provider order.
    const std::vector<Touch>& touches() const { return touches_; }
    /// The primary pointer and keys of this frame, as Input describes them.
    bool primaryPointerPressed() const { return pointerPressed_; }
    bool primaryPointerHeld() const { return pointerHeld_; }
    bool primaryPointerReleased() const { return pointerReleased_; }
    Vec2 primaryPointerPosition() const { return pointerPosition_; }
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    const std::string& inputString() const { return text_; }

    /// Polls the provider; the engine calls it once per frame.
    void OnInput() override;

private:
    std::vector<Touch> Filter(const std::vector<Touch>& raw);
    void UpdatePointer(const InputFrame& frame);

    std::shared_ptr<IInputProvider> provider_;
    bool multiTouchEnabled_ = true;
    std::vector<Touch> touches_;
    int soleFinger_ = -1;            // the one finger delivered while multi-touch is off
    std::set<int> pendingCancel_;    // delivered fingers to close with one Canceled
    std::set<int> leftOut_;          // fingers not delivered until they lift
    std::set<int> delivered_;        // fingers delivered and not yet ended
    bool pointerPressed_ = false;
    bool pointerHeld_ = false;
    bool pointerReleased_ = false;
    Vec2 pointerPosition_;
    bool mouseWasHeld_ = false;
    std::vector<KeyCode> keysHeld_;
    std::vector<KeyCode> keysHeldBefore_;
    std::string text_;
};

}  // namespace engine
