/*
 * Stores attachments in an ordered vector, with a map from (slot index, name) to the position in
 * that vector for lookups. Every change has to keep the two in step: replacing leaves positions
 * alone, appending adds one, and removing rebuilds the map.
 */
#include "engine/skeleton/Skin.h"

namespace engine {

Skin::Skin(std::string name) : name_(std::move(name)) {}

// The map can be copied as it is because it holds positions, not pointers into the source's
// vector.
Skin::Skin(std::string name, const Skin& source)
    : name_(std::move(name)), entries_(source.entries_), index_(source.index_) {}

void Skin::SetAttachment(int slotIndex, const std::string& name, std::shared_ptr<const Attachment> attachment) {
    auto key = std::make_pair(slotIndex, name);
    if (auto it = index_.find(key); it != index_.end()) {
        entries_[it->second].attachment = std::move(attachment);
        return;
    }
    // The size before the append is the new entry's position: with three entries stored, the
    // fourth is indexed as 3.
    index_.emplace(std::move(key), entries_.size());
    entries_.push_back(SkinEntry{slotIndex, name, std::move(attachment)});
}

std::shared_ptr<const Attachment> Skin::GetAttachment(int slotIndex, const std::string& name) const {
    auto it = index_.find(std::make_pair(slotIndex, name));
    return it == index_.end() ? nullptr : entries_[it->second].attachment;
}

bool Skin::HasAttachment(int slotIndex, const std::string& name) const {
    return index_.count(std::make_pair(slotIndex, name)) > 0;
}

bool Skin::RemoveAttachment(int slotIndex, const std::string& name) {
    auto it = index_.find(std::make_pair(slotIndex, name));
    if (it == index_.end()) return false;
    entries_.erase(entries_.begin() + static_cast<long>(it->second));
    // Erasing shifts later entries down, so removing position 1 of three leaves the map saying 2
    // for an entry now at 1.
    Reindex();
    return true;
}

void Skin::AddSkin(const Skin& other) {
    // Adding a skin to itself would change nothing.
    if (&other == this) return;
    for (const SkinEntry& entry : other.entries_) SetAttachment(entry.slotIndex, entry.name, entry.attachment);
}

std::vector<SkinEntry> Skin::GetAttachments(int slotIndex) const {
    std::vector<SkinEntry> found;
    for (const SkinEntry& entry : entries_)
        if (entry.slotIndex == slotIndex) found.push_back(entry);
    return found;
}

void Skin::Clear() {
    entries_.clear();
    index_.clear();
}

void Skin::Reindex() {
    index_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(std::make_pair(entries_[i].slotIndex, entries_[i].name), i);
}

}  // namespace engine
