#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/JavaBridge.h"

namespace platform {

/// A stand-in Java side for tests: records every call, answers with scripted results, keeps the
/// objects it made with their fields, and raises listener-proxy callbacks when told.
class RecordingJavaBridge : public IJavaBridge {
public:
    enum class CallKind { GetStaticField, CallStatic, Call, NewObject, SetField, NewProxy, Release };

    /// One call as it reached the bridge. For calls on objects, `className` is the object's class.
    struct JavaCall {
        CallKind kind = CallKind::CallStatic;
        std::string className;
        /// The method, field or interface name.
        std::string member;
        JavaObject target;
        std::vector<JavaValue> args;
    };

    /// Answers a call from its arguments.
    using Answer = std::function<JavaValue(const std::vector<JavaValue>& args)>;

    bool IsAvailable() const override;
    JavaValue GetStaticField(const std::string& className, const std::string& fieldName) override;
    JavaValue CallStatic(const std::string& className, const std::string& methodName,
                         const std::vector<JavaValue>& args) override;
    JavaValue Call(JavaObject target, const std::string& methodName, const std::vector<JavaValue>& args) override;
    JavaObject NewObject(const std::string& className, const std::vector<JavaValue>& args) override;
    void SetField(JavaObject target, const std::string& fieldName, const JavaValue& value) override;
    JavaObject NewProxy(const std::string& interfaceName, JavaProxyHandler handler) override;
    void Release(JavaObject object) override;

    /// Makes the bridge answer as if no Java side existed (IsAvailable false); calls still record.
    void SetAvailable(bool available);
    /// The value a static field read answers; unset fields answer null.
    void SetStaticField(const std::string& className, const std::string& fieldName, JavaValue value);
    /// The answer of a method, static or on objects of the class; unset methods answer null.
    void SetResult(const std::string& className, const std::string& methodName, JavaValue value);
    void SetResult(const std::string& className, const std::string& methodName, Answer answer);

    /// Every call in order.
    std::vector<JavaCall> calls() const;
    /// The calls of one method or field name, in order.
    std::vector<JavaCall> callsTo(const std::string& member) const;
    /// Every call as one line: "CallStatic com.x.Bridge.init(object#1, \"a\")".
    std::vector<std::string> callLines() const;
    void ClearCalls();

    /// The class of an object this bridge made, empty for unknown handles.
    std::string ClassOf(JavaObject object) const;
    /// A field set on an object, null when never set.
    JavaValue FieldOf(JavaObject object, const std::string& fieldName) const;
    /// Whether the handle names an object that has not been released.
    bool IsLive(JavaObject object) const;
    /// The live proxies made for an interface, in creation order.
    std::vector<JavaObject> ProxiesOf(const std::string& interfaceName) const;
    /// Calls a proxy's handler as the Java side would; false (and nothing called) when the proxy
    /// is unknown or released.
    bool InvokeProxy(JavaObject proxy, const std::string& method, const std::vector<JavaValue>& args,
                     JavaValue* result = nullptr);

private:
    struct ObjectRecord {
        std::string className;
        std::map<std::string, JavaValue> fields;
        JavaProxyHandler handler;
        bool live = true;
    };

    JavaValue Answered(const std::string& className, const std::string& member, const std::vector<JavaValue>& args);
    void Record(JavaCall call);

    mutable std::mutex mutex_;
    bool available_ = true;
    std::int64_t nextId_ = 1;
    std::vector<JavaCall> calls_;
    std::map<std::pair<std::string, std::string>, JavaValue> staticFields_;
    std::map<std::pair<std::string, std::string>, Answer> answers_;
    std::map<std::int64_t, ObjectRecord> objects_;
};

}  // namespace platform
