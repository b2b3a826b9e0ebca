#pragma once
#include "story/units/base/BaseProgressUnit.h"
#include "story/units/base/StoryTimeServices.h"
#include "story/units/base/StoryValueTypes.h"

/// The shared body of the position, rotation and scale animations: "Object", "Time",
/// "Start <What>", "Target <What>" and "Curve", animated by the services over "Time" seconds.
class ChangeTransformStoryTimeUnit : public BaseProgressUnit {
public:
    engine::ValueInput* ObjectInput = nullptr;
    engine::ValueInput* TimeInput = nullptr;
    engine::ValueInput* StartInput = nullptr;
    engine::ValueInput* TargetInput = nullptr;
    engine::ValueInput* CurveInput = nullptr;
    /// The default of every curve port of these classes: 3t² - 2t³ from (0, 0) to (1, 1).
    static inline const engine::AnimationCurve defaultAnimationCurve = StoryValueTypes::DefaultCurve();

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;

protected:
    /// "Position", "Rotation" or "Scale": the word in the start and target port keys.
    virtual const char* AnimatedValue() const = 0;
    virtual void Animate(StoryTimeServices& services, engine::Transform* transform, engine::Vec3 start,
                         engine::Vec3 target, const engine::AnimationCurve& curve, float time,
                         StoryTimeServices::Callback complete, StoryTimeServices::Progress progress) = 0;
};
