/*
 * Poses a bone hierarchy and decides which attachment each slot shows. Local bone values become
 * skeleton-space matrices in one pass from parents to children, so a changed local pose has no
 * effect on world values until UpdateWorldTransform runs. Attachment names resolve through the
 * worn skin and then the default skin. Each slot keeps two pairs of name and attachment, its own
 * and the shown one, so a temporary attachment can be dropped without losing the slot's own.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>

#include "platform/Log.h"

namespace engine {

// ---- Bone ----

void Bone::SetToSetupPose() {
    x = data_->x;
    y = data_->y;
    rotation = data_->rotation;
    scaleX = data_->scaleX;
    scaleY = data_->scaleY;
}

void Bone::UpdateWorldTransform() {
    float radians = rotation * Mathf::Deg2Rad;
    float cos = std::cos(radians), sin = std::sin(radians);
    // The columns (la, lc) and (lb, ld) are the bone's scaled x and y axes. With rotation 90 and
    // scaleX 2, (la, lc) is about (0, 2): the x axis points up with length 2.
    float la = cos * scaleX, lb = -sin * scaleY, lc = sin * scaleX, ld = cos * scaleY;
    if (!parent_) {
        a_ = la, b_ = lb, c_ = lc, d_ = ld;
        worldX_ = x, worldY_ = y;
        return;
    }
    const Bone& p = *parent_;
    // The parent's matrix carries the local offset. Under a parent at (10, 0) turned 90 degrees, a
    // child with x = 5 lands at about (10, 5).
    worldX_ = p.a_ * x + p.b_ * y + p.worldX_;
    worldY_ = p.c_ * x + p.d_ * y + p.worldY_;
    a_ = p.a_ * la + p.b_ * lc;
    b_ = p.a_ * lb + p.b_ * ld;
    c_ = p.c_ * la + p.d_ * lc;
    d_ = p.c_ * lb + p.d_ * ld;
}

float Bone::worldRotation() const { return std::atan2(c_, a_) * Mathf::Rad2Deg; }

float Bone::worldScaleX() const { return std::sqrt(a_ * a_ + c_ * c_); }

float Bone::worldScaleY() const { return std::sqrt(b_ * b_ + d_ * d_); }

Vec2 Bone::LocalToWorld(Vec2 local) const {
    return {a_ * local.x + b_ * local.y + worldX_, c_ * local.x + d_ * local.y + worldY_};
}

Vec2 Bone::WorldToLocal(Vec2 world) const {
    float determinant = a_ * d_ - b_ * c_;
    // The matrix has no inverse when an axis has collapsed, so this returns before the divisions
    // below.
    if (std::fabs(determinant) < 1e-12f) return {};
    float dx = world.x - worldX_, dy = world.y - worldY_;
    return {(d_ * dx - b_ * dy) / determinant, (a_ * dy - c_ * dx) / determinant};
}

// ---- Skeleton ----

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // Bones point at their parents and slots at their bones inside this vector, so it must not
    // reallocate while it fills. Parents come first in the data, so the parent's address is
    // already valid here.
    bones_.reserve(data_->bones().size());
    for (const BoneData& bone : data_->bones())
        bones_.emplace_back(bone, bone.parent >= 0 ? &bones_[static_cast<size_t>(bone.parent)] : nullptr);
    slots_.reserve(data_->slots().size());
    for (const SlotData& slot : data_->slots()) slots_.emplace_back(slot, bones_[static_cast<size_t>(slot.bone)]);
    SetToSetupPose();
}

Bone* Skeleton::FindBone(std::string_view name) {
    int index = data_->FindBoneIndex(name);
    return index < 0 ? nullptr : &bones_[static_cast<size_t>(index)];
}

const Bone* Skeleton::FindBone(std::string_view name) const {
    int index = data_->FindBoneIndex(name);
    return index < 0 ? nullptr : &bones_[static_cast<size_t>(index)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    int index = data_->FindSlotIndex(name);
    return index < 0 ? nullptr : &slots_[static_cast<size_t>(index)];
}

bool Skeleton::SetSkin(const std::string& name) {
    auto skin = data_->FindSkin(name);
    if (!skin) {
        platform::Log::Error("Skeleton " + data_->name() + ": there is no skin named \"" + name + "\"; the skin stays " +
                             (skin_ ? "\"" + skin_->name() + "\"" : "unset"));
        return false;
    }
    SetSkin(std::move(skin));
    return true;
}

void Skeleton::SetSkin(std::shared_ptr<const Skin> skin) {
    bool hadSkin = skin_ != nullptr;
    skin_ = std::move(skin);
    for (Slot& slot : slots_) {
        // After a previous skin the slot's own name is kept, even if the new skin cannot resolve
        // it, so a later skin can bring that attachment back.
        const std::string& name = hadSkin ? slot.ownName_ : slot.data().attachmentName;
        SetOwn(slot, name);
        ShowOwn(slot);
    }
}

std::shared_ptr<const Attachment> Skeleton::GetAttachment(int slotIndex, const std::string& name) const {
    if (name.empty()) return nullptr;
    if (skin_ && skin_->HasAttachment(slotIndex, name)) return skin_->GetAttachment(slotIndex, name);
    if (const auto& fallback = data_->defaultSkin(); fallback && fallback != skin_)
        return fallback->GetAttachment(slotIndex, name);
    return nullptr;
}

bool Skeleton::SetAttachment(const std::string& slotName, const std::string& attachmentName) {
    Slot* slot = FindSlot(slotName);
    if (!slot) {
        platform::Log::Error("Skeleton " + data_->name() + ": there is no slot named \"" + slotName + "\"");
        return false;
    }
    // Both checks come before any change, so a failed call leaves the slot as it was.
    if (!attachmentName.empty() && !GetAttachment(slot->data().index, attachmentName)) {
        platform::Log::Error("Skeleton " + data_->name() + ": slot \"" + slotName + "\" has no attachment \"" +
                             attachmentName + "\" in the worn or default skin");
        return false;
    }
    SetOwn(*slot, attachmentName);
    ShowOwn(*slot);
    return true;
}

void Skeleton::SetToSetupPose() {
    SetSlotsToSetupPose();
    SetBonesToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& bone : bones_) bone.SetToSetupPose();
    UpdateWorldTransform();
}

void Skeleton::SetSlotsToSetupPose() {
    for (Slot& slot : slots_) {
        SetOwn(slot, slot.data().attachmentName);
        ShowOwn(slot);
    }
}

void Skeleton::UpdateWorldTransform() {
    // Relies on parents preceding children in the vector; otherwise a child would read its
    // parent's old matrix.
    for (Bone& bone : bones_) bone.UpdateWorldTransform();
}

void Skeleton::SetOwn(Slot& slot, const std::string& name) {
    slot.ownName_ = name;
    slot.own_ = GetAttachment(slot.data().index, name);
}

void Skeleton::ShowOwn(Slot& slot) {
    slot.shown_ = slot.own_;
    slot.shownName_ = slot.ownName_;
}

void Skeleton::ShowAttachment(Slot& slot, const std::string& name) {
    // Leaves the own pair alone, so ShowOwn can restore it.
    slot.shownName_ = name;
    slot.shown_ = GetAttachment(slot.data().index, name);
}

}  // namespace engine
