/*
 * Manages a renderer's material, sorting layer name and world bounds, and registers it with the
 * render module on enable. ownsMaterial_ tells material() whether it can return the current
 * material or must first replace it with a private one.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/RenderModule.h"
#include "platform/Log.h"

namespace engine {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsMaterial_ = false;
}

const std::shared_ptr<Material>& Renderer::material() {
    if (!ownsMaterial_) {
        if (material_) {
            auto copy = std::make_shared<Material>(*material_);
            copy->SetName(material_->name() + " (Instance)");
            material_ = std::move(copy);
        } else {
            material_ = std::make_shared<Material>("Default");
        }
        ownsMaterial_ = true;
    }
    return material_;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    // Null is not owned, so the next material() call makes a fresh default.
    ownsMaterial_ = material_ != nullptr;
}

void Renderer::SetSortingLayerName(const std::string& name) {
    if (name.empty()) {
        platform::Log::Error("Renderer on '" + this->name() + "': an empty sorting layer name; kept \"" +
                             sortingLayerName_ + "\".");
        return;
    }
    sortingLayerName_ = name;
}

Bounds Renderer::bounds() const {
    const Transform* t = transform();
    if (!hasGeometry()) return Bounds(t->position(), Vec3::zero());
    Bounds local = localBounds();
    Vec3 lo = local.min(), hi = local.max();
    Bounds world(t->TransformPoint(lo), Vec3::zero());
    // Bits 0, 1 and 2 of corner choose x, y and z: corner 5 is (hi.x, lo.y, hi.z). All eight
    // corners count, since under rotation any of them can be the outermost.
    for (int corner = 1; corner < 8; ++corner) {
        Vec3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        world.Encapsulate(t->TransformPoint(p));
    }
    return world;
}

void Renderer::OnEnable() { Engine::Current().Module<RenderModule>().Add(this); }

}  // namespace engine
