/*
 * Registers the mask by name and, on waking, fills an unset renderer reference from its own object
 * and switches that renderer on.
 */
#include "house/camera/InactiveAreaMask.h"

#include "engine/core/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

static const bool registered = ComponentTypes::Register<InactiveAreaMask>("InactiveAreaMask");

void InactiveAreaMask::Awake() {
    if (!spriteRenderer.get()) spriteRenderer = gameObject()->GetComponent<SpriteRenderer>();
    if (SpriteRenderer* r = spriteRenderer.get()) r->SetEnabled(true);
}
