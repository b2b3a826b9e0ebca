/*
 * Plays the Java side from tables: static fields and method answers by class and member, objects
 * by handle. Calls from the code under test are logged first, even when the bridge is unavailable
 * or the handle unknown, and then served from the tables, where a miss gives null. A test fills
 * the tables, runs its code, then reads the log or drives listeners through InvokeProxy. One
 * non-recursive mutex guards this state, so helpers that lock are called before a method takes its
 * own lock, and answers and proxy handlers run outside it.
 */
#include "platform/sdk/recording/RecordingJavaBridge.h"

namespace platform {
namespace {

const char* KindName(RecordingJavaBridge::CallKind kind) {
    using Kind = RecordingJavaBridge::CallKind;
    // There is no default case, so compilers that check enum switches can warn about a kind added
    // later. The return below covers values outside the enum.
    switch (kind) {
        case Kind::GetStaticField: return "GetStaticField";
        case Kind::CallStatic: return "CallStatic";
        case Kind::Call: return "Call";
        case Kind::NewObject: return "NewObject";
        case Kind::SetField: return "SetField";
        case Kind::NewProxy: return "NewProxy";
        case Kind::Release: return "Release";
    }
    return "?";
}

}  // namespace

bool RecordingJavaBridge::IsAvailable() const {
    std::lock_guard lock(mutex_);
    return available_;
}

// Takes mutex_ itself, so callers must not hold it.
void RecordingJavaBridge::Record(JavaCall call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

JavaValue RecordingJavaBridge::Answered(const std::string& className, const std::string& member,
                                        const std::vector<JavaValue>& args) {
    Answer answer;
    {
        std::lock_guard lock(mutex_);
        if (!available_) return {};
        auto found = answers_.find({className, member});
        if (found == answers_.end()) return {};
        // A copy, so an answer may replace its own table entry through SetResult while it runs.
        answer = found->second;
    }
    // Outside the lock: an answer may call back into the bridge.
    return answer(args);
}

JavaValue RecordingJavaBridge::GetStaticField(const std::string& className, const std::string& fieldName) {
    Record({CallKind::GetStaticField, className, fieldName, {}, {}});
    std::lock_guard lock(mutex_);
    if (!available_) return {};
    auto found = staticFields_.find({className, fieldName});
    return found == staticFields_.end() ? JavaValue{} : found->second;
}

JavaValue RecordingJavaBridge::CallStatic(const std::string& className, const std::string& methodName,
                                          const std::vector<JavaValue>& args) {
    Record({CallKind::CallStatic, className, methodName, {}, args});
    return Answered(className, methodName, args);
}

JavaValue RecordingJavaBridge::Call(JavaObject target, const std::string& methodName,
                                    const std::vector<JavaValue>& args) {
    // Release keeps the record, so a call on a released object is still logged under its class; an
    // unknown handle gives an empty name.
    std::string className = ClassOf(target);
    Record({CallKind::Call, className, methodName, target, args});
    // Tested after logging, so the attempt stays visible. The answer is found by class and gets no
    // target, so objects of one class share it.
    if (!IsLive(target)) return {};
    return Answered(className, methodName, args);
}

JavaObject RecordingJavaBridge::NewObject(const std::string& className, const std::vector<JavaValue>& args) {
    // The class name doubles as the member name, which lets callLines print "NewObject
    // com.x.Player(…)" without repeating it and callsTo find constructions by class.
    Record({CallKind::NewObject, className, className, {}, args});
    std::lock_guard lock(mutex_);
    if (!available_) return {};
    // The counter moves on with each object or proxy and records are not erased, so an old handle
    // cannot come to mean a new object.
    JavaObject object{nextId_++};
    objects_[object.id].className = className;
    return object;
}

void RecordingJavaBridge::SetField(JavaObject target, const std::string& fieldName, const JavaValue& value) {
    Record({CallKind::SetField, ClassOf(target), fieldName, target, {value}});
    std::lock_guard lock(mutex_);
    auto found = objects_.find(target.id);
    // A write to an unknown or released object is logged but changes nothing.
    if (found != objects_.end() && found->second.live) found->second.fields[fieldName] = value;
}

JavaObject RecordingJavaBridge::NewProxy(const std::string& interfaceName, JavaProxyHandler handler) {
    Record({CallKind::NewProxy, interfaceName, interfaceName, {}, {}});
    std::lock_guard lock(mutex_);
    if (!available_) return {};
    JavaObject proxy{nextId_++};
    ObjectRecord& record = objects_[proxy.id];
    // The interface name serves as the class, so ProxiesOf can find the proxy. Call on a proxy
    // looks for an answer under this name and does not reach the handler; InvokeProxy does.
    record.className = interfaceName;
    record.handler = std::move(handler);
    return proxy;
}

void RecordingJavaBridge::Release(JavaObject object) {
    Record({CallKind::Release, ClassOf(object), "Release", object, {}});
    std::lock_guard lock(mutex_);
    auto found = objects_.find(object.id);
    if (found != objects_.end()) {
        // Marked dead instead of erased, so a test can still ask for the class and fields of a
        // released object. Dropping the handler lets go of what it captured.
        found->second.live = false;
        found->second.handler = nullptr;
    }
}

void RecordingJavaBridge::SetAvailable(bool available) {
    std::lock_guard lock(mutex_);
    // The tables and objects stay as they are, so switching back on brings the old answers back.
    // SetField, Release and InvokeProxy do not look at this flag.
    available_ = available;
}

void RecordingJavaBridge::SetStaticField(const std::string& className, const std::string& fieldName, JavaValue value) {
    std::lock_guard lock(mutex_);
    staticFields_[{className, fieldName}] = std::move(value);
}

void RecordingJavaBridge::SetResult(const std::string& className, const std::string& methodName, JavaValue value) {
    // A fixed value becomes an answer that ignores its arguments. Both forms share one table, so
    // the later SetResult for a method wins.
    SetResult(className, methodName, [value](const std::vector<JavaValue>&) { return value; });
}

void RecordingJavaBridge::SetResult(const std::string& className, const std::string& methodName, Answer answer) {
    std::lock_guard lock(mutex_);
    answers_[{className, methodName}] = std::move(answer);
}

std::vector<RecordingJavaBridge::JavaCall> RecordingJavaBridge::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<RecordingJavaBridge::JavaCall> RecordingJavaBridge::callsTo(const std::string& member) const {
    std::lock_guard lock(mutex_);
    std::vector<JavaCall> matching;
    for (const JavaCall& call : calls_) {
        // Matches across classes and kinds: "Release" finds the releases of any object, and also a
        // Java method of that name.
        if (call.member == member) matching.push_back(call);
    }
    return matching;
}

std::vector<std::string> RecordingJavaBridge::callLines() const {
    std::vector<std::string> lines;
    // calls() returns a copy, so the lock is free again while the lines are built. A static call
    // of b on class A with 42 and "x" gives CallStatic A.b(42, "x"); the target handle of an
    // object call is not shown.
    for (const JavaCall& call : calls()) {
        std::string line = std::string(KindName(call.kind)) + " " + call.className;
        if (call.member != call.className) line += "." + call.member;
        line += "(";
        for (std::size_t i = 0; i < call.args.size(); ++i) {
            if (i > 0) line += ", ";
            line += DescribeJavaValue(call.args[i]);
        }
        lines.push_back(line + ")");
    }
    return lines;
}

void RecordingJavaBridge::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

std::string RecordingJavaBridge::ClassOf(JavaObject object) const {
    std::lock_guard lock(mutex_);
    auto found = objects_.find(object.id);
    return found == objects_.end() ? std::string() : found->second.className;
}

// Works after release too. Null can mean an unknown object, an unset field or a field set to null.
JavaValue RecordingJavaBridge::FieldOf(JavaObject object, const std::string& fieldName) const {
    std::lock_guard lock(mutex_);
    auto found = objects_.find(object.id);
    if (found == objects_.end()) return {};
    auto field = found->second.fields.find(fieldName);
    return field == found->second.fields.end() ? JavaValue{} : field->second;
}

bool RecordingJavaBridge::IsLive(JavaObject object) const {
    std::lock_guard lock(mutex_);
    auto found = objects_.find(object.id);
    return found != objects_.end() && found->second.live;
}

std::vector<JavaObject> RecordingJavaBridge::ProxiesOf(const std::string& interfaceName) const {
    std::lock_guard lock(mutex_);
    std::vector<JavaObject> proxies;
    for (const auto& [id, record] : objects_) {
        // The handler test leaves out plain objects made by NewObject under the same name.
        if (record.live && record.handler && record.className == interfaceName) proxies.push_back(JavaObject{id});
    }
    return proxies;
}

// Plays a call from the Java side on the calling thread. False means there is no live proxy with a
// handler, and `result` is then left untouched.
bool RecordingJavaBridge::InvokeProxy(JavaObject proxy, const std::string& method, const std::vector<JavaValue>& args,
                                      JavaValue* result) {
    JavaProxyHandler handler;
    {
        std::lock_guard lock(mutex_);
        auto found = objects_.find(proxy.id);
        if (found == objects_.end() || !found->second.live || !found->second.handler) return false;
        // The copy keeps the handler alive while it runs, even if it releases its own proxy.
        handler = found->second.handler;
    }
    JavaValue answer = handler(method, args);
    // Callers that do not need the answer pass a null `result`.
    if (result) *result = std::move(answer);
    return true;
}

}  // namespace platform
