/*
 * Covers three things renderers do: handing out shared or own materials, computing world bounds
 * for sprites, and telling behaviours on the same object when they enter or leave a camera's view.
 * Visibility is worked out during an engine step from the views a provider returns, so the fixture
 * changes the box or the views, steps once, and compares the full list of callbacks so far.
 * Repeated steps without a change must add nothing to that list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// Compared with a tolerance because rotation and scale bring rounding with them.
void ExpectBounds(const Bounds& b, Vec3 center, Vec3 size) {
    EXPECT_NEAR(b.center.x, center.x, 1e-5);
    EXPECT_NEAR(b.center.y, center.y, 1e-5);
    EXPECT_NEAR(b.center.z, center.z, 1e-5);
    EXPECT_NEAR(b.size().x, size.x, 1e-5);
    EXPECT_NEAR(b.size().y, size.y, 1e-5);
    EXPECT_NEAR(b.size().z, size.z, 1e-5);
}

// Keeps the callbacks in the order they came. The list grows until a test clears it, so a doubled
// or missing call shows up in the next comparison.
class VisibilityLog : public Behaviour {
public:
    void OnBecameVisible() override { calls.push_back("visible"); }
    void OnBecameInvisible() override { calls.push_back("invisible"); }
    std::vector<std::string> calls;
};

TEST(Renderer, OwnMaterialIsACopyThatLeavesTheSharedOneAlone) {
    Engine engine;
    auto shine = std::make_shared<Material>("BoxShine");
    auto picture = std::make_shared<Texture>("box", 256, 128);
    shine->SetFloat("_ShinePos", -1.5f);
    shine->SetMainTexture(picture);
    shine->SetColor("_OutlineColor", Color{1, 0.5f, 0, 1});

    auto* first = GameObject::Create("box 1")->AddComponent<SpriteRenderer>();
    auto* second = GameObject::Create("box 2")->AddComponent<SpriteRenderer>();
    first->SetSharedMaterial(shine);
    second->SetSharedMaterial(shine);

    // Shared: a change through one renderer shows on the other.
    second->sharedMaterial()->SetFloat("_OutlineSize", 0.08f);
    EXPECT_FLOAT_EQ(first->sharedMaterial()->GetFloat("_OutlineSize"), 0.08f);

    // The first call to material() copies the shared material and puts the copy in its place,
    // which is why sharedMaterial() returns the same object afterwards.
    std::shared_ptr<Material> own = first->material();
    EXPECT_NE(own, shine);
    EXPECT_EQ(first->material(), own);  // made once
    EXPECT_EQ(first->sharedMaterial(), own);
    EXPECT_EQ(own->name(), "BoxShine (Instance)");
    EXPECT_FLOAT_EQ(own->GetFloat("_ShinePos"), -1.5f);
    // The copy points to the same texture object; the texture itself is not duplicated.
    EXPECT_EQ(own->mainTexture(), picture);
    EXPECT_EQ(own->GetColor("_OutlineColor"), (Color{1, 0.5f, 0, 1}));

    own->SetFloat("_ShinePos", 2.0f);
    own->SetColor(Color{1, 1, 1, 0.5f});
    EXPECT_FLOAT_EQ(shine->GetFloat("_ShinePos"), -1.5f);
    EXPECT_EQ(shine->color(), Color::white());
    EXPECT_EQ(second->sharedMaterial(), shine);
    // Separation holds the other way too: a later change to the original does not reach the copy.
    shine->SetFloat("_ShinePos", 3.0f);
    EXPECT_FLOAT_EQ(own->GetFloat("_ShinePos"), 2.0f);

    // Sharing again drops the copy; the next material() makes a fresh one.
    first->SetSharedMaterial(shine);
    EXPECT_NE(first->material(), own);
    // The value 3 was set after the first copy was made, so it shows that this copy was taken
    // anew.
    EXPECT_FLOAT_EQ(first->material()->GetFloat("_ShinePos"), 3.0f);

    // A renderer without any material gets a fresh one of its own.
    auto* bare = GameObject::Create("bare")->AddComponent<SpriteRenderer>();
    EXPECT_EQ(bare->sharedMaterial(), nullptr);
    // sharedMaterial() only reports what is there, while material() creates one when there is
    // none.
    ASSERT_NE(bare->material(), nullptr);
    EXPECT_FALSE(bare->material()->HasProperty("_ShinePos"));
}

TEST(SpriteRenderer, BoundsFollowRectPivotDrawModeAndTransform) {
    Engine engine;
    struct Case {
        const char* label;
        Rect rect;
        Vec2 pivot;
        Vec3 position, scale;
        float zRotation;
        bool flipX;
        bool sliced;
        Vec2 slicedSize;
        Vec3 center, size;
    };
    // A sprite of 200 by 100 pixels covers 2 by 1 units here. The negative scale must still give a
    // positive size. A pivot at the bottom edge puts the centre 0.5 above the position; a pivot at
    // the left edge would put it at +1, and the flip mirrors that to -1. A turn of 90 degrees
    // swaps width and height. The sliced case ignores the rect and scales its own size of 3 by 1
    // to 6 by 2.
    const std::vector<Case> cases = {
        {"centred", {0, 0, 200, 100}, {0.5f, 0.5f}, {1, 2, 0}, {1, 1, 1}, 0, false, false, {}, {1, 2, 0}, {2, 1, 0}},
        {"scaled", {0, 0, 200, 100}, {0.5f, 0.5f}, {0, 0, 0}, {1.5f, -2, 1}, 0, false, false, {}, {0, 0, 0}, {3, 2, 0}},
        {"bottom", {0, 0, 200, 100}, {0.5f, 0}, {0, 0, 5}, {1, 1, 1}, 0, false, false, {}, {0, 0.5f, 5}, {2, 1, 0}},
        {"flipped", {0, 0, 200, 100}, {0, 0.5f}, {0, 0, 0}, {1, 1, 1}, 0, true, false, {}, {-1, 0, 0}, {2, 1, 0}},
        {"rotated", {0, 0, 200, 100}, {0.5f, 0.5f}, {0, 0, 0}, {1, 1, 1}, 90, false, false, {}, {0, 0, 0}, {1, 2, 0}},
        {"sliced", {0, 0, 64, 64}, {0.5f, 0.5f}, {0, 0, 0}, {2, 2, 1}, 0, false, true, {3, 1}, {0, 0, 0}, {6, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameObject* object = GameObject::Create(c.label);
        object->transform()->SetLocalPosition(c.position);
        object->transform()->SetLocalScale(c.scale);
        object->transform()->SetLocalEulerAngles({0, 0, c.zRotation});
        auto* r = object->AddComponent<SpriteRenderer>();
        r->SetSprite(Sprite::Create("sprite", nullptr, c.rect, c.pivot));
        r->SetFlipX(c.flipX);
        if (c.sliced) {
            // The mode comes first because switching to sliced takes the sprite's size as a start;
            // the wanted size then replaces it.
            r->SetDrawMode(SpriteDrawMode::Sliced);
            r->SetSize(c.slicedSize);
        }
        ExpectBounds(r->bounds(), c.center, c.size);
    }

    // Switching to sliced starts from the sprite's own size.
    auto* frame = GameObject::Create("frame")->AddComponent<SpriteRenderer>();
    frame->SetSprite(Sprite::Create("frame", nullptr, {0, 0, 300, 150}));
    frame->SetDrawMode(SpriteDrawMode::Sliced);
    EXPECT_EQ(frame->size(), (Vec2{3, 1.5f}));
}

class RendererVisibility : public ::testing::Test {
protected:
    // Members are built in the order they are declared: the engine must exist before the box, and
    // the box before the components added to it.
    Engine engine;
    // The view spans -5 to 5 on both axes, and its mask lets every layer through.
    std::vector<CameraView> views{{Rect{-5, -5, 10, 10}, ~0}};
    GameObject* box = GameObject::Create("box");
    VisibilityLog* log = box->AddComponent<VisibilityLog>();
    SpriteRenderer* renderer = box->AddComponent<SpriteRenderer>();

    void SetUp() override {
        // The provider reads the member each time it is called, so a test can edit views between
        // steps without registering again.
        engine.Module<RenderModule>().SetViewProvider([this] { return views; });
        renderer->SetSprite(Sprite::Create("box", nullptr, {0, 0, 100, 100}));
        // The box is one unit wide and starts well outside the view, so the first step gives no
        // callback.
        box->transform()->SetPosition({20, 0, 0});
    }
    void StepAndExpect(bool visible, std::vector<std::string> calls) {
        engine.Step(0.1f);
        EXPECT_EQ(renderer->isVisible(), visible);
        EXPECT_EQ(log->calls, calls);
    }
};

TEST_F(RendererVisibility, CallbacksFireOnceOnEnteringAndLeavingTheView) {
    StepAndExpect(false, {});
    // The left edge of the box lies at 5.4 - 0.5 = 4.9, just inside the view that ends at 5.
    box->transform()->SetPosition({5.4f, 0, 0});  // overlaps the right edge by 0.1
    StepAndExpect(true, {"visible"});
    StepAndExpect(true, {"visible"});
    box->transform()->SetPosition({5.5f, 0, 0});  // touches the edge only
    StepAndExpect(false, {"visible", "invisible"});
    StepAndExpect(false, {"visible", "invisible"});

    // A second camera that sees it is enough.
    views.push_back({Rect{5, -1, 10, 2}, ~0});
    // The second view begins at x = 5 and covers the box, although the first still misses it.
    StepAndExpect(true, {"visible", "invisible", "visible"});
}

TEST_F(RendererVisibility, DisabledCulledOrEmptyRenderersAreNotVisible) {
    box->transform()->SetPosition({0, 0, 0});
    StepAndExpect(true, {"visible"});
    renderer->SetEnabled(false);
    StepAndExpect(false, {"visible", "invisible"});
    renderer->SetEnabled(true);
    StepAndExpect(true, {"visible", "invisible", "visible"});
    box->SetActive(false);
    StepAndExpect(false, {"visible", "invisible", "visible", "invisible"});
    box->SetActive(true);
    StepAndExpect(true, {"visible", "invisible", "visible", "invisible", "visible"});
    // Cleared while the box is visible, so the next expected entry is a lone "invisible".
    log->calls.clear();

    box->SetLayer(5);
    // Clears bit 5, the layer the box was just moved to.
    views[0].cullingMask = ~(1 << 5);
    StepAndExpect(false, {"invisible"});
    views[0].cullingMask = ~0;
    // The mask is restored first, so the missing sprite alone keeps the box hidden. It was already
    // out of view, so no second "invisible" follows.
    renderer->SetSprite(nullptr);
    StepAndExpect(false, {"invisible"});

    // No cameras, nothing seen.
    renderer->SetSprite(Sprite::Create("box", nullptr, {0, 0, 100, 100}));
    // The sprite is back, which leaves the empty provider as the only reason not to be seen.
    engine.Module<RenderModule>().SetViewProvider({});
    StepAndExpect(false, {"invisible"});
}

}  // namespace
