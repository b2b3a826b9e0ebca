#pragma once
#include <memory>
#include <string>

#include "engine/skeleton/SkeletonData.h"

/// The creature skeletons by resource path ("skeletons/fourlegged"), parsed once and shared.
/// A missing or malformed file is logged once, naming the path, and gives null.
class SkeletonLibrary {
public:
    static std::shared_ptr<const engine::SkeletonData> Get(const std::string& resourcePath);
    /// Makes `data` the skeleton of `resourcePath` (fixtures made in code).
    static void Register(const std::string& resourcePath, std::shared_ptr<const engine::SkeletonData> data);
    /// Forgets every parsed skeleton (between tests).
    static void Clear();
};
