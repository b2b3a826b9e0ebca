/*
 * Shows a value from 0 to 1 as a fill and a percentage on its own object, and reports changes and
 * completion to its listeners.
 */
#include "foundation/scene/ProgressBar.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void ProgressBar::Awake() {
    FindParts();
    m_value = 0;
    m_isDone = false;
}

void ProgressBar::FindParts() {
    if (!m_fillImage) m_fillImage = GetComponent<engine::Image>();
    if (!m_fillText) m_fillText = GetComponent<engine::Text>();
}

void ProgressBar::Update() {
    // Reached one update after the value hits 1, when the full bar is already set. Clearing the
    // events keeps these listeners from being called again.
    if (m_isDone) {
        OnDoneEvent.Invoke();
        OnDoneEvent.Clear();
        OnChangeEvent.Clear();
        return;
    }
    // Also run by its owner before this object has woken.
    FindParts();
    // The cast cuts off the fraction, so 0.456 is shown as "45%".
    int percent = static_cast<int>(m_value * 100);
    OnChangeEvent.Invoke(static_cast<float>(percent));
    if (m_fillImage) m_fillImage->SetFillAmount(m_value);
    if (m_fillText) m_fillText->SetText(m_value > 1 ? " Done!" : std::to_string(percent) + "%");
    m_isDone = m_value >= 1;
}
