#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

/// A handle to an object on the Java side; 0 is no object. Handles are never reused in a run.
struct JavaObject {
    std::int64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(JavaObject a, JavaObject b) { return a.id == b.id; }
};

/// A value crossing the bridge: nothing (Java null or void), a boxed boolean, int, long or double,
/// a string, or an object handle.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string, JavaObject>;

/// The value as text for logs: "null", "true", "42", "\"text\"", "object#3".
std::string DescribeJavaValue(const JavaValue& value);
/// Typed reads of a result; a value of another kind (or null) gives the fallback.
std::string JavaString(const JavaValue& value, std::string fallback = {});
bool JavaBool(const JavaValue& value, bool fallback = false);
std::int32_t JavaInt(const JavaValue& value, std::int32_t fallback = 0);
JavaObject JavaObjectOf(const JavaValue& value);

/// Answers the calls the Java side makes on a listener proxy, by interface method name.
using JavaProxyHandler = std::function<JavaValue(const std::string& method, const std::vector<JavaValue>& args)>;

/// The narrow face of the Java bridge through which the kit and the ads reach the studio's native
/// plug-ins: calls by class and method name, objects, fields, listener proxies. Failures (no
/// class, no method, a Java exception) answer null and never throw.
class IJavaBridge {
public:
    virtual ~IJavaBridge() = default;
    /// Whether a Java side exists at all (false on the desktop).
    virtual bool IsAvailable() const = 0;
    /// Reads a static field ("com.x.Player", "currentActivity").
    virtual JavaValue GetStaticField(const std::string& className, const std::string& fieldName) = 0;
    /// Calls a static method with the given arguments, in order.
    virtual JavaValue CallStatic(const std::string& className, const std::string& methodName,
                                 const std::vector<JavaValue>& args) = 0;
    /// Calls a method of an object.
    virtual JavaValue Call(JavaObject target, const std::string& methodName, const std::vector<JavaValue>& args) = 0;
    /// Makes an object of a class with the given constructor arguments; no object on failure.
    virtual JavaObject NewObject(const std::string& className, const std::vector<JavaValue>& args) = 0;
    /// Sets a field of an object.
    virtual void SetField(JavaObject target, const std::string& fieldName, const JavaValue& value) = 0;
    /// Makes an object implementing a Java listener interface whose calls reach `handler` on the
    /// main thread.
    virtual JavaObject NewProxy(const std::string& interfaceName, JavaProxyHandler handler) = 0;
    /// Lets go of an object; the handle answers nothing afterwards.
    virtual void Release(JavaObject object) = 0;
};

/// The bridge in use: the absent one unless the platform or a test sets another.
class JavaBridge {
public:
    /// The bridge in use; the pointer keeps it alive even if another is set meanwhile.
    static std::shared_ptr<IJavaBridge> Current();
    /// Replaces it; nullptr goes back to the absent bridge.
    static void SetCurrent(std::shared_ptr<IJavaBridge> bridge);
};

}  // namespace platform
