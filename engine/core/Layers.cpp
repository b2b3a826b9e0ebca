/*
 * Resolves layer names through a fixed table and keeps the symmetric bit table of layer pairs that
 * ignore each other. Bad input is logged by GetMask and Ignore, while the other lookups just
 * return a neutral result.
 */
#include "engine/core/Layers.h"

#include "platform/Log.h"

namespace engine {
namespace {

constexpr std::array<std::string_view, Layers::Count> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "Background", "Water", "UI", "ObjectOfInterest", "Animal",
    "BackgroundRaycastable", "Hat", "MovingPlatform", "WalkablePlatform"};

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty views, so without this check an empty name would match layer 12.
    if (name.empty()) return -1;
    // Part of the game's code writes the layer without its blank.
    if (name == "IgnoreRaycast") return 2;
    for (int i = 0; i < Count; ++i)
        if (kNames[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (!IsValid(layer)) return {};
    return std::string(kNames[static_cast<size_t>(layer)]);
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            platform::Log::Error("Layers.GetMask: there is no layer named \"" + std::string(name) +
                                 "\"; it adds nothing to the mask. Use one of the names of the layer table.");
            continue;
        }
        // Unsigned, so that layer 31 can be shifted into the top bit. "Default" and "UI" give 1 |
        // 32 = 33.
        mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

void LayerCollisionMatrix::Ignore(int a, int b, bool ignore) {
    if (!Layers::IsValid(a) || !Layers::IsValid(b)) {
        platform::Log::Error("IgnoreLayerCollision: layers must lie in 0..31 (got " + std::to_string(a) + " and " +
                             std::to_string(b) + "); nothing changed.");
        return;
    }
    // Both rows are written, so Collides may read either one. Ignoring 4 and 9 sets bit 9 in row 4
    // and bit 4 in row 9.
    std::uint32_t bitB = 1u << b, bitA = 1u << a;
    if (ignore) {
        ignored_[static_cast<size_t>(a)] |= bitB;
        ignored_[static_cast<size_t>(b)] |= bitA;
    } else {
        ignored_[static_cast<size_t>(a)] &= ~bitB;
        ignored_[static_cast<size_t>(b)] &= ~bitA;
    }
}

bool LayerCollisionMatrix::Collides(int a, int b) const {
    if (!Layers::IsValid(a) || !Layers::IsValid(b)) return false;
    return (ignored_[static_cast<size_t>(a)] & (1u << b)) == 0;
}

}  // namespace engine
