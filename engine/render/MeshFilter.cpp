/*
 * Holds one mesh pointer and a flag telling whether that mesh is this holder's own, so that mesh()
 * copies a shared mesh once.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    ownsMesh_ = false;
}

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
    if (!ownsMesh_) {
        if (mesh_) {
            auto copy = std::make_shared<Mesh>(*mesh_);
            copy->SetName(mesh_->name() + " Instance");
            mesh_ = std::move(copy);
        } else {
            mesh_ = std::make_shared<Mesh>();
        }
        ownsMesh_ = true;
    }
    return mesh_;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    // Null is not owned, so the next mesh() creates an empty one.
    ownsMesh_ = mesh_ != nullptr;
}

}  // namespace engine
