#pragma once
#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "platform/Log.h"

namespace engine {

/// Pairs of colliders switched off from touching each other, kept by creation ids (the order of
/// the two does not matter).
class IgnoredPairs {
public:
    /// Switches the pair off (`ignore`) or back on; with a missing collider nothing changes and
    /// the error names `operation`. Returns false then.
    bool Set(const Object* a, const Object* b, bool ignore, const char* operation) {
        if (!a || !b) {
            platform::Log::Error(std::string(operation) + " needs two colliders; nothing changed.");
            return false;
        }
        // A pair of values: minmax of temporaries returns references to them.
        std::pair<int, int> key = std::minmax(a->GetInstanceID(), b->GetInstanceID());
        if (ignore)
            pairs_.insert(key);
        else
            pairs_.erase(key);
        return true;
    }
    bool Contains(const Object* a, const Object* b) const {
        return a && b && pairs_.count(std::minmax(a->GetInstanceID(), b->GetInstanceID())) > 0;
    }

private:
    std::set<std::pair<int, int>> pairs_;
};

}  // namespace engine
