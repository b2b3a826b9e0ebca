/*
 * Keeps the list of registered renderers and uses it in two ways: DrawList filters and sorts it
 * for a back end, and OnRender tests each entry against the camera views. OnRender alone removes
 * entries and changes visible_. Since its hooks can run code that alters the list or destroys
 * objects, each entry is brought up to date before its hooks are called.
 */
#include "engine/render/RenderModule.h"

#include <exception>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"
#include "engine/render/Renderer.h"
#include "platform/Log.h"

namespace engine {
namespace {

void Notify(GameObject* object, bool visible) {
    // Collected as Refs before the first call, because a hook may add or destroy components of
    // this very object.
    std::vector<Ref<Behaviour>> receivers;
    for (auto& c : object->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) receivers.emplace_back(b);
    for (auto& ref : receivers) {
        Behaviour* b = ref.get();
        if (!b) continue;
        const char* hook = visible ? "OnBecameVisible" : "OnBecameInvisible";
        CallGuarded(b, hook, [&] {
            if (visible)
                b->OnBecameVisible();
            else
                b->OnBecameInvisible();
        });
    }
}

}  // namespace

bool RenderModule::Sees(const CameraView& view, const Bounds& bounds, int layer) {
    // The range test must come before the shift, which is undefined for a negative count or one of
    // 32 and more.
    if (layer < 0 || layer > 31 || ((static_cast<unsigned>(view.cullingMask) >> layer) & 1u) == 0) return false;
    Vec3 lo = bounds.min(), hi = bounds.max();
    return lo.x < view.area.xMax() && hi.x > view.area.xMin() && lo.y < view.area.yMax() && hi.y > view.area.yMin();
}

void RenderModule::Add(Renderer* renderer) {
    if (!renderer || renderer->registered_) return;
    renderer->registered_ = true;
    renderers_.emplace_back(renderer);
}

std::vector<DrawItem> RenderModule::DrawList(const DrawView& view, const std::vector<Behaviour*>& others) const {
    std::vector<DrawItem> items;
    items.reserve(renderers_.size() + others.size());
    for (const Ref<Renderer>& ref : renderers_)
        if (Renderer* renderer = ref.get(); renderer && DrawOrder::IsDrawn(*renderer, view.cullingMask))
            items.push_back({renderer, renderer, 0});
    for (Behaviour* other : others)
        // A renderer is in the list already when it is drawn.
        if (other && !dynamic_cast<Renderer*>(other) && DrawOrder::IsDrawn(*other, view.cullingMask))
            items.push_back(DrawOrder::ItemFor(other));
    DrawOrder::Sort(items, view);
    return items;
}

void RenderModule::OnRender() {
    std::vector<CameraView> views;
    if (provider_) views = provider_();
    // Hooks may enable renderers (appended) or destroy objects; walk by index over copies.
    for (size_t i = 0; i < renderers_.size(); ++i) {
        Ref<Renderer> ref = renderers_[i];
        Renderer* r = ref.get();
        if (!r) continue;
        bool active = r->isActiveAndEnabled();
        bool seen = false;
        if (active && r->hasGeometry()) {
            Bounds b = r->bounds();
            int layer = r->gameObject()->layer();
            for (const CameraView& view : views)
                if (Sees(view, b, layer)) {
                    seen = true;
                    break;
                }
        }
        // Unregistered before the hooks run, so a hook that enables this renderer again finds
        // registered_ false and Add appends a new entry.
        if (!active) {
            r->registered_ = false;
            renderers_[i].reset();
        }
        if (seen == r->visible_) continue;
        // Set before Notify, so hooks read the new value and r is not used after they return, when
        // it may be gone.
        r->visible_ = seen;
        Notify(r->gameObject(), seen);
    }
    std::erase_if(renderers_, [](const Ref<Renderer>& r) { return !r; });
}

}  // namespace engine
