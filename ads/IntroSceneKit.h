#pragma once

namespace Plumora {

/// Creates the kit's objects of the intro scene: the start-up object "Plumora" (the start-up
/// behaviour, the analytics fronts, the intro analytics companion and the maker's ad SDK front,
/// which is why this stands with the ads) with its hidden child "AdOverlay"; "PlumTools", the
/// native tools front; and "DeepLinking", the deep-link manager with the game's controller.
/// Called by the intro scene's builder, with the scene active.
void BuildKitStartup();

}  // namespace Plumora
