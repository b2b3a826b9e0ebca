#pragma once
#include "engine/core/Component.h"

namespace Plumora::DeepLinking {

/// The game's deep-link controller: it declares the app's scheme and authority and no routes,
/// so links are accepted and matched but reach no handler.
class DeepLinkingController : public engine::Component {};

}  // namespace Plumora::DeepLinking
