/*
 * Delivers a text message to an object found by name, directly on the main thread or through its
 * queue.
 */
#include "engine/core/Messages.h"

#include "engine/core/Engine.h"
#include "engine/core/MethodRegistry.h"
#include "platform/Log.h"
#include "platform/tasks/MainThreadQueue.h"

namespace engine {
namespace {

void Deliver(const std::string& objectName, const std::string& methodName, const std::string& text) {
    if (!Engine::HasCurrent()) {
        platform::Log::Error("SendMessage " + methodName + " to '" + objectName + "': no engine is running.");
        return;
    }
    // Looked up at delivery, so a posted message reaches whichever object matches by then.
    GameObject* target = GameObject::Find(objectName);
    if (!target) {
        platform::Log::Error("SendMessage " + methodName + ": no active object named '" + objectName + "'.");
        return;
    }
    // Zero also covers a name no class registered, which Send does not report itself.
    if (MethodRegistry<const std::string&>::Send(*target, methodName, text) == 0)
        platform::Log::Error("SendMessage " + methodName + " has no receiver on '" + objectName + "'.");
}

}  // namespace

void Messages::SendMessage(const std::string& objectName, const std::string& methodName, const std::string& text) {
    if (platform::Log::IsMainThread()) {
        Deliver(objectName, methodName, text);
        return;
    }
    // Captured by value, because the caller's strings may be gone when the queue runs this.
    platform::MainThreadQueue::Post([objectName, methodName, text] { Deliver(objectName, methodName, text); });
}

}  // namespace engine
