/*
 * Puts an addition question between a tap and the action it guards. GuardWithParentalGate hangs a
 * lock on a button, whose tap passes that lock to Show; Show stores it, takes the world's touches
 * and makes a new question. The answer buttons lead through SubmitAnswer to Correct or Wrong, and
 * the close button to Close. All three hide the gate first and then run the lock's matching
 * callback. Touches return when a shown gate hides or is destroyed, and Update drives the growing
 * scale.
 */
#include "screens/windows/ParentalGate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/window/UIManager.h"
#include "platform/Log.h"
#include "screens/windows/WindowParts.h"

void ParentalGate::Awake() {
    // The first gate keeps the instance while it lives; a later one does not replace it.
    if (!Instance || Instance.get() == this) Instance = this;
}

void ParentalGate::OnDestroy() {
    if (Instance.get() == this) {
        // A gate destroyed while shown would otherwise leave the touches switched off.
        if (IsShown()) GiveTouchesBack();
        Instance.reset();
    }
}

void ParentalGate::Start() { Hide(); }

// The root stays active all the time; only the child that holds the visuals is switched, and its
// state is the shown state.
bool ParentalGate::IsShown() const { return childrenObj && childrenObj->activeSelf(); }

void ParentalGate::Show(ParentalGateButtonLock* lock) {
    if (!lock) {
        platform::Log::Error("ParentalGate: shown without a lock; nothing to guard");
        return;
    }
    lockObj = lock;
    // With the gate turned off the guarded action runs straight away. The lock has to be stored
    // before this, because Correct reads it.
    if (!parentalGateOn) {
        Correct();
        return;
    }
    // Over every window, also those built after it.
    transform()->SetAsLastSibling();
    // Speed is reset together with scale, so each showing grows from nothing and does not inherit
    // motion from the last one.
    scale = 0;
    velocity = 0;
    transform()->SetLocalScale({0, 0, 0});
    if (childrenObj) childrenObj->SetActive(true);
    // The house under the gate keeps still until a grown-up answers.
    if (TouchControls::Instance) TouchControls::Instance->EnableTouches(false);
    MakeQuestion();
}

void ParentalGate::MakeQuestion() {
    val1 = engine::Random::Range(min, max);
    val2 = engine::Random::Range(min, max);
    result = val1 + val2;
    if (questionObj)
        questionObj->SetText(questionText + " " + std::to_string(val1) + " + " + std::to_string(val2) + " = ?");
    answers.assign(1, result);
    // Only as many wrong sums as there are distinct sums besides the right one.
    const int distinct = 2 * (max - min) - 1;
    // With min 1 and max 9 the addends run from 1 to 8 and the sums from 2 to 16, so `distinct` is
    // 2 * 8 - 1 = 15 and four buttons get min(4, 15) = 4 answers. Without this cap the loop below
    // would never end once every possible sum was in the list.
    const int wanted = std::min<int>(static_cast<int>(answersObj.size()), distinct);
    while (static_cast<int>(answers.size()) < wanted) {
        const int sum = engine::Random::Range(min, max) + engine::Random::Range(min, max);
        // The list already starts with the right result, so this test keeps out repeated wrong
        // sums and also a second copy of the right one. A rejected draw is simply made again.
        if (std::find(answers.begin(), answers.end(), sum) == answers.end()) answers.push_back(sum);
    }
    // Sorting also moves the right answer away from the front: a result of 9 with draws 12, 5 and
    // 7 gives 5, 7, 9, 12, and the right one is third.
    std::sort(answers.begin(), answers.end());
    for (std::size_t i = 0; i < answersObj.size(); ++i) {
        engine::Button* button = answersObj[i].get();
        if (!button) continue;
        // Buttons without an answer are hidden. With min 1 and max 2 the only sum is 2, so one
        // button remains.
        button->gameObject()->SetActive(i < answers.size());
        if (i >= answers.size()) continue;
        if (auto* label = button->GetComponentInChildren<engine::Text>(true)) label->SetText(std::to_string(answers[i]));
    }
}

void ParentalGate::SubmitAnswer(engine::Button* button) {
    engine::Text* label = button ? button->GetComponentInChildren<engine::Text>(true) : nullptr;
    if (!label) {
        platform::Log::Error("ParentalGate: an answer without a text; taken as wrong");
        Wrong();
        return;
    }
    // The label's text is what counts, not the button's position, so the labels must hold just the
    // plain number that MakeQuestion writes.
    if (label->text() == std::to_string(result))
        Correct();
    else
        Wrong();
}

void ParentalGate::Correct() {
    engine::Ref<ParentalGateButtonLock> lock = lockObj;
    // Hiding comes before the callback. The callback may then show the gate again or open a window
    // that takes the touches, and nothing here undoes that afterwards. Wrong and Close keep the
    // same order.
    Hide();
    if (lock && lock->onCorrectAnswer) lock->onCorrectAnswer();
}

void ParentalGate::Wrong() {
    engine::Ref<ParentalGateButtonLock> lock = lockObj;
    Hide();
    if (lock && lock->onWrongAnswer) lock->onWrongAnswer();
}

void ParentalGate::Close() {
    engine::Ref<ParentalGateButtonLock> lock = lockObj;
    Hide();
    if (lock && lock->onClose) lock->onClose();
}

void ParentalGate::Hide() {
    // Read before the children are switched off. Start also calls Hide on a gate that was never
    // shown, and that must not turn on touches somebody else holds.
    const bool wasShown = IsShown();
    if (childrenObj) childrenObj->SetActive(false);
    if (wasShown) GiveTouchesBack();
}

void ParentalGate::GiveTouchesBack() {
    // A window left open under the gate keeps the touches off itself.
    const bool windowOpen = UIManager::Instance && UIManager::Instance->GetActiveWindow();
    if (TouchControls::Instance && !windowOpen) TouchControls::Instance->EnableTouches(true);
}

void ParentalGate::Update() {
    if (!IsShown()) return;
    // Critically damped approach to 1 on the unscaled clock: the gate grows also while the game is paused.
    const float dt = std::max(engine::Time::unscaledDeltaTime(), 1e-5f);
    // The lower bound avoids a division by zero. The default smoothTime of 0.1 gives omega 20;
    // with a dt of 0.02, x is 0.4.
    const float omega = 2.0f / std::max(smoothTime, 1e-4f);
    const float x = omega * dt;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = scale - 1.0f;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    scale = 1.0f + (change + temp) * exp;
    transform()->SetLocalScale({scale, scale, scale});
}

ParentalGateButtonLock* GuardWithParentalGate(engine::Button* button, std::function<void()> guarded) {
    if (!button) return nullptr;
    auto* lock = button->gameObject()->AddComponent<ParentalGateButtonLock>();
    lock->onCorrectAnswer = std::move(guarded);
    engine::Ref<ParentalGateButtonLock> ref(lock);
    button->onClick.AddListener(lock, [ref] {
        if (!ref) return;
        if (ParentalGate* gate = ParentalGate::Instance.get())
            gate->Show(ref.get());
        else
            // Nothing grown-up opens without a gate to ask.
            platform::Log::Error("ParentalGate: no gate in this scene; the guarded button does nothing");
    });
    return lock;
}

ParentalGate* BuildParentalGate(engine::Transform* canvas) {
    using namespace windowparts;
    if (!canvas) return nullptr;
    engine::GameObject* root = engine::GameObject::Create("ParentalGate", canvas);
    engine::RectTransform* rect = engine::RectTransform::Ensure(root);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    auto* gate = root->AddComponent<ParentalGate>();
    engine::GameObject* children = engine::GameObject::Create("Gate", root->transform());
    engine::RectTransform* childRect = engine::RectTransform::Ensure(children);
    childRect->SetAnchors({0, 0}, {1, 1});
    childRect->SetSizeDelta({0, 0});
    Backdrop(children->transform());
    engine::Image* panel = Picture("Panel", children->transform(), "ui/window_panel", {1100, 700}, {}, true);
    Label("Title", panel->transform(), "For grown-ups", 64, {900, 90}, {0, 250});
    gate->questionObj = Label("Question", panel->transform(), "", 80, {1000, 120}, {0, 110});
    engine::Ref<ParentalGate> ref(gate);
    constexpr int kAnswers = 4;
    for (int i = 0; i < kAnswers; ++i) {
        // Centres the row on the panel: the four buttons stand at -345, -115, 115 and 345, and
        // their width of 190 leaves gaps of 40.
        const float x = (static_cast<float>(i) - (kAnswers - 1) * 0.5f) * 230.0f;
        engine::Button* answer = MakeButton("Answer" + std::to_string(i), panel->transform(), "ui/answer_button",
                                            {190, 170}, {x, -110}, nullptr);
        // Left empty here; MakeQuestion fills this child text and SubmitAnswer reads it back.
        Label("Number", answer->transform(), "", 80, {190, 170});
        engine::Ref<engine::Button> buttonRef(answer);
        answer->onClick.AddListener(gate, [ref, buttonRef] {
            if (ref) ref->SubmitAnswer(buttonRef.get());
        });
        gate->answersObj.push_back(answer);
    }
    MakeButton("Close", panel->transform(), "ui/close_button", {120, 120}, {500, 300}, [ref] {
        if (ref) ref->Close();
    });
    gate->childrenObj = children;
    // Only the children are hidden, so IsShown is false until Show switches them on.
    children->SetActive(false);
    return gate;
}
