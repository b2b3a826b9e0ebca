#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "platform/Log.h"

namespace engine {

/// Makes the renderers below its object sort as one unit, at this layer and order among the
/// renderers outside the group.
class SortingGroup : public Behaviour {
public:
    /// Sorting layer by name ("Default", "ForeGround").
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(const std::string& name) {
        if (name.empty()) {
            platform::Log::Error("SortingGroup on '" + this->name() + "': an empty sorting layer name; kept \"" +
                                 sortingLayerName_ + "\".");
            return;
        }
        sortingLayerName_ = name;
    }
    /// Order within the layer; higher draws in front.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

private:
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
};

}  // namespace engine
