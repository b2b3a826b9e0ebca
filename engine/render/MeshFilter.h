#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Holds the mesh an object draws (and that its mesh collider may take).
class MeshFilter : public Component {
public:
    /// The mesh as shared with other holders (may be none); SetSharedMesh drops this holder's own copy.
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    /// This holder's own mesh: on first use a copy of the shared one (or a new empty mesh) replaces
    /// it here only; later calls return the same mesh.
    const std::shared_ptr<Mesh>& mesh();
    /// Makes `mesh` this holder's own (no copy is made).
    void SetMesh(std::shared_ptr<Mesh> mesh);

private:
    std::shared_ptr<Mesh> mesh_;
    bool ownsMesh_ = false;
};

}  // namespace engine
