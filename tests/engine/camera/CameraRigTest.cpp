/*
 * Drives virtual cameras through a brain and checks what reaches the real camera: which one is
 * live, how it frames, and how confiners, noise and extensions change the result. The fixture puts
 * the brain in manual mode, so a test changes targets or settings, calls ManualUpdate and then
 * reads positions. Two transforms are compared throughout: the virtual camera's own, which holds
 * the body's result, and the main camera's, which also carries confiner and noise corrections.
 * View and the polygon helpers turn the main camera's output into a world rectangle and test it
 * against an outline.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraConfiner2D.h"
#include "engine/camera/CameraExtension.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/camera/ConfinerShape.h"
#include "engine/core/Engine.h"
#include "engine/camera/Screen.h"
#include "engine/camera/VirtualCamera.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// 16:9 screen; the main camera's view is 2 * 5 * 16/9 = 17.78 wide and 10 high by default.
class CameraRig : public testing::Test {
protected:
    // Members are initialized before this body runs, so the engine already exists when the first
    // object is created.
    CameraRig() {
        Screen::SetResolution(1920, 1080);
        GameObject* o = GameObject::Create("Main Camera");
        o->SetTag("MainCamera");
        o->transform()->SetPosition({0, 0, -10});
        camera = o->AddComponent<Camera>();
        brain = o->AddComponent<CameraBrain>();
        // In manual mode engine.Step leaves the camera alone, so tests can step to pass time or
        // finish a Destroy without an extra camera update.
        brain->updateMethod = BrainUpdateMethod::ManualUpdate;
    }

    // With the default priority, several cameras tie at 10 and activation order decides; creating
    // one counts as activating it, so the last one made goes live.
    VirtualCamera* MakeVirtualCamera(const std::string& name, Vec3 at, int priority = 10) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(at);
        auto* v = o->AddComponent<VirtualCamera>();
        v->priority = priority;
        return v;
    }

    Transform* MakeTarget(const std::string& name, Vec3 at) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(at);
        return o->transform();
    }

    // The world rectangle the main camera shows, built from two opposite viewport corners. It
    // holds while the camera is orthographic and unrotated; a turned view would need all four
    // corners.
    Rect View() const {
        Vec3 lo = camera->ViewportToWorldPoint({0, 0, 0}), hi = camera->ViewportToWorldPoint({1, 1, 0});
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    Engine engine;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

// Tells whether p lies in the polygon or within tolerance of its outline. The outline counts as
// inside because a confined view normally rests against it, where rounding could otherwise put a
// corner just outside.
bool InsidePolygon(Vec2 p, const std::vector<Vec2>& poly, float tolerance = 1e-3f) {
    bool inside = false;
    // j trails i by one and starts at the last point, so the closing edge from last to first is
    // tested too.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        Vec2 a = poly[j], b = poly[i];
        Vec2 ab = b - a;
        // The clamp keeps the nearest point on the edge itself; without it, points in line with an
        // edge but far beyond its end would count as touching it.
        float t = Mathf::Clamp01(Vec2::Dot(p - a, ab) / ab.SqrMagnitude());
        if (Vec2::Distance(p, a + ab * t) <= tolerance) return true;
        // Even-odd rule: count the edges crossed by a ray going right from p, an odd count meaning
        // inside. The one-sided comparison counts a shared corner once and skips level edges,
        // which would divide by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    }
    return inside;
}

// The view lies inside the polygon: its corners inside and no polygon corner poking into it.
bool ViewInside(const Rect& view, const std::vector<Vec2>& poly) {
    // Corners alone would not do for a concave outline, where a narrow notch can reach into the
    // view between two of them; the loop over the polygon's points catches that.
    for (Vec2 c : {Vec2{view.xMin(), view.yMin()}, Vec2{view.xMax(), view.yMin()}, Vec2{view.xMax(), view.yMax()},
                   Vec2{view.xMin(), view.yMax()}})
        if (!InsidePolygon(c, poly)) return false;
    for (Vec2 p : poly)
        if (p.x > view.xMin() + 1e-3f && p.x < view.xMax() - 1e-3f && p.y > view.yMin() + 1e-3f &&
            p.y < view.yMax() - 1e-3f)
            return false;
    return true;
}

// Notes the order of the pipeline stages and overrides one result on the way, so a test can see
// both that the hook ran and that its change was used.
class StageRecorder : public CameraExtension {
public:
    void PostPipelineStageCallback(VirtualCamera&, CameraStage stage, CameraState& state, float) override {
        stages.push_back(stage);
        // The state comes by reference, so a height written after the body stage replaces the
        // followed one for the stages that come later.
        if (stage == CameraStage::Body) state.rawPosition.y = pinnedY;
    }
    std::vector<CameraStage> stages;
    float pinnedY = 1.25f;
};

}  // namespace

// Switches the live camera by creation order, reactivation, priority and disabling in turn. No
// camera here blends: one manual update is enough to land exactly on the new one.
TEST_F(CameraRig, LiveCameraIsTheHighestPriorityThenTheMostRecentlyActivated) {
    VirtualCamera* standard = MakeVirtualCamera("Standard", {0, 0, -10});
    VirtualCamera* follow = MakeVirtualCamera("Follow", {5, 1, -10});
    VirtualCamera* scroll = MakeVirtualCamera("Scroll", {-7, 2, -10});
    follow->lens.orthographicSize = 4;
    brain->ManualUpdate();
    EXPECT_EQ(brain->ActiveVirtualCamera(), scroll);

    // Turning the object off and on makes it the latest to be activated, which breaks the tie at
    // priority 10 in its favour over Scroll.
    follow->gameObject()->SetActive(false);
    follow->gameObject()->SetActive(true);
    brain->ManualUpdate();
    EXPECT_EQ(brain->ActiveVirtualCamera(), follow);
    // A cut: the view is exactly the live camera's, size and all.
    EXPECT_EQ(camera->transform()->position(), Vec3(5, 1, -10));
    EXPECT_EQ(camera->orthographicSize, 4);

    // 11 beats the two cameras at 10 although Standard was activated first; recency counts only
    // between equals.
    standard->priority = 11;
    brain->ManualUpdate();
    EXPECT_TRUE(brain->IsLive(standard));
    EXPECT_EQ(camera->transform()->position(), Vec3(0, 0, -10));
    // Disabling just the component takes the camera out as well, and the tie between the other two
    // is settled as before.
    standard->SetEnabled(false);
    brain->ManualUpdate();
    EXPECT_EQ(brain->ActiveVirtualCamera(), follow);

    // With no candidate left the brain reports none and leaves the main camera at the last pose it
    // wrote instead of resetting it.
    follow->gameObject()->SetActive(false);
    scroll->gameObject()->SetActive(false);
    brain->ManualUpdate();
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    EXPECT_EQ(camera->transform()->position(), Vec3(5, 1, -10));
}

// The first step proves that manual mode ignores the engine's frame; the same step in late mode
// then moves the camera without a ManualUpdate call.
TEST_F(CameraRig, BrainUpdatesItselfLateUnlessSetToManual) {
    MakeVirtualCamera("Only", {3, 0, -10});
    engine.Step(1 / 60.0f);
    EXPECT_EQ(camera->transform()->position(), Vec3(0, 0, -10));
    brain->updateMethod = BrainUpdateMethod::LateUpdate;
    engine.Step(1 / 60.0f);
    EXPECT_EQ(camera->transform()->position(), Vec3(3, 0, -10));
}

TEST_F(CameraRig, FollowKeepsTheTargetInsideTheDeadZoneByTheLeastMove) {
    VirtualCamera* v = MakeVirtualCamera("Follow", {0, 0, -10});
    CameraFramingBody& body = v->AddFramingBody();
    // The zone is a fraction of the view around its centre: 0.2 gives viewport x 0.4 to 0.6, or
    // 1.78 units to either side, and 0.3 gives y 0.35 to 0.65, or 1.5 units.
    body.deadZoneWidth = 0.2f;
    body.deadZoneHeight = 0.3f;
    Transform* target = MakeTarget("Pet", {0, 0, 0});
    v->SetFollow(target);
    // The first two points stay inside the zone. At (4, -2) the camera moves to x 4 - 1.78 = 2.22
    // and y -2 + 1.5 = -0.5; at (3.5, -2.5) x is only 1.28 away and holds while y goes to -1. The
    // last point moves x alone. The differing z values must not reach the camera.
    const Vec3 walk[] = {{0.5f, 0.2f, 0}, {1.2f, 0.2f, -3}, {4, -2, 1}, {3.5f, -2.5f, 0}, {-6, 4, 0}, {-6.2f, 3.9f, 0}};
    for (Vec3 p : walk) {
        SCOPED_TRACE(testing::Message() << "target at " << p.x << ", " << p.y);
        Vec3 before = camera->transform()->position();
        target->SetPosition(p);
        brain->ManualUpdate();
        Vec3 seen = camera->WorldToViewportPoint(p);
        EXPECT_GE(seen.x, 0.4f - 1e-4f);
        EXPECT_LE(seen.x, 0.6f + 1e-4f);
        EXPECT_GE(seen.y, 0.35f - 1e-4f);
        EXPECT_LE(seen.y, 0.65f + 1e-4f);
        // Least move: an axis moves only when the target left the zone, and then to its edge.
        Vec3 after = camera->transform()->position();
        // The exact comparison is meant: an axis that did not need to move has to keep its value
        // to the bit, and one that moved must leave the target on the zone's edge, not back at the
        // centre.
        if (after.x != before.x) {
            EXPECT_NEAR(std::fabs(seen.x - 0.5f), 0.1f, 1e-4f);
        }
        if (after.y != before.y) {
            EXPECT_NEAR(std::fabs(seen.y - 0.5f), 0.15f, 1e-4f);
        }
        EXPECT_EQ(after.z, -10);
        // Without a confiner or noise the output and the virtual camera's own position are the
        // same.
        EXPECT_EQ(v->transform()->position(), after);
    }
    // A small move inside the zone leaves the camera still.
    target->SetPosition({-6.1f, 3.95f, 0});
    Vec3 still = camera->transform()->position();
    brain->ManualUpdate();
    EXPECT_EQ(camera->transform()->position(), still);

    // A full-width dead zone stops sideways following while the target stays in view.
    body.deadZoneWidth = 1;
    // Half the view is 8.89 units wide, so 8 to the side is still inside a zone that spans the
    // full width.
    target->SetPosition({still.x + 8, still.y, 0});
    brain->ManualUpdate();
    EXPECT_EQ(camera->transform()->position().x, still.x);

    // Offset and screen position move the framed point.
    body.deadZoneWidth = body.deadZoneHeight = 0;
    // The framed point is the target plus this offset, here (11, 2). With no dead zone it must sit
    // exactly at a quarter of the width, which puts the camera about 4.44 units to its right.
    body.trackedObjectOffset = {1, 0, 0};
    body.screenX = 0.25f;
    target->SetPosition({10, 2, 0});
    brain->ManualUpdate();
    EXPECT_NEAR(camera->WorldToViewportPoint({11, 2, 0}).x, 0.25f, 1e-4f);
    EXPECT_NEAR(camera->WorldToViewportPoint({11, 2, 0}).y, 0.5f, 1e-4f);

    // Without a target the body has nothing to frame, so the virtual camera keeps its last
    // position and moving the old target has no effect.
    v->SetFollow(nullptr);
    Vec3 parked = camera->transform()->position();
    target->SetPosition({-40, 0, 0});
    brain->ManualUpdate();
    EXPECT_EQ(camera->transform()->position(), parked);
}

// The group acts as a follow target with an extent: the body centres on the box around its members
// and sizes the view to fit, within the two limits.
TEST_F(CameraRig, TargetGroupFramesAllItsMembersWithinTheSizeLimits) {
    VirtualCamera* v = MakeVirtualCamera("Group", {0, 0, -10});
    CameraFramingBody& body = v->AddFramingBody();
    body.minimumOrthoSize = 3;
    body.maximumOrthoSize = 9;
    auto* group = GameObject::Create("Target Group")->AddComponent<CameraTargetGroup>();
    v->SetFollow(group->transform());
    std::vector<Transform*> pets{MakeTarget("A", {-2, 0, 0}), MakeTarget("B", {9, 3, -4}), MakeTarget("C", {4, -5, 2})};
    for (Transform* pet : pets) group->AddMember(pet, 1, 1);
    // Adding a member again must not create a second entry, so the count stays at 3.
    group->AddMember(pets[0], 1, 1);
    EXPECT_EQ(group->members().size(), 3u);

    // A member counts as framed when its position plus its radius on both axes fits in the view.
    // Entries without a target are skipped.
    auto framesAll = [&] {
        Rect view = View();
        for (const auto& m : group->members()) {
            if (!m.target) continue;
            Vec3 p = m.target->position();
            if (p.x - m.radius < view.xMin() - 1e-3f || p.x + m.radius > view.xMax() + 1e-3f ||
                p.y - m.radius < view.yMin() - 1e-3f || p.y + m.radius > view.yMax() + 1e-3f)
                return false;
        }
        return true;
    };
    brain->ManualUpdate();
    EXPECT_TRUE(framesAll());
    // Box x -3..10, y -6..4: the height decides, half of 10.
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
    EXPECT_EQ(camera->transform()->position(), Vec3(3.5f, -1, -10));

    // The box is now x -3..31, and 34 wide at 16:9 needs a size of 9.56, above the limit of 9. The
    // group cannot fit then, so framesAll is not checked here.
    pets[1]->SetPosition({30, 3, 0});  // too wide for the largest size: clamped
    brain->ManualUpdate();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 9);
    group->RemoveMember(pets[1]);
    // The box shrinks to x -3..0 and y -1..1.5, which would need just 1.25; the lower limit of 3
    // wins.
    pets[2]->SetPosition({-1, 0.5f, 0});  // small group: the smallest size
    brain->ManualUpdate();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3);
    EXPECT_TRUE(framesAll());

    // Equal limits fix the size (zoom routines do this).
    body.minimumOrthoSize = body.maximumOrthoSize = 6.5f;
    brain->ManualUpdate();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 6.5f);

    // Destroyed members drop out; an empty group leaves the camera where it is.
    Destroy(pets[2]->gameObject());
    // Destroy takes effect during the step, so the group is read after it. A is then the one
    // member left, and the view centres on (-2, 0).
    engine.Step(1 / 60.0f);
    brain->ManualUpdate();
    EXPECT_EQ(camera->transform()->position(), Vec3(-2, 0, -10));
    group->ClearMembers();
    EXPECT_TRUE(group->IsEmpty());
    brain->ManualUpdate();
    EXPECT_EQ(camera->transform()->position(), Vec3(-2, 0, -10));

    testsupport::LogCapture log;
    group->AddMember(nullptr);
    EXPECT_TRUE(log.Has("CameraTargetGroup(Target Group) - AddMember needs a target; nothing added."));
}

// Pushes targets far outside, into corners and into the missing part of the L, and checks the
// corrected view rather than exact positions, since a concave or sloped outline has no simple
// formula for them.
TEST_F(CameraRig, ConfinerKeepsTheWholeViewInsideItsPolygon) {
    VirtualCamera* v = MakeVirtualCamera("Follow", {0, 0, -10});
    v->AddFramingBody();
    Transform* target = MakeTarget("Pet", {0, 0, 0});
    v->SetFollow(target);
    auto* shape = GameObject::Create("House Area")->AddComponent<ConfinerShape>();
    auto* confiner = v->gameObject()->AddComponent<CameraConfiner2D>();
    confiner->SetBoundingShape(shape);

    struct Case {
        const char* what;
        std::vector<Vec2> polygon;
    };
    // The first shape is exactly as high as the view, so y 3 is the one height that fits. The
    // upright arm of the L is 20 wide against a view of 17.78, leaving little play. The roof makes
    // the limit on y depend on x.
    const Case shapes[] = {
        {"house rectangle", {{-10, -2}, {-10, 8}, {30, 8}, {30, -2}}},
        {"L-shaped rooms", {{-20, -6}, {20, -6}, {20, 6}, {0, 6}, {0, 20}, {-20, 20}}},
        {"sloped roof", {{-20, -8}, {20, -8}, {20, 4}, {0, 14}, {-20, 4}}},
    };
    const Vec3 targets[] = {{0, 0, 0},  {50, 3, 0},   {-50, -40, 0}, {25, 7, 0},   {-3, 30, 0},
                            {15, 15, 0}, {18, 0.5f, 0}, {-19, 19, 0}, {5, 12, 0}, {0, 3, 0}};
    for (const Case& k : shapes) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(shape->SetPoints(k.polygon));
        for (Vec3 t : targets) {
            SCOPED_TRACE(testing::Message() << "target at " << t.x << ", " << t.y);
            target->SetPosition(t);
            brain->ManualUpdate();
            EXPECT_TRUE(ViewInside(View(), k.polygon));
            // The body still follows; only the output is corrected.
            EXPECT_EQ(v->transform()->position(), Vec3(t.x, t.y, -10));
        }
    }
    // Where the target can be framed without leaving the polygon, nothing is corrected.
    shape->SetPoints({{-10, -2}, {-10, 8}, {30, 8}, {30, -2}});
    // At (5, 3) the view touches the top and bottom edges exactly; resting on the outline must not
    // trigger a correction.
    target->SetPosition({5, 3, 0});
    brain->ManualUpdate();
    EXPECT_EQ(camera->transform()->position(), Vec3(5, 3, -10));

    // Taller than the polygon: centred on it vertically, still confined sideways.
    shape->SetPoints({{-10, 0}, {-10, 6}, {30, 6}, {30, 0}});
    // The polygon is 6 high and the view 10, so no position fits. The confiner settles at the
    // middle, y 3, and still stops the right edge at 30.
    target->SetPosition({100, 50, 0});
    brain->ManualUpdate();
    EXPECT_NEAR(camera->transform()->position().y, 3, 1e-4f);
    EXPECT_NEAR(View().xMax(), 30, 1e-3f);

    // Switched off, the view follows freely; a moved shape is picked up after invalidation.
    confiner->SetEnabled(false);
    brain->ManualUpdate();
    EXPECT_EQ(camera->transform()->position(), Vec3(100, 50, -10));
    confiner->SetEnabled(true);
    // The outline is placed by the shape's transform, so its right edge moves from 30 to 80.
    shape->transform()->SetPosition({50, 0, 0});
    confiner->InvalidateCache();
    brain->ManualUpdate();
    EXPECT_NEAR(View().xMax(), 80, 1e-3f);

    // Confining the camera itself: its object stops where the view stops, and the way back
    // moves the view at the first step.
    shape->transform()->SetPosition({0, 0, 0});
    shape->SetPoints({{-10, -2}, {-10, 8}, {30, 8}, {30, -2}});
    confiner->InvalidateCache();
    // The correction is now written back to the virtual camera too. Its x stops at 30 - 8.89 =
    // 21.11 instead of running on to the target at 100.
    confiner->confineCameraObject = true;
    target->SetPosition({100, 3, 0});
    brain->ManualUpdate();
    const Vec3 stopped = camera->transform()->position();
    EXPECT_NEAR(View().xMax(), 30, 1e-3f);
    EXPECT_NEAR(v->transform()->position().x, stopped.x, 1e-4f);
    target->SetPosition({stopped.x - 8, 3, 0});
    brain->ManualUpdate();
    EXPECT_LT(camera->transform()->position().x, stopped.x - 1);

    testsupport::LogCapture log;
    // Two points enclose no area, so the call returns false and the earlier outline remains in
    // use.
    EXPECT_FALSE(shape->SetPoints({{0, 0}, {1, 1}}));
    EXPECT_TRUE(log.Has("ConfinerShape(House Area) - a confiner needs 3 or more finite points; the old shape stays."));
}

TEST_F(CameraRig, ConfinerFollowsAnAuthoredPolygonCollider) {
    VirtualCamera* v = MakeVirtualCamera("Follow", {0, 0, -10});
    v->AddFramingBody();
    Transform* target = MakeTarget("Pet", {100, 0, 0});
    v->SetFollow(target);
    GameObject* area = GameObject::Create("Active Area");
    auto* collider = area->AddComponent<PolygonCollider2D>();
    collider->SetPoints({{-10, -6}, {-10, 6}, {30, 6}, {30, -6}});
    auto* shape = GameObject::Create("Confiner")->AddComponent<ConfinerShape>();
    // The outline is now taken from the collider, so the later edits to its points and its
    // transform must show without InvalidateCache.
    shape->FollowCollider(collider);
    v->gameObject()->AddComponent<CameraConfiner2D>()->SetBoundingShape(shape);
    brain->ManualUpdate();
    EXPECT_NEAR(View().xMax(), 30, 1e-3f);
    // A wider room: the collider changes and the confiner picks up the new outline by itself.
    collider->SetPoints({{-10, -6}, {-10, 6}, {60, 6}, {60, -6}});
    brain->ManualUpdate();
    EXPECT_NEAR(View().xMax(), 60, 1e-3f);
    // The collider's own transform places the outline.
    area->transform()->SetPosition({10, 0, 0});
    // The right edge at 60 in the collider's own space shifts by 10, although the shape's object
    // stays where it was.
    brain->ManualUpdate();
    EXPECT_NEAR(View().xMax(), 70, 1e-3f);
}

TEST_F(CameraRig, NoiseIsDeterministicPerSeedAndScaledByItsGains) {
    // Runs a fresh camera for 30 frames and returns its offsets from the resting place. Each run
    // starts later in engine time, so equal results also show that the noise does not depend on
    // when it began.
    auto offsets = [&](std::uint32_t seed, float amplitude, float frequency) {
        VirtualCamera* v = MakeVirtualCamera("Shaky", {2, 1, -10});
        CameraNoise& noise = v->AddNoise();
        noise.SetSeed(seed);
        noise.amplitudeGain = amplitude;
        noise.frequencyGain = frequency;
        std::vector<Vec2> seen;
        for (int i = 0; i < 30; ++i) {
            engine.Step(1 / 60.0f);
            brain->ManualUpdate();
            // Noise goes to the output alone; if it reached the virtual camera's transform, the
            // offsets would add up from frame to frame.
            EXPECT_EQ(v->transform()->position(), Vec3(2, 1, -10));
            seen.push_back((camera->transform()->position() - Vec3(2, 1, -10)).xy());
        }
        // The camera must be gone before the next run, or two would compete for the brain.
        Destroy(v->gameObject());
        engine.Step(1 / 60.0f);
        return seen;
    };
    std::vector<Vec2> first = offsets(7, 0.5f, 2);
    EXPECT_EQ(offsets(7, 0.5f, 2), first);
    EXPECT_NE(offsets(8, 0.5f, 2), first);
    for (Vec2 o : first) {
        // The gain is also the bound: at 0.5 neither axis may stray more than half a unit.
        EXPECT_LE(std::fabs(o.x), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(o.y), 0.5f + 1e-5f);
    }
    // A constant offset would pass the checks on seed and bound, so two frames ten steps apart
    // have to differ.
    EXPECT_GT(std::fabs(first[10].x - first[20].x) + std::fabs(first[10].y - first[20].y), 1e-3f);
    for (Vec2 o : offsets(7, 0, 2)) EXPECT_EQ(o, Vec2(0, 0));
    // Frozen noise holds one offset.
    std::vector<Vec2> frozen = offsets(7, 0.5f, 0);
    EXPECT_EQ(frozen.front(), frozen.back());
}

TEST_F(CameraRig, ExtensionsRunAfterEachStageAndMayPinTheBodyResult) {
    VirtualCamera* v = MakeVirtualCamera("Locked", {0, 0, -10});
    v->AddFramingBody();
    Transform* target = MakeTarget("Pet", {4, -3, 0});
    v->SetFollow(target);
    auto* recorder = v->gameObject()->AddComponent<StageRecorder>();
    brain->ManualUpdate();
    // The four stages are reported in this order even though no aim or noise component was added.
    EXPECT_EQ(recorder->stages, (std::vector<CameraStage>{CameraStage::Body, CameraStage::Aim, CameraStage::Noise,
                                                          CameraStage::Finalize}));
    EXPECT_EQ(camera->transform()->position(), Vec3(4, 1.25f, -10));
    // Unlike a confiner's usual correction, a change at the body stage also ends up in the virtual
    // camera's own position.
    EXPECT_EQ(v->transform()->position(), Vec3(4, 1.25f, -10));
    EXPECT_EQ(recorder->virtualCamera(), v);

    // A disabled extension is skipped, so the count stays at 4 and the height returns to the
    // target's -3.
    recorder->SetEnabled(false);
    brain->ManualUpdate();
    EXPECT_EQ(recorder->stages.size(), 4u);
    EXPECT_EQ(camera->transform()->position(), Vec3(4, -3, -10));
}
