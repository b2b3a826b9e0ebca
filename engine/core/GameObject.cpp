/*
 * Builds scene objects around a Transform made in the constructor, and hands creation, activation
 * changes and new components to the current Engine. The lookups scan the engine's object list in
 * order, passing over objects marked for destruction or inactive in the hierarchy.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(const std::string& name) : name_(name) {
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    // Taken before the move, which leaves the unique_ptr null. The transform becomes component 0.
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return Engine::Current().CreateObject(name, parent);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Read before the flag flips, as the engine is told the earlier hierarchy state.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    Engine::Current().OnActiveChanged(this, was);
}

// Only the root's scene_ counts, so a reparented child needs no update of its own.
Scene* GameObject::scene() const { return transform_->root()->gameObject()->scene_; }

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    // The owner is set before the engine is notified, since Component::GetComponent dereferences
    // it.
    component->gameObject_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    Engine::Current().OnComponentAdded(raw);
}

GameObject* GameObject::Find(const std::string& name) {
    for (auto& o : Engine::Current().objects())
        if (!o->IsMarkedForDestroy() && o->name_ == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    for (auto& o : Engine::Current().objects())
        if (!o->IsMarkedForDestroy() && o->tag_ == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> found;
    for (auto& o : Engine::Current().objects())
        if (!o->IsMarkedForDestroy() && o->tag_ == tag && o->activeInHierarchy()) found.push_back(o.get());
    return found;
}

}  // namespace engine
