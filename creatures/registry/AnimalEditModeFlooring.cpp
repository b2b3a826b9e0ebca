/*
 * Recomputes only y from z, so at z = 10 the object sits at about 3.64.
 */
#include "creatures/registry/AnimalEditModeFlooring.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void AnimalEditModeFlooring::Update() {
    engine::Vec3 p = transform()->position();
    p.y = p.z * FloorTangent;
    transform()->SetPosition(p);
}
