/*
 * Registers the controller during static initialisation with the default scheme, authority
 * "mylink" and an empty route list.
 */
#include "kit/links/DeepLinkingController.h"

#include "kit/links/DeepLinkControllerRegistry.h"

namespace Plumora::DeepLinking {
namespace {

const bool registered = DeepLinkControllerRegistry::Register<DeepLinkingController>(
    "DeepLinkingController", DLControllerAttribute("mylink"), {});

}  // namespace
}  // namespace Plumora::DeepLinking
