#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

/// What a grown-ups' button really does; its tap shows the parental gate with this lock instead.
class ParentalGateButtonLock : public engine::Behaviour {
public:
    std::function<void()> onCorrectAnswer, onWrongAnswer, onClose;
};

/// The parental gate: a sum of two small numbers and a row of distinct, ascending answers. The
/// right answer runs the lock's guarded action, a wrong one its wrong-answer action, the close
/// button its close action; the gate hides after each. While shown it keeps the world's touches.
class ParentalGate : public engine::Behaviour {
public:
    static inline engine::Ref<ParentalGate> Instance;

    bool parentalGateOn = true;
    std::string questionText = "What is";
    engine::Ref<engine::Text> questionObj;
    engine::Ref<engine::GameObject> childrenObj;
    std::vector<engine::Ref<engine::Button>> answersObj;
    engine::Ref<ParentalGateButtonLock> lockObj;
    std::vector<int> answers;
    /// Addends are drawn from [min, max).
    int min = 1, max = 9;
    int val1 = 0, val2 = 0, result = 0;
    float scale = 0, velocity = 0, smoothTime = 0.1f;

    void Show(ParentalGateButtonLock* lock);
    void SubmitAnswer(engine::Button* button);
    void Close();
    void Hide();
    bool IsShown() const;
    /// The question as shown.
    std::string QuestionText() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void MakeQuestion();
    void Correct();
    void Wrong();
    void GiveTouchesBack();
};

/// The gate under `canvas`, drawn over every window, hidden until a guarded button asks for it.
ParentalGate* BuildParentalGate(engine::Transform* canvas);
/// Puts a lock on `button` whose right answer runs `guarded`: a tap shows the gate instead.
ParentalGateButtonLock* GuardWithParentalGate(engine::Button* button, std::function<void()> guarded);
