/*
 * Ties a skeleton and its animation state to a scene object. Initialize builds both from the same
 * data, and Advance then updates the state, applies it to the skeleton and lets the module
 * override bones, in that order. The conversion methods go through the object's transform and
 * unitsPerSkeletonUnit, and the bone and bounds queries read the pose as it stands when they are
 * called.
 */
#include "engine/skeleton/SkeletonComponent.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/skeleton/SkeletonModule.h"
#include "platform/Log.h"

namespace engine {

SkeletonComponent::SkeletonComponent(std::shared_ptr<const SkeletonData> data) : skeletonData(std::move(data)) {}

void SkeletonComponent::Awake() {
    Engine::Current().Module<SkeletonModule>().Register(this);
    if (skeletonData) Initialize(false);
}

void SkeletonComponent::Initialize(bool overwrite) {
    if (skeleton_ && !overwrite) return;
    if (!skeletonData) {
        platform::Log::Error("Skeleton on \"" + name() + "\" has no skeleton data; give it data before Initialize");
        return;
    }
    skeleton_ = std::make_shared<Skeleton>(skeletonData);
    state_ = std::make_shared<AnimationState>(skeletonData);
    // "default" needs no skin set, because GetAttachment falls back to the default skin anyway. An
    // unknown name is logged and the skeleton stays without a skin.
    if (!initialSkinName.empty() && initialSkinName != "default") skeleton_->SetSkin(initialSkinName);
    skeleton_->SetSlotsToSetupPose();
    if (!animationName_.empty()) state_->SetAnimation(0, animationName_, loop);
    // Poses the skeleton at once, so it can be queried before the first Advance.
    state_->Apply(*skeleton_);
}

std::string SkeletonComponent::AnimationName() const {
    if (!state_) return animationName_;
    auto current = state_->GetCurrent(0);
    return current ? current->animationName() : std::string();
}

void SkeletonComponent::SetAnimationName(const std::string& name) {
    // Stored even when a state exists, so that Initialize(true) starts the rebuilt state with this
    // animation.
    animationName_ = name;
    if (!state_) return;
    auto current = state_->GetCurrent(0);
    if (name.empty()) {
        state_->ClearTrack(0);
    } else if (!current || current->animationName() != name || current->loop != loop) {
        state_->SetAnimation(0, name, loop);
    }
}

void SkeletonComponent::Advance(float deltaTime) {
    // Covers data that was assigned after Awake.
    if (!skeleton_ && skeletonData) Initialize(false);
    if (!skeleton_) return;
    // Listeners run inside Update and may rebuild or destroy this component: hold what we use.
    Ref<SkeletonComponent> self(this);
    auto skeleton = skeleton_;
    auto state = state_;
    state->Update(deltaTime * timeScale);
    // `self` is tested first because skeleton_ may only be read while the component exists. A
    // changed skeleton_ means a listener rebuilt it, and the old pair is no longer worth posing.
    if (!self || skeleton_ != skeleton) return;
    state->Apply(*skeleton);
    if (auto* module = Engine::Current().FindModule<SkeletonModule>()) module->ApplyOverrides(*this);
}

Vec3 SkeletonComponent::SkeletonToWorld(Vec2 point) const {
    float scale = unitsPerSkeletonUnit();
    // At 100 units per skeleton unit, the point (2, 3) becomes (200, 300, 0) in the object's local
    // space.
    return transform()->TransformPoint(Vec3(point.x * scale, point.y * scale, 0));
}

Vec2 SkeletonComponent::WorldToSkeleton(Vec3 point) const {
    float scale = unitsPerSkeletonUnit();
    Vec3 local = transform()->InverseTransformPoint(point);
    return {local.x / scale, local.y / scale};
}

std::optional<Vec3> SkeletonComponent::BoneWorldPosition(const std::string& boneName) const {
    const Bone* bone = skeleton_ ? skeleton_->FindBone(boneName) : nullptr;
    if (!bone) {
        platform::Log::Error("Skeleton on \"" + name() + "\" has no bone \"" + boneName + "\"" +
                             (skeleton_ ? "" : " (it has no skeleton data yet)"));
        return std::nullopt;
    }
    return SkeletonToWorld(bone->worldPosition());
}

std::optional<Bounds> SkeletonComponent::DrawnBounds() const {
    if (!skeleton_) return std::nullopt;
    std::optional<Bounds> drawn;
    for (const Slot& slot : skeleton_->slots()) {
        const Attachment* attachment = slot.attachment();
        if (!attachment || !attachment->area) continue;
        const Attachment::Area& area = *attachment->area;
        const float rad = attachment->rotation * Mathf::Deg2Rad, cs = std::cos(rad), sn = std::sin(rad);
        for (int corner = 0; corner < 4; ++corner) {
            // Bit 0 of `corner` picks the right side and bit 1 the top. For an area at (-1, -1)
            // sized 2 by 2, corner 3 is (1, 1). All four are needed because rotation can make any
            // of them the outermost.
            const Vec2 p{area.x + (corner & 1 ? area.width : 0), area.y + (corner & 2 ? area.height : 0)};
            const Vec2 inBone{attachment->x + p.x * cs - p.y * sn, attachment->y + p.x * sn + p.y * cs};
            const Vec3 world = SkeletonToWorld(slot.bone().LocalToWorld(inBone));
            if (drawn)
                drawn->Encapsulate(world);
            else
                drawn = Bounds(world, Vec3::zero());
        }
    }
    return drawn;
}

}  // namespace engine
