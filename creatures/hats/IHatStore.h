#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Texture;
}

/// A crafted hat as its wearer sees it; the crafted-item store hands these out.
struct WearableHat {
    int itemID = -1;
    /// x and y place the hat on the wearer's head.
    engine::Vec3 hatOffset;
    std::function<std::shared_ptr<engine::Texture>()> texture;
    /// The key of the creature that wears the hat (empty: nobody), read and written.
    std::function<std::string()> wearer;
    std::function<void(const std::string&)> setWearer;
};

/// Where the crafted hats are kept. The crafted-item store answers while it lives; without it no
/// hat is found.
class IHatStore {
public:
    virtual ~IHatStore() = default;
    /// The stored crafted hat of that id, or none.
    virtual std::optional<WearableHat> FindHat(int itemID) = 0;
};
