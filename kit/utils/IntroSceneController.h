#pragma once
#include "engine/core/Component.h"

namespace Plumora {

/// Marks the kit's intro scene; it has no behaviour of its own.
class IntroSceneController : public engine::Component {};

}  // namespace Plumora
