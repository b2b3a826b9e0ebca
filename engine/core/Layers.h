#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// The project's layer table: indexes 0..31 by name, and masks built from names.
/// 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast" (also found as "IgnoreRaycast"), 3 "Background",
/// 4 "Water", 5 "UI", 6 "ObjectOfInterest", 7 "Animal", 8 "BackgroundRaycastable", 9 "Hat",
/// 10 "MovingPlatform", 11 "WalkablePlatform"; the rest are unnamed.
class Layers {
public:
    static constexpr int Count = 32;
    /// Every layer.
    static constexpr int AllLayers = ~0;
    /// Every layer but "Ignore Raycast": what queries use when no mask is given.
    static constexpr int DefaultRaycastLayers = ~(1 << 2);

    /// The layer index of a name, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// The name of a layer, or "" for an unnamed or out-of-range index.
    static std::string LayerToName(int layer);
    /// The mask with the bits of the named layers; an unknown name is logged and adds nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(Names... names) {
        return GetMask({std::string_view(names)...});
    }
    /// True for 0..31.
    static bool IsValid(int layer) { return layer >= 0 && layer < Count; }
};

/// Which layer pairs may touch. Every pair collides until switched off; the table is symmetric.
class LayerCollisionMatrix {
public:
    /// Switches collisions between layers `a` and `b` off (ignore) or back on; bad layers are logged and skipped.
    void Ignore(int a, int b, bool ignore = true);
    /// Whether colliders on layers `a` and `b` may touch (false for bad layers).
    bool Collides(int a, int b) const;

private:
    std::array<std::uint32_t, Layers::Count> ignored_{};  // bit b of row a: a-b ignored
};

}  // namespace engine
