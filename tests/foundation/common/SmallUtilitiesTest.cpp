/*
 * Exercises a set of small helpers: linear remapping, timed self-destruction, resource lookup,
 * rectangle geometry and text colour tweens. Most tests build objects in the fixture's engine,
 * step it by frames or seconds, and compare the state before and after the step. Deferred work
 * such as callbacks, removals and tweens moves on only through those steps, so the place of a
 * check relative to a step is part of what is tested.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Time.h"
#include "foundation/common/DestroySelf.h"
#include "engine/ui/Text.h"
#include "foundation/common/MathExtensions.h"
#include "foundation/common/PlumTweenExt.h"
#include "foundation/common/RectTransformExtensions.h"
#include "foundation/common/ResourcesHelper.h"

using namespace engine;

class SmallUtilities : public testsupport::EngineTest {};

TEST_F(SmallUtilities, RemapExtrapolatesWithoutClamping) {
    struct Case { float x, x1, x2, y1, y2, expected; };
    // 15 lies 1.5 times along 0 to 10, so it maps to 1.5 and is not held at 1. The third case has
    // a reversed target range, where the start of the input maps to 1.
    for (Case c : {Case{5, 0, 10, 0, 1, 0.5f}, Case{15, 0, 10, 0, 1, 1.5f}, Case{0, 0, 10, 1, 0, 1.0f},
                   Case{-5, 0, 10, 0, 1, -0.5f}})
        EXPECT_FLOAT_EQ(MathExtensions::Remap(c.x, c.x1, c.x2, c.y1, c.y2), c.expected) << c.x;
}

TEST_F(SmallUtilities, DestroySelfCallsBackAfterInitReturnsThenRemovesObject) {
    GameObject* effect = GameObject::Create("effect");
    Ref<GameObject> ref(effect);
    int called = 0;
    effect->AddComponent<DestroySelf>()->Init(0, [&] { ++called; });
    // Even a delay of zero does not run the callback inside Init; it comes with the next frame.
    // The Ref turns false once the object is gone, which makes it usable here where the raw
    // pointer would dangle.
    EXPECT_EQ(called, 0);
    StepFrames(1);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(ref);
}

TEST_F(SmallUtilities, DestroySelfWaitsScaledTime) {
    GameObject* sound = GameObject::Create("sound");
    Ref<GameObject> ref(sound);
    sound->AddComponent<DestroySelf>()->Init(1.0f);
    Time::SetTimeScale(0.5f);
    // At half speed 1.9 seconds count as 0.95, short of the one second asked for. The further 0.2
    // brings the count to 1.05 and the object goes.
    StepSeconds(1.9);
    EXPECT_TRUE(ref);
    StepSeconds(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(SmallUtilities, ResourceLoadersFindRegisteredItemsAndGraphs) {
    EXPECT_EQ(ResourcesHelper::GetUnlockableItem("NoSuchItem"), nullptr);
    auto lamp = std::make_shared<Template>();
    lamp->name = "Lamp";
    // Callers pass the bare name; the helper looks it up under its own folder prefix, so the
    // registered path must carry that prefix.
    Resources::Register("Unlockable Items/Lamp", lamp);
    EXPECT_EQ(ResourcesHelper::GetUnlockableItem("Lamp"), lamp);

    auto text = std::make_shared<TextAsset>();
    text->text = R"({"units": []})";
    Resources::Register("Story Flows/Picnic", text);
    auto graph = ResourcesHelper::GetStoryTimeFlow("Picnic");
    ASSERT_TRUE(graph);
    // The graph is built from the JSON text and named after the requested story, not after the
    // full resource path.
    EXPECT_EQ(graph->name, "Picnic");
    EXPECT_TRUE(graph->definition.contains("units"));

    std::shared_ptr<FlowGraphAsset> loaded;
    bool called = false;
    ResourcesHelper::GetStoryTimeFlowAsync("Picnic", [&](std::shared_ptr<FlowGraphAsset> g) {
        called = true;
        loaded = g;
    });
    // The asynchronous load also lowers the engine's background loading priority. Its callback
    // waits for a frame even though the resource is already registered, so callers cannot count on
    // a result when the call returns.
    EXPECT_EQ(ResourcesHelper::backgroundLoadingPriority(), ThreadPriority::Low);
    EXPECT_FALSE(called);
    StepFrames(1);
    EXPECT_TRUE(called);
    EXPECT_TRUE(loaded);

    auto broken = std::make_shared<TextAsset>();
    broken->text = "{not json";
    Resources::Register("Story Flows/Broken", broken);
    EXPECT_EQ(ResourcesHelper::GetStoryTimeFlow("Broken"), nullptr);
    EXPECT_TRUE(log.HasContaining("Story Flows/Broken"));

    // A graph registered as an asset is checked too.
    auto registered = std::make_shared<FlowGraphAsset>();
    // This is well-formed JSON, so only the check of unit types can reject it. The result is null,
    // as for unreadable text, and the log names the graph and the unit.
    registered->definition = nlohmann::json::parse(R"({"units": [{"id": "odd", "type": "NoSuchUnit"}]})");
    Resources::Register("Story Flows/Odd", registered);
    EXPECT_EQ(ResourcesHelper::GetStoryTimeFlow("Odd"), nullptr);
    EXPECT_TRUE(log.HasContaining("Flow graph 'Story Flows/Odd', unit 'odd': unknown unit type"));
}

TEST_F(SmallUtilities, WorldRectsAndOverlaps) {
    GameObject* canvas = GameObject::Create("canvas");
    auto* root = canvas->AddComponent<RectTransform>();
    root->SetSizeDelta({1000, 1000});
    auto make = [&](Vec2 pos, Vec2 size) {
        GameObject* o = GameObject::Create("panel", canvas->transform());
        auto* r = o->AddComponent<RectTransform>();
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(pos);
        return r;
    };
    RectTransform* a = make({0, 0}, {100, 50});
    RectTransform* b = make({100, 0}, {100, 50});  // touches a's right edge
    RectTransform* c = make({90, 10}, {100, 50});
    // The scale doubles world sizes: panel a, 100 by 50 and centred on the origin, becomes 200 by
    // 100 with its corner at (-100, -50).
    canvas->transform()->SetLocalScale({2, 2, 1});
    Rect world = RectTransformExtensions::WorldRect(*a);
    EXPECT_FLOAT_EQ(world.width, 200);
    EXPECT_FLOAT_EQ(world.height, 100);
    EXPECT_FLOAT_EQ(world.x, -100);
    // Before scaling, a ends at x = 50, exactly where b begins, and a shared edge is no overlap.
    // Panel c begins at 40, so it does overlap a.
    EXPECT_FALSE(RectTransformExtensions::Overlaps(*a, *b));
    EXPECT_TRUE(RectTransformExtensions::Overlaps(*a, *c));
    Rect corner = RectTransformExtensions::GetWorldRect(*a);
    EXPECT_FLOAT_EQ(corner.x, -100);
    EXPECT_FLOAT_EQ(corner.y, -50);
    Rect viewport = RectTransformExtensions::ViewportRect(*c);
    // The viewport rectangle is made of the anchored position and the size, so the canvas scale
    // does not show in it.
    EXPECT_EQ(viewport, (Rect{90, 10, 100, 50}));

    b->SetSizeDelta({-100, 50});  // a rectangle of negative width spanning [0, 200] after normalising
    b->SetAnchoredPosition({150, 0});
    EXPECT_FALSE(RectTransformExtensions::Overlaps(*a, *b));
    EXPECT_TRUE(RectTransformExtensions::Overlaps(*c, *b, true));
}

TEST_F(SmallUtilities, TextColourTweenReachesItsTargetAndDiesWithTheText) {
    GameObject* label = GameObject::Create("label");
    auto* text = label->AddComponent<Text>();
    text->SetColor(Color(1, 1, 1, 1));
    PlumTweenExt::TweenColorText(*text, Color(1, 0, 0, 0), 0.5f);
    StepSeconds(0.25);
    // Halfway through the half second, green and alpha have each gone from 1 to about 0.5; the
    // tolerance allows for whole frame steps. After the end the colour must equal the target
    // exactly.
    EXPECT_NEAR(text->color().g, 0.5f, 0.05f);
    EXPECT_NEAR(text->color().a, 0.5f, 0.05f);
    StepSeconds(0.3);
    EXPECT_EQ(text->color(), Color(1, 0, 0, 0));

    auto handle = PlumTweenExt::TweenColorText(*text, Color(0, 0, 1, 1), 1.0f);
    // The tween has a full second to run, so only the destruction of its text can have stopped it
    // two frames later.
    Destroy(label);
    StepFrames(2);
    EXPECT_FALSE(handle.IsRunning());
}
