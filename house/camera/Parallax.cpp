/*
 * Places a layer at its start position plus a share of the camera's absolute position: camera x 10
 * at strength 0.5 shifts it by 5.
 */
#include "house/camera/Parallax.h"

#include "engine/core/ComponentTypes.h"
#include "engine/core/Transform.h"

using namespace engine;

static const bool registered = ComponentTypes::Register<Parallax>("Parallax");

void Parallax::Start() { startPos_ = transform()->position(); }

void Parallax::LateUpdate() {
    Transform* camera = cam.get();
    if (!camera) return;
    dist_ = camera->position() * parallaxStrength;
    transform()->SetPosition({startPos_.x + dist_.x, startPos_.y + dist_.y, transform()->position().z});
}
