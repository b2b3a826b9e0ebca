#pragma once
#include <string>

namespace Plumora {

/// Reads of the saved-data store for kit services, which must never fail on a damaged value.
class SavedDataReader {
public:
    /// The saved whole number, or `defaultValue` when absent; stored text that is not a whole
    /// number is logged and also gives `defaultValue`.
    static int GetInt(const std::string& key, int defaultValue);
};

}  // namespace Plumora
