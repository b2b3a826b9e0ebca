/*
 * Copies a panel offset into a new Java object through the bridge; if none could be made, the
 * empty object is returned before any field is set.
 */
#include "ads/AdOffsetExtensions.h"

namespace Plumora {

platform::JavaObject AdOffsetExtensions::ToAndroidJavaObject(AdOffset offset, platform::IJavaBridge& java) {
    platform::JavaObject object = java.NewObject(JAVA_CLASS, {});
    if (!object) return object;
    java.SetField(object, "x", offset.x);
    java.SetField(object, "y", offset.y);
    return object;
}

}  // namespace Plumora
