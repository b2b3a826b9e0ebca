#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// A picture a slot can show: a sprite placed relative to the slot's bone. Immutable once made,
/// so skins share attachments instead of copying them.
struct Attachment {
    /// Name of the attachment inside its skin ("eyes", "hat_cap").
    std::string name;
    /// Sprite resource the renderer draws; the name when the file gives none.
    std::string path;
    /// Offset from the bone in skeleton units and degrees.
    float x = 0, y = 0, rotation = 0;
    /// What the picture covers, in skeleton units about the attachment's placement point (before its
    /// rotation): lower-left corner and size. None when the file gives none; such a piece has no
    /// outline for queries (the renderer still draws it).
    struct Area {
        float x = 0, y = 0, width = 0, height = 0;
    };
    std::optional<Area> area;
};

/// One (slot index, name) -> attachment entry of a skin.
struct SkinEntry {
    int slotIndex = -1;
    std::string name;
    /// May be null: the entry then shows nothing on its slot.
    std::shared_ptr<const Attachment> attachment;
};

/// A named set of attachments keyed by slot index and attachment name. Entries keep the order in
/// which they were first set; setting an existing (slot, name) replaces the attachment in place.
class Skin {
public:
    /// An empty skin.
    explicit Skin(std::string name);
    /// A copy of `source`'s entries under another name (attachments are shared, not duplicated).
    Skin(std::string name, const Skin& source);

    /// The skin's name.
    const std::string& name() const { return name_; }

    /// Sets the attachment of (slot, name); a later call for the same pair wins.
    void SetAttachment(int slotIndex, const std::string& name, std::shared_ptr<const Attachment> attachment);
    /// The attachment of (slot, name), or null when the skin has no such entry.
    std::shared_ptr<const Attachment> GetAttachment(int slotIndex, const std::string& name) const;
    /// Whether the skin has an entry for (slot, name), even one that shows nothing.
    bool HasAttachment(int slotIndex, const std::string& name) const;
    /// Removes the entry of (slot, name); false when there was none.
    bool RemoveAttachment(int slotIndex, const std::string& name);
    /// Adds every entry of `other` in its order; entries of the same slot and name are replaced.
    void AddSkin(const Skin& other);
    /// Every entry, in order.
    const std::vector<SkinEntry>& GetAttachments() const { return entries_; }
    /// The entries of one slot, in order.
    std::vector<SkinEntry> GetAttachments(int slotIndex) const;
    /// Removes every entry.
    void Clear();
    /// Number of entries.
    int size() const { return static_cast<int>(entries_.size()); }

private:
    void Reindex();

    std::string name_;
    std::vector<SkinEntry> entries_;
    std::map<std::pair<int, std::string>, size_t> index_;
};

}  // namespace engine
