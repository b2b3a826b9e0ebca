#pragma once
#include "platform/sdk/JavaBridge.h"

namespace platform {

/// The bridge where no Java side exists: every call answers null and nothing ever calls back.
class AbsentJavaBridge : public IJavaBridge {
public:
    bool IsAvailable() const override { return false; }
    JavaValue GetStaticField(const std::string&, const std::string&) override { return {}; }
    JavaValue CallStatic(const std::string&, const std::string&, const std::vector<JavaValue>&) override { return {}; }
    JavaValue Call(JavaObject, const std::string&, const std::vector<JavaValue>&) override { return {}; }
    JavaObject NewObject(const std::string&, const std::vector<JavaValue>&) override { return {}; }
    void SetField(JavaObject, const std::string&, const JavaValue&) override {}
    JavaObject NewProxy(const std::string&, JavaProxyHandler) override { return {}; }
    void Release(JavaObject) override {}
};

}  // namespace platform
