/*
 * Wraps the store's whole-number read: a FormatError thrown by SavedData::GetInt ends here as a
 * log line and the default, so the caller gets a number instead of that exception.
 */
#include "foundation/save/SavedDataReader.h"

#include "engine/format/FormatError.h"
#include "foundation/save/SavedData.h"
#include "platform/Log.h"

namespace Plumora {

int SavedDataReader::GetInt(const std::string& key, int defaultValue) {
    try {
        return SavedData::GetInt(key, defaultValue);
    } catch (const engine::FormatError& error) {
        platform::Log::Error("The saved value of \"" + key + "\" is not a whole number (" + error.what() +
                             "); using " + std::to_string(defaultValue));
        return defaultValue;
    }
}

}  // namespace Plumora
