/*
 * Checks the order in which renderers are drawn. The fixture owns an Engine, fills it with sprites
 * and asks its RenderModule for a DrawList, which the tests compare mostly by object name. Pieces
 * sort by layer, then order, then depth along the view with the farthest first, then creation; an
 * enabled SortingGroup places the pieces under it as one block. The last test compares the
 * module's list with one built from a fresh scan through thousands of random changes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// A camera's place, looking along +z from z = -10.
const DrawView kView{{0, 0, -10}, Quat::identity(), ~0};

// Something a back end draws itself that is not a renderer (as the desktop draws skeletons).
class Drawable : public Behaviour {};

class DrawOrderTest : public ::testing::Test {
protected:
    // The world position is set after the parent, so z is the depth the view sees wherever the
    // parent stands.
    SpriteRenderer* Sprite(const std::string& name, const std::string& layer, int order, float z,
                           Transform* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform()->SetPosition({0, 0, z});
        auto* r = o->AddComponent<SpriteRenderer>();
        // Here Sprite alone means the method above, but a name before :: is looked up among types
        // and namespaces, so this still reaches the class.
        r->SetSprite(Sprite::Create(name, nullptr, Rect{0, 0, 100, 100}));
        r->SetSortingLayerName(layer);
        r->SetSortingOrder(order);
        return r;
    }
    std::vector<DrawItem> List(const DrawView& view = kView, const std::vector<Behaviour*>& others = {}) {
        return engine.Module<RenderModule>().DrawList(view, others);
    }
    // Goes by drawable because renderer may be null for pieces that are not renderers.
    static std::vector<std::string> Names(const std::vector<DrawItem>& items) {
        std::vector<std::string> names;
        for (const DrawItem& item : items) names.push_back(item.drawable->gameObject()->name());
        return names;
    }
    using Names_ = std::vector<std::string>;

    // Declared before the engine, so it is there while the engine starts and, as members are
    // destroyed in reverse, while it shuts down.
    testsupport::LogCapture log;
    Engine engine;
};

// The sprites are chosen so that an earlier key has to overrule a later one: "front layer" has
// order -50 yet comes last, and "order -1" is nearest to the camera yet comes first. From z = -10,
// "far" is 14 away and "near" is 8.
TEST_F(DrawOrderTest, LayerThenOrderThenFartherFirstThenCreationOrder) {
    Sprite("front layer", "ForeGround", -50, 5);
    Sprite("order 3", "Default", 3, 0);
    Sprite("order 1 near", "Default", 1, -2);
    Sprite("order 1 far", "Default", 1, 4);
    Sprite("order 1 far, made later", "Default", 1, 4);
    Sprite("order -1", "Default", -1, -9);
    EXPECT_EQ(Names(List()), (Names_{"order -1", "order 1 far", "order 1 far, made later", "order 1 near", "order 3",
                                     "front layer"}));
    std::vector<DrawItem> list = List();
    EXPECT_EQ(list.back().sortingLayer, 1);
    EXPECT_EQ(list.front().sortingLayer, 0);
    EXPECT_EQ(list.front().renderer, list.front().drawable);

    // Depth is measured along the view: turned half round, the view sees the near one as far.
    DrawView turned{{0, 0, 10}, Quat::Euler(0, 180, 0), ~0};
    // Seen from z = 10 the depths are 12 for z = -2 and 6 for z = 4, so near and far change
    // places. The two far sprites still tie and keep their creation order.
    EXPECT_EQ(Names(List(turned)), (Names_{"order -1", "order 1 near", "order 1 far", "order 1 far, made later",
                                           "order 3", "front layer"}));
    EXPECT_TRUE(log.entries().empty()) << log.Dump();
}

TEST_F(DrawOrderTest, OnOneObjectPiecesKeepTheOrderTheirComponentsWereAdded) {
    SpriteRenderer* first = Sprite("first", "Default", 0, 0);
    Sprite("second", "Default", 0, 0);
    // A mesh renderer added later to the first object draws after it, before the second object.
    auto* mesh = first->gameObject()->AddComponent<MeshRenderer>();
    first->gameObject()->AddComponent<MeshFilter>();
    (void)mesh;
    std::vector<DrawItem> list = List();
    ASSERT_EQ(list.size(), 2u) << "a mesh renderer without a mesh has nothing to draw";
    auto meshOf = std::make_shared<Mesh>("m");
    meshOf->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // The mesh arrives after a list has already been built, so the next one has to notice the
    // change in the filter.
    first->GetComponent<MeshFilter>()->SetSharedMesh(meshOf);
    list = List();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].drawable, first);
    EXPECT_EQ(list[1].drawable, mesh);
    EXPECT_EQ(Names(list)[2], "second");
}

// Members sort among themselves by their own values: body (5) before hat (10), and tail last for
// its layer. The block as a whole takes its place by the group's layer, order and position, so
// hat's own z of -5 does not pull it forward.
TEST_F(DrawOrderTest, ASortingGroupSortsAsOnePieceAtItsOwnPlace) {
    GameObject* creature = GameObject::Create("creature");
    creature->transform()->SetPosition({0, 0, 1});
    auto* group = creature->AddComponent<SortingGroup>();
    Sprite("hat", "Default", 10, -5, creature->transform());
    Sprite("body", "Default", 5, 3, creature->transform());
    Sprite("tail", "ForeGround", -3, 3, creature->transform());  // inside the group, its own layer still counts
    Sprite("leaf behind", "Default", 0, 2);
    Sprite("leaf in front", "Default", 0, 0);
    Sprite("leaf level", "Default", 0, 1);
    Sprite("stone", "Default", 1, 9);
    // The group at order 0, depth 1: after what is farther, before what is nearer; a piece outside
    // any group at its very depth comes first.
    EXPECT_EQ(Names(List()), (Names_{"leaf behind", "leaf level", "body", "hat", "tail", "leaf in front", "stone"}));
    for (const DrawItem& item : List())
        EXPECT_EQ(item.sortingLayer, 0) << item.drawable->gameObject()->name() << ": the group's layer counts outside";

    group->SetSortingLayerName("ForeGround");
    EXPECT_EQ(Names(List()), (Names_{"leaf behind", "leaf level", "leaf in front", "stone", "body", "hat", "tail"}));
    EXPECT_EQ(List().back().sortingLayer, 1);

    // The same order as before, reached another way: body and hat now follow the stone with orders
    // 5 and 10 in Default, and tail goes last by its own ForeGround.
    group->SetEnabled(false);  // without the group each member sorts by its own values
    EXPECT_EQ(Names(List()),
              (Names_{"leaf behind", "leaf level", "leaf in front", "stone", "body", "hat", "tail"}));
    group->SetEnabled(true);
    group->SetSortingLayerName("Default");
    group->SetSortingOrder(1);
    // Tied with the stone (order 1) but nearer: drawn after it.
    EXPECT_EQ(Names(List()), (Names_{"leaf behind", "leaf level", "leaf in front", "stone", "body", "hat", "tail"}));
    creature->transform()->SetPosition({0, 0, 20});
    EXPECT_EQ(Names(List()), (Names_{"leaf behind", "leaf level", "leaf in front", "body", "hat", "tail", "stone"}));
}

// The groups tie in layer, order and depth, so a comes first because it was created first. Members
// are made alternately and share the orders -5 and 5, so sorting them without their groups would
// mix the two.
TEST_F(DrawOrderTest, TwoGroupsThatTieKeepTheirMembersTogetherInCreationOrder) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<SortingGroup>();
    GameObject* b = GameObject::Create("b");
    b->AddComponent<SortingGroup>();
    Sprite("b low", "Default", -5, 0, b->transform());
    Sprite("a high", "Default", 5, 0, a->transform());
    Sprite("b high", "Default", 5, 0, b->transform());
    Sprite("a low", "Default", -5, 0, a->transform());
    EXPECT_EQ(Names(List()), (Names_{"a low", "a high", "b low", "b high"}));
}

TEST_F(DrawOrderTest, OtherPiecesSortByTheRendererOnTheirObject) {
    Sprite("back", "Default", 0, 0);
    SpriteRenderer* lifted = Sprite("lifted", "Default", 4, 0);
    lifted->SetSprite(nullptr);  // nothing to draw itself, but it gives its object's sorting
    auto* onLifted = lifted->gameObject()->AddComponent<Drawable>();
    auto* plain = GameObject::Create("plain")->AddComponent<Drawable>();
    Sprite("front", "Default", 1, 0);
    // onLifted takes order 4 from the renderer beside it and goes last. plain has no renderer, so
    // it sorts as order 0 in Default and follows back, which was created earlier at the same
    // depth.
    std::vector<DrawItem> list = List(kView, {onLifted, plain});
    EXPECT_EQ(Names(list), (Names_{"back", "plain", "front", "lifted"}));
    EXPECT_EQ(list[1].renderer, nullptr);
    EXPECT_EQ(list[3].drawable, onLifted);

    // Switched off, inactive or culled pieces are left out; a renderer given again is not doubled.
    plain->SetEnabled(false);
    // The layer belongs to the object, so the renderer and the Drawable on it move to layer 9
    // together, and the mask below clears just that bit.
    onLifted->gameObject()->SetLayer(9);
    EXPECT_EQ(Names(List({kView.position, kView.rotation, ~(1 << 9)}, {onLifted, plain, lifted})),
              (Names_{"back", "front"}));
}

TEST_F(DrawOrderTest, AnUnknownLayerIsLoggedOnceAndSortsAsDefault) {
    Sprite("mist", "Mist", 2, 0);
    Sprite("default", "Default", 1, 0);
    Sprite("front", "ForeGround", 0, 0);
    EXPECT_EQ(Names(List()), (Names_{"default", "mist", "front"}));
    List();
    EXPECT_EQ(log.CountContaining("Mist"), 1) << log.Dump();

    // The layer list is set by a static call and not through this test's engine, so the destructor
    // puts it back for the tests that follow.
    struct Restore {
        ~Restore() { SortingLayer::SetLayers({"Default", "ForeGround"}); }
    } restore;
    // Default moves from index 0 to 1, and sprites made earlier must still be found under their
    // layer's name.
    SortingLayer::SetLayers({"Back", "Default", "ForeGround"});
    Sprite("back", "Back", 99, 0);
    EXPECT_EQ(Names(List()), (Names_{"back", "default", "mist", "front"}));
}

// The kept list against a look at every object of the scene, through random changes of every
// kind that decides whether a renderer is drawn: the same pieces in the same order.
TEST_F(DrawOrderTest, TheKeptListDrawsWhatAScanOfEveryObjectWouldDraw) {
    // A fixed seed makes a failure repeat at the same step. The remainder is used because the
    // output of mt19937 is set by the standard, while that of the library's distributions is not.
    std::mt19937 rng(20260115);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<Ref<GameObject>> objects;
    std::vector<Ref<SortingGroup>> groups;
    // The slow reference list. It shares IsDrawn, ItemFor and Sort with the renderer's code, so
    // the comparison tests which renderers the module keeps track of, not the sorting rules
    // themselves.
    auto scan = [&](const DrawView& view) {
        std::vector<DrawItem> items;
        for (Renderer* r : FindObjectsOfType<Renderer>())
            if (DrawOrder::IsDrawn(*r, view.cullingMask)) items.push_back(DrawOrder::ItemFor(r));
        DrawOrder::Sort(items, view);
        return items;
    };
    // Drops refs whose object is gone and tells whether some remain. It must run before an index
    // is picked, since pick(0) would divide by zero.
    auto alive = [&](auto& refs) {
        std::erase_if(refs, [](const auto& ref) { return !ref; });
        return !refs.empty();
    };
    for (int step = 0; step < 3000; ++step) {
        switch (pick(12)) {
            case 0:
            case 1: {
                Transform* parent = alive(objects) && pick(2) ? objects[pick(int(objects.size()))]->transform() : nullptr;
                GameObject* o = GameObject::Create("o" + std::to_string(step), parent);
                o->transform()->SetLocalPosition({0, 0, static_cast<float>(pick(5) - 2)});
                if (pick(4)) {
                    auto* r = o->AddComponent<SpriteRenderer>();
                    if (pick(5)) r->SetSprite(Sprite::Create("s", nullptr, Rect{0, 0, 10, 10}));
                    r->SetSortingOrder(pick(3));
                    if (!pick(4)) r->SetSortingLayerName("ForeGround");
                } else {
                    groups.emplace_back(o->AddComponent<SortingGroup>());
                }
                objects.emplace_back(o);
                break;
            }
            case 2:
                if (alive(objects)) objects[pick(int(objects.size()))]->SetActive(pick(3) != 0);
                break;
            case 3:
                if (alive(objects))
                    if (auto* r = objects[pick(int(objects.size()))]->GetComponent<Renderer>()) r->SetEnabled(pick(3) != 0);
                break;
            case 4:
                if (alive(objects)) Destroy(objects[pick(int(objects.size()))].get());
                break;
            case 5:
                if (alive(objects)) DestroyImmediate(objects[pick(int(objects.size()))].get());
                break;
            case 6:
                if (alive(objects))
                    if (auto* r = objects[pick(int(objects.size()))]->GetComponent<SpriteRenderer>())
                        r->SetSprite(pick(2) ? Sprite::Create("s", nullptr, Rect{0, 0, 10, 10}) : nullptr);
                break;
            case 7:
                if (alive(objects)) objects[pick(int(objects.size()))]->SetLayer(pick(2) ? 0 : 9);
                break;
            case 8:
                if (alive(groups)) groups[pick(int(groups.size()))]->SetEnabled(pick(2) != 0);
                break;
            case 9:
                if (objects.size() > 1 && alive(objects)) {
                    // Pruning may have left a single object; child and parent are then the same
                    // and nothing moves. The IsChildOf test keeps an object from being put under
                    // its own descendant.
                    GameObject* child = objects[pick(int(objects.size()))].get();
                    GameObject* parent = objects[pick(int(objects.size()))].get();
                    if (child != parent && !parent->transform()->IsChildOf(child->transform()))
                        child->transform()->SetParent(pick(3) ? parent->transform() : nullptr, true);
                }
                break;
            case 10:
                if (alive(objects))
                    if (auto* r = objects[pick(int(objects.size()))]->GetComponent<Renderer>()) Destroy(r);
                break;
            default:
                engine.Step(1 / 60.f);
                break;
        }
        // The second mask hides layer 9, which case 7 hands out. Alternating the masks shows that
        // culling for one view leaves nothing behind in the next.
        for (int mask : {~0, ~(1 << 9)}) {
            const DrawView view{{0, 0, -10}, Quat::identity(), mask};
            std::vector<DrawItem> kept = List(view), scanned = scan(view);
            // ASSERT and not EXPECT, because the loop below indexes both lists by one counter.
            ASSERT_EQ(kept.size(), scanned.size()) << "step " << step;
            for (size_t i = 0; i < kept.size(); ++i) ASSERT_EQ(kept[i].drawable, scanned[i].drawable) << "step " << step;
        }
    }
}

}  // namespace
