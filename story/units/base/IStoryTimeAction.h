#pragma once
#include <functional>

/// A story action component: begins its action and reports completion and progress.
class IStoryTimeAction {
public:
    virtual ~IStoryTimeAction() = default;
    virtual void Begin(std::function<void()> onComplete, std::function<void(float)> onProgress) = 0;
};
