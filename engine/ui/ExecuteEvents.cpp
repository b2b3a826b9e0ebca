/*
 * Builds one log line for an exception from the event, the quoted object name and the message.
 */
#include "engine/ui/ExecuteEvents.h"

#include "platform/Log.h"

namespace engine {

void ExecuteEvents::LogException(const char* event, const std::string& objectName, const std::string& what) {
    platform::Log::Exception(std::string(event) + " on \"" + objectName + "\": " + what);
}

}  // namespace engine
