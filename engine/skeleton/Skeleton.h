#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

/// A bone of a skeleton instance: its local pose and the world transform computed from it.
/// World here means skeleton space; the skeleton's component maps that to the scene.
class Bone {
public:
    /// Made by Skeleton, in its setup pose.
    Bone(const BoneData& data, Bone* parent) : data_(&data), parent_(parent) { SetToSetupPose(); }

    /// The bone's setup data.
    const BoneData& data() const { return *data_; }
    /// The bone's name.
    const std::string& name() const { return data_->name; }
    /// The parent bone, or nullptr for the root.
    Bone* parent() const { return parent_; }

    /// Local pose relative to the parent: skeleton units, degrees, factors.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;

    /// Local pose back to the setup values.
    void SetToSetupPose();
    /// Recomputes the world transform from the parent's (which must be up to date).
    void UpdateWorldTransform();

    /// Position in skeleton space.
    Vec2 worldPosition() const { return {worldX_, worldY_}; }
    /// X of worldPosition().
    float worldX() const { return worldX_; }
    /// Y of worldPosition().
    float worldY() const { return worldY_; }
    /// Direction of the bone's x axis in skeleton space, degrees counter-clockwise.
    float worldRotation() const;
    /// Length of the bone's x axis in skeleton space.
    float worldScaleX() const;
    /// Length of the bone's y axis in skeleton space.
    float worldScaleY() const;
    /// A point in this bone's space to skeleton space.
    Vec2 LocalToWorld(Vec2 local) const;
    /// A skeleton-space point to this bone's space (the origin when the bone is collapsed to zero scale).
    Vec2 WorldToLocal(Vec2 world) const;

private:
    const BoneData* data_;
    Bone* parent_;
    float a_ = 1, b_ = 0, c_ = 0, d_ = 1, worldX_ = 0, worldY_ = 0;
};

/// A slot of a skeleton instance. It has its own attachment (set by skins, setup pose and code)
/// and shows the animation's attachment key instead while an applied animation keys it.
class Slot {
public:
    /// Made by Skeleton.
    Slot(const SlotData& data, Bone& bone) : data_(&data), bone_(&bone) {}

    /// The slot's setup data.
    const SlotData& data() const { return *data_; }
    /// The slot's name.
    const std::string& name() const { return data_->name; }
    /// The bone the slot sits on.
    Bone& bone() const { return *bone_; }
    /// The attachment shown now, or nullptr.
    const Attachment* attachment() const { return shown_.get(); }
    /// Name of the attachment shown now; empty for none.
    const std::string& attachmentName() const { return shownName_; }

private:
    friend class Skeleton;
    const SlotData* data_;
    Bone* bone_;
    std::shared_ptr<const Attachment> own_, shown_;
    std::string ownName_, shownName_;
};

/// A posable instance of a skeleton data: bones, slots and the skin it wears.
class Skeleton {
public:
    /// Makes the skeleton in its setup pose, wearing no skin (the default skin still resolves).
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    /// The shared data.
    const SkeletonData& data() const { return *data_; }
    /// The shared data as a handle, for making a matching animation state.
    const std::shared_ptr<const SkeletonData>& dataHandle() const { return data_; }

    /// Bones in data order (parents first).
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    /// Slots in draw order.
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    /// The bone named `name`, or nullptr.
    Bone* FindBone(std::string_view name);
    const Bone* FindBone(std::string_view name) const;
    /// The slot named `name`, or nullptr.
    Slot* FindSlot(std::string_view name);
    /// Index of the slot named `name`, or -1.
    int FindSlotIndex(std::string_view name) const { return data_->FindSlotIndex(name); }

    /// The skin worn, or null.
    const std::shared_ptr<const Skin>& skin() const { return skin_; }
    /// Wears the data's skin named `name`; an unknown name is logged and changes nothing.
    bool SetSkin(const std::string& name);
    /// Wears `skin` (null: none). Slots that show an attachment take the new skin's attachment of the
    /// same name; without a previous skin every slot takes its setup attachment from the new skin.
    void SetSkin(std::shared_ptr<const Skin> skin);
    /// The attachment named `name` for a slot: from the worn skin, else the default skin, else null.
    std::shared_ptr<const Attachment> GetAttachment(int slotIndex, const std::string& name) const;
    /// Gives a slot its own attachment by name ("" clears it). An unknown slot or attachment is
    /// logged and changes nothing.
    bool SetAttachment(const std::string& slotName, const std::string& attachmentName);

    /// Bones and slots to the setup pose, world transforms refreshed.
    void SetToSetupPose();
    /// Bones to their setup pose (world transforms refreshed).
    void SetBonesToSetupPose();
    /// Every slot back to its setup attachment, resolved through the worn skin.
    void SetSlotsToSetupPose();
    /// Recomputes every bone's world transform from the local poses.
    void UpdateWorldTransform();

private:
    friend class AnimationState;
    void ShowAttachment(Slot& slot, const std::string& name);
    static void ShowOwn(Slot& slot);
    void SetOwn(Slot& slot, const std::string& name);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::shared_ptr<const Skin> skin_;
};

}  // namespace engine
