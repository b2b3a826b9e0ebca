#include "engine/animation/AnimationModule.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"

namespace engine {

// Entries may be added while the list is walked (an event enables another animator), so walk by
// index over copies and compact afterwards.
template <class T>
void AnimationModule::AdvanceAll(std::vector<Ref<T>>& list, float deltaTime) {
    for (size_t i = 0; i < list.size(); ++i) {
        Ref<T> ref = list[i];
        T* component = ref.get();
        if (!component) continue;
        if (!component->isActiveAndEnabled()) {
            component->registered_ = false;
            list[i].reset();
            continue;
        }
        component->Advance(deltaTime);
    }
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

void AnimationModule::Add(Animator* animator) {
    if (!animator || animator->registered_) return;
    animator->registered_ = true;
    animators_.emplace_back(animator);
}

void AnimationModule::Add(Animation* animation) {
    if (!animation || animation->registered_) return;
    animation->registered_ = true;
    animations_.emplace_back(animation);
}

void AnimationModule::OnAnimate(float deltaTime, float) {
    AdvanceAll(animators_, deltaTime);
    AdvanceAll(animations_, deltaTime);
}

}  // namespace engine
