#pragma once
#include "ads/AdOffset.h"
#include "platform/sdk/JavaBridge.h"

namespace Plumora {

/// The panel offset as the Java side of the maker's ad SDK takes it.
class AdOffsetExtensions {
public:
    static constexpr const char* JAVA_CLASS = "com.plumora.ads.models.AdOffset";
    /// A new "com.plumora.ads.models.AdOffset" with its int fields "x" and "y" set; the caller releases it.
    static platform::JavaObject ToAndroidJavaObject(AdOffset offset, platform::IJavaBridge& java);
};

}  // namespace Plumora
