#pragma once
#include <string>

namespace engine {

/// Named messages to objects, as outside code (the Java bridge, ad SDK stand-ins) addresses its
/// callbacks: an object by name and a method by name, with one text argument.
class Messages {
public:
    /// Calls `methodName` with `text` on every component of the active object called `objectName`
    /// whose class registered it with MethodRegistry<const std::string&>. From the main thread this
    /// happens at once; from any other thread the message is posted to the main-thread queue and
    /// delivered at the next frame. An unknown object or a method nobody on it has is logged and
    /// nothing else happens.
    static void SendMessage(const std::string& objectName, const std::string& methodName, const std::string& text);
};

/// Shorthand for Messages::SendMessage.
inline void SendMessage(const std::string& objectName, const std::string& methodName, const std::string& text) {
    Messages::SendMessage(objectName, methodName, text);
}

}  // namespace engine
