#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/core/Math.h"

namespace engine {

/// Base of everything drawn: material, sorting and bounds, and whether a camera sees it.
/// `isVisible` is updated in the render stage (RenderModule): bounds against the view of any
/// enabled camera that draws the object's layer. When it changes, OnBecameVisible or
/// OnBecameInvisible runs on every behaviour of the object (disabled ones too, as messages do),
/// once per change; a disabled renderer or an inactive object is not visible.
class Renderer : public Behaviour {
public:
    /// The material as shared with other renderers (may be none).
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    /// Shares `material`; this renderer no longer has its own copy.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own material: on first use a copy of the shared one (named "<name> (Instance)",
    /// or a fresh "Default" one when there is none) replaces it here only; later calls return the same
    /// copy, which sharedMaterial() then returns too.
    const std::shared_ptr<Material>& material();
    /// Makes `material` this renderer's own (no further copy is made).
    void SetMaterial(std::shared_ptr<Material> material);

    /// Sorting layer by name ("Default", "ForeGround"); an empty name is refused with an error.
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(const std::string& name);
    /// Order within the sorting layer; higher draws in front.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    /// World-space axis-aligned bounds: the local bounds through the transform (a point at the
    /// object's position when there is nothing to draw).
    Bounds bounds() const;
    /// Bounds in the object's own space.
    virtual Bounds localBounds() const { return {}; }
    /// Whether there is anything to draw (a sprite, a mesh); nothing drawn is never visible.
    virtual bool hasGeometry() const { return false; }
    /// Seen by a camera as of the last render stage.
    bool isVisible() const { return visible_; }

    /// Registers with the render module; subclasses that override it call this.
    void OnEnable() override;

private:
    friend class RenderModule;
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
    bool visible_ = false;
    bool registered_ = false;
};

}  // namespace engine
