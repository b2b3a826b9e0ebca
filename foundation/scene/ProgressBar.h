#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

/// A progress bar: a horizontally filled image and a percentage label on the same object, with
/// change and done notifications. Done is reported exactly once, on the frame after the value
/// reached 1; the subscribers of both events are then dropped.
class ProgressBar : public engine::Behaviour {
public:
    using ValueChange = std::function<void(float value)>;
    using ProgressDone = std::function<void()>;

    /// The fill image (its fill amount is the value) and the label, found on the same object.
    engine::Ref<engine::Image> m_fillImage;
    engine::Ref<engine::Text> m_fillText;
    /// 0 = empty, 1 = full.
    float m_value = 0;
    bool m_isDone = false;
    /// Raised every frame until done, with the whole percent (value × 100 cut toward zero).
    engine::Event<float> OnChangeEvent;
    /// Raised once when done.
    engine::Event<> OnDoneEvent;

    float Value() const { return m_value; }
    void SetValue(float value) { m_value = value; }
    /// Subscribes to the change and done events; the tokens remove the subscriptions.
    engine::Event<float>::Token OnChange(ValueChange method) { return OnChangeEvent.Add(std::move(method)); }
    engine::Event<>::Token OnDone(ProgressDone method) { return OnDoneEvent.Add(std::move(method)); }

    void Awake() override;
    /// One step of the bar: done notification, or the change event, fill and label.
    void Update() override;

private:
    void FindParts();
};
