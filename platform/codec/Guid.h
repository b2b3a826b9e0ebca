#pragma once
#include <string>

namespace platform {

/// Random (version 4) GUIDs.
class Guid {
public:
    /// A new random GUID as 36 lower-case characters, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
    static std::string NewText();
};

}  // namespace platform
