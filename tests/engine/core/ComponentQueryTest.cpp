/*
 * Checks the order and the activity filter of the upward component search on a chain of three
 * objects. A query lists the object's own components first, then those of the ancestors going up,
 * and components on one object come in the order they were added. Inactive objects are left out
 * unless true is passed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

class Marker : public Behaviour {};

TEST(ComponentQuery, ComponentsInParentSelfFirstThenUpActiveOnlyUnlessAsked) {
    Engine engine;
    GameObject* root = GameObject::Create("root");
    GameObject* middle = GameObject::Create("middle", root->transform());
    GameObject* leaf = GameObject::Create("leaf", middle->transform());
    Marker* r = root->AddComponent<Marker>();
    Marker* m1 = middle->AddComponent<Marker>();
    Marker* m2 = middle->AddComponent<Marker>();
    Marker* l = leaf->AddComponent<Marker>();

    EXPECT_EQ(l->GetComponentsInParent<Marker>(), (std::vector<Marker*>{l, m1, m2, r}));
    EXPECT_EQ(middle->GetComponentsInParent<Marker>(), (std::vector<Marker*>{m1, m2, r}));

    // An inactive middle makes the leaf inactive too; only the root stays.
    middle->SetActive(false);
    EXPECT_EQ(leaf->GetComponentsInParent<Marker>(), (std::vector<Marker*>{r}));
    EXPECT_EQ(leaf->GetComponentsInParent<Marker>(true), (std::vector<Marker*>{l, m1, m2, r}));
    middle->SetActive(true);
    // Only the starting object is off now, and the search still goes on to the active ancestors
    // above it.
    leaf->SetActive(false);
    EXPECT_EQ(leaf->GetComponentsInParent<Marker>(), (std::vector<Marker*>{m1, m2, r}));
}

}  // namespace
