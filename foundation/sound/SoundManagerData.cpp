/*
 * Each lookup scans the live catalogue in list order, not the object it is called on, so the first
 * match wins when keys or ids repeat. With no live catalogue every result is empty, as for no
 * match.
 */
#include "foundation/sound/SoundManagerData.h"

std::string SoundManagerData::GetName(const std::string& guid) const {
    const SoundManagerData* live = Instance();
    if (guid.empty() || !live) return {};
    for (const Entry& entry : live->entries())
        if (entry.Guid == guid) return entry.Key;
    return {};
}

std::string SoundManagerData::GetGuid(const std::string& name) const {
    const SoundManagerData* live = Instance();
    if (name.empty() || !live) return {};
    for (const Entry& entry : live->entries())
        if (entry.Key == name) return entry.Guid;
    return {};
}

std::vector<std::string> SoundManagerData::Keys() const {
    std::vector<std::string> keys;
    if (const SoundManagerData* live = Instance())
        for (const Entry& entry : live->entries()) keys.push_back(entry.Key);
    return keys;
}
