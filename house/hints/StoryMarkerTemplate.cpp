#include "house/hints/StoryMarkerTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "house/hints/ClickableUIHint.h"
#include "house/hints/ItemHint.h"
#include "house/hints/StorytimeHint.h"
#include "house/hints/TutorialStoryTimeHint.h"

namespace {

/// Markers stand in front of the room's furniture.
constexpr int kSortingOrder = 20;

engine::SpriteRenderer* Picture(engine::GameObject* object, const char* art, engine::Vec2 size, engine::Vec2 pivot,
                                int order) {
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(engine::Sprite::Create(art, nullptr, {0, 0, size.x, size.y}, pivot));
    renderer->SetSortingOrder(order);
    return renderer;
}

}  // namespace

engine::Template MakeStoryMarkerTemplate(bool tutorial) {
    engine::Template marker;
    marker.name = tutorial ? "TutorialStoryMarker" : "StoryMarker";
    marker.build = [tutorial](engine::Transform* parent) {
        engine::GameObject* root = engine::GameObject::Create(tutorial ? "TutorialStoryMarker" : "StoryMarker", parent);
        root->transform()->SetLocalScale({1.35f, 1.35f, 1});  // big enough for a small finger
        engine::GameObject* body = engine::GameObject::Create("Body", root->transform());
        Picture(body, "story/marker_box", {180, 170}, {0.5f, 0}, kSortingOrder);
        // The lock sits on the box, so it hides and pulses with it.
        engine::GameObject* lock = engine::GameObject::Create("Lock", body->transform());
        lock->transform()->SetLocalPosition({0, 0.62f, -0.05f});
        Picture(lock, "story/marker_lock", {80, 90}, {0.5f, 0.5f}, kSortingOrder + 1);
        engine::GameObject* star = engine::GameObject::Create("StarPosition", root->transform());
        star->transform()->SetLocalPosition({0, 0.62f, -0.1f});
        auto* collider = root->AddComponent<engine::BoxCollider>();
        collider->SetIsTrigger(true);
        collider->SetCenter({0, 0.85f, 0});  // the box stands on its pivot
        StorytimeHint* hint = tutorial ? root->AddComponent<TutorialStoryTimeHint>() : root->AddComponent<StorytimeHint>();
        hint->child = body;
        hint->lockGraphic = lock;
        hint->starPosition = star->transform();
        hint->boxCollider = collider;
        hint->colliderSize = {1.8f, 1.7f, 1};
        collider->SetSize({0, 0, 0});  // no taps until shown
        return root;
    };
    return marker;
}

engine::Template MakeEdgeMarkerTemplate(const char* art) {
    engine::Template marker;
    marker.name = "EdgeMarker";
    marker.build = [art](engine::Transform* parent) {
        // The root takes the mirror on the right edge; the body squeezes under the finger.
        engine::GameObject* root = engine::GameObject::Create("EdgeMarker", parent);
        engine::GameObject* body = engine::GameObject::Create("Body", root->transform());
        // Under 1 unit wide: the marker stands 0.5 from the view's edge and must show whole.
        Picture(body, art, {90, 90}, {0.5f, 0.5f}, kSortingOrder + 10);
        auto* collider = body->AddComponent<engine::BoxCollider>();
        collider->SetIsTrigger(true);
        collider->SetSize({0.95f, 0.95f, 0.2f});
        body->AddComponent<ClickableUIHint>();
        return root;
    };
    return marker;
}

engine::Template MakeItemHintTemplate() {
    engine::Template hint;
    hint.name = "ItemHint";
    hint.build = [](engine::Transform* parent) {
        // A golden arrow over the box's lock, pointing at it: no collider, so the box takes the tap.
        engine::GameObject* root = engine::GameObject::Create("ItemHint", parent);
        engine::GameObject* body = engine::GameObject::Create("Arrow", root->transform());
        body->transform()->SetLocalPosition({0, 0.75f, -0.3f});
        Picture(body, "hints/box_arrow", {110, 136}, {0.5f, 0.0f}, kSortingOrder);
        auto* item = root->AddComponent<ItemHint>();
        item->picture = body->transform();
        return root;
    };
    return hint;
}
