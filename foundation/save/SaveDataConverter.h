#pragma once
#include <vector>

#include "foundation/save/SaveDataContainer.h"

/// The base of a migration that turns a container's values of an older saved format (T) into a
/// newer one (D). A subclass that needs a format version keeps it under its own key.
template <class T, class D>
class SaveDataConverter {
public:
    virtual ~SaveDataConverter() = default;

    /// `maxLength` default elements, then TryConvert for every index of the container, in order.
    virtual std::vector<D> GetConvertedValues(SaveDataContainer<T>& dataContainer, int maxLength) {
        std::vector<D> converted(maxLength > 0 ? static_cast<std::size_t>(maxLength) : 0);
        for (int i = 0; i < dataContainer.Length(); ++i) TryConvert(converted, dataContainer, i);
        return converted;
    }
    /// Converts element i into `converted`; may also replace the container's content.
    virtual void TryConvert(std::vector<D>& converted, SaveDataContainer<T>& dataContainer, int i) = 0;
    /// The saved data is already in the newer format.
    virtual bool IsNewFormat() = 0;
    /// Records the format state.
    virtual void SetIsNewFormatFlag(int flag) = 0;
    /// The format version in force.
    virtual int GetFormatVersion() = 0;
};
