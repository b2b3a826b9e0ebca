#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "creatures/animation/AttachmentData.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonComponent.h"
#include "engine/skeleton/Skin.h"
#include "platform/Log.h"

/// Composes what a skeleton wears: whole skins (a stage skin, a basket) plus attachment
/// overrides (food, story props, egg cracks), rebuilt from scratch at every change.
/// T is the world or the UI skeleton component.
template <class T>
class SkinController {
public:
    /// Starts from the skin the skeleton wears (or the data's default skin); the skeleton is not changed.
    explicit SkinController(T* skeleton) : skeletonAnimation(skeleton), currentActiveSkin(std::make_shared<engine::Skin>("")) {
        engine::Skeleton* s = skeleton ? skeleton->skeleton() : nullptr;
        if (!s) return;
        if (s->skin())
            currentActiveSkinName.push_back(s->skin()->name());
        else if (s->data().defaultSkin())
            currentActiveSkinName.push_back(s->data().defaultSkin()->name());
    }

    /// Adds a whole skin on top of what is worn; nothing when it is worn already or unknown.
    void AddActiveSkin(const std::string& skin) { Combine(skin, false); }

    /// Replaces every whole skin by this one. Kept on purpose: a skin that is one of several
    /// active skins is "already worn", so the swap does nothing.
    void SwapActiveSkin(const std::string& skin) { Combine(skin, true); }

    void ActivateSlotSkin(const AttachmentData& data) {
        if (std::find(activeAttachments.begin(), activeAttachments.end(), data) != activeAttachments.end()) {
            platform::Log::Info("attachment already active!");
            return;
        }
        activeAttachments.push_back(data);
        LoadAttachments();
    }

    void DeactivateSlotSkin(const AttachmentData& data) {
        auto found = std::find(activeAttachments.begin(), activeAttachments.end(), data);
        if (found == activeAttachments.end()) return;
        activeAttachments.erase(found);
        LoadAttachments();
    }

    void DeactivateAllSlotSkins() {
        activeAttachments.clear();
        LoadAttachments();
    }

    /// Rebuilds the combined skin from the skin names and the overrides, and wears it.
    void LoadAttachments() {
        engine::Skeleton* skeleton = Skeleton();
        if (!skeleton) return;
        const engine::SkeletonData& data = skeleton->data();
        auto newSkin = std::make_shared<engine::Skin>("newSkin");
        for (const std::string& name : currentActiveSkinName)
            if (auto skin = data.FindSkin(name)) newSkin->AddSkin(*skin);
        for (const AttachmentData& d : activeAttachments) {
            auto source = data.FindSkin(d.skin);
            if (!source) {
                platform::Log::Error("SkinController: the attachment " + d.ToString() + " names the skin \"" + d.skin +
                                     "\", which the skeleton \"" + data.name() + "\" lacks; it is not worn");
                continue;
            }
            engine::Skin loadSkin("loadSkin", *source);
            if (!d.slotName.empty() && !d.attachmentName.empty() && loadSkin.size() > 0) {
                // Kept on purpose: the override always lands in the slot of the skin's first entry.
                const engine::SkinEntry first = loadSkin.GetAttachments().front();
                std::shared_ptr<const engine::Attachment> found;
                bool matched = false;
                for (const engine::SkinEntry& entry : loadSkin.GetAttachments())
                    if (entry.name == d.attachmentName) {
                        found = entry.attachment;
                        matched = true;
                    }
                if (!matched) {
                    platform::Log::Error("SkinController: the skin \"" + d.skin + "\" has no attachment \"" +
                                         d.attachmentName + "\"; it is not worn");
                    continue;
                }
                loadSkin.RemoveAttachment(first.slotIndex, first.name);
                loadSkin.SetAttachment(first.slotIndex, first.name, found);
            }
            newSkin->AddSkin(loadSkin);
        }
        currentActiveSkin = newSkin;
        Wear(newSkin);
    }

    engine::Ref<T> skeletonAnimation;
    std::vector<std::string> currentActiveSkinName;
    std::shared_ptr<engine::Skin> currentActiveSkin;
    std::vector<AttachmentData> activeAttachments;

private:
    engine::Skeleton* Skeleton() const { return skeletonAnimation ? skeletonAnimation->skeleton() : nullptr; }

    void Combine(const std::string& name, bool swap) {
        if (std::find(currentActiveSkinName.begin(), currentActiveSkinName.end(), name) != currentActiveSkinName.end())
            return;
        platform::Log::Info("Loading " + name + " skin");
        engine::Skeleton* skeleton = Skeleton();
        if (!skeleton) return;
        auto found = skeleton->data().FindSkin(name);
        if (!found) return;
        auto combined = std::make_shared<engine::Skin>(name);
        if (!swap && skeleton->skin()) combined->AddSkin(*skeleton->skin());
        combined->AddSkin(*found);
        if (swap) currentActiveSkinName.clear();
        currentActiveSkinName.push_back(name);
        if (!activeAttachments.empty()) {
            LoadAttachments();
            return;
        }
        currentActiveSkin = combined;
        Wear(combined);
    }

    void Wear(const std::shared_ptr<engine::Skin>& skin) {
        engine::Skeleton* skeleton = Skeleton();
        skeleton->SetSkin(std::shared_ptr<const engine::Skin>(skin));
        skeleton->SetToSetupPose();
        if (engine::AnimationState* state = skeletonAnimation->state()) state->Apply(*skeleton);
    }
};
