/*
 * Holds the bridge in use behind a mutex and turns bridge values into log text or typed results.
 * Callers take a shared pointer from Current and work through it outside the lock, so a later
 * SetCurrent swaps the slot without destroying a bridge they still hold. The slot starts with an
 * absent bridge and goes back to one on nullptr, so Current does not return null.
 */
#include "platform/sdk/JavaBridge.h"

#include <charconv>
#include <mutex>

#include "platform/sdk/AbsentJavaBridge.h"

namespace platform {
namespace {

std::mutex bridgeMutex;

// Built at first use. The reference is to shared state, so callers hold bridgeMutex for as long as
// they use it.
std::shared_ptr<IJavaBridge>& Slot() {
    static std::shared_ptr<IJavaBridge> bridge = std::make_shared<AbsentJavaBridge>();
    return bridge;
}

template <class T>
std::string NumberText(T value) {
    // 32 characters hold the longest 64-bit integer (20 with its sign) and the shortest exact form
    // of a double (at most 24). to_chars writes no terminator, so the string is cut at `end`.
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string("?");
}

}  // namespace

std::string DescribeJavaValue(const JavaValue& value) {
    struct Describe {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int32_t i) const { return NumberText(i); }
        std::string operator()(std::int64_t i) const { return NumberText(i); }
        // A whole double prints without a point: 2.0 gives "2", the same text as the int 2.
        std::string operator()(double d) const { return NumberText(d); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(JavaObject o) const { return o ? "object#" + NumberText(o.id) : "null"; }
    };
    return std::visit(Describe{}, value);
}

std::string JavaString(const JavaValue& value, std::string fallback) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return fallback;
}

bool JavaBool(const JavaValue& value, bool fallback) {
    if (const auto* b = std::get_if<bool>(&value)) return *b;
    return fallback;
}

// Kinds must match exactly and nothing is narrowed: a 64-bit 5 gives the fallback, not 5.
std::int32_t JavaInt(const JavaValue& value, std::int32_t fallback) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
    return fallback;
}

JavaObject JavaObjectOf(const JavaValue& value) {
    if (const auto* o = std::get_if<JavaObject>(&value)) return *o;
    return {};
}

std::shared_ptr<IJavaBridge> JavaBridge::Current() {
    std::lock_guard lock(bridgeMutex);
    return Slot();
}

void JavaBridge::SetCurrent(std::shared_ptr<IJavaBridge> bridge) {
    std::lock_guard lock(bridgeMutex);
    Slot() = bridge ? std::move(bridge) : std::make_shared<AbsentJavaBridge>();
}

}  // namespace platform
