/*
 * Steps an engine in frames of 0.1 s and checks when particle systems emit, play and stop.
 * Emission and playing are separate states: a system that no longer emits still plays until its
 * last particles have lived out. Most cases start from a burst template whose child system loops,
 * so that the effect of a call on the children can be told from its effect on the root.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/core/Resources.h"

using namespace engine;

namespace {

// A burst template: a one-shot system with one child system.
GameObject* BuildBurst(Transform* parent) {
    // The child loops and its particles live 0.2 s against 0.5 s for the root, so the two systems
    // end at different times once both are stopped.
    GameObject* root = GameObject::Create("burst", parent);
    auto* main = root->AddComponent<ParticleSystem>();
    main->main().loop = false;
    main->main().duration = 1.0f;
    main->main().startLifetime = 0.5f;
    GameObject* sparks = GameObject::Create("sparks", root->transform());
    auto* child = sparks->AddComponent<ParticleSystem>();
    child->main().loop = true;
    child->main().duration = 0.3f;
    child->main().startLifetime = 0.2f;
    return root;
}

class ParticleSystemTest : public ::testing::Test {
protected:
    Engine engine;
    Template burst{"burst", BuildBurst};

    // Time moves only through these steps, so the frame counts in the tests translate directly
    // into seconds.
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step(0.1f);
    }
};

TEST_F(ParticleSystemTest, OneShotPlaysFromTheTemplateAndStopsAfterDurationAndLifetime) {
    struct Case {
        float startLifetime;
        int framesPlaying;  // of 0.1 s after the emission ends
    };
    // Emission lasts 1 s, or ten frames. With a lifetime of 0.5 s the system still plays after
    // four more frames and is done after the fifth; with lifetime 0 it ends together with the
    // emission.
    for (const Case& c : std::vector<Case>{{0.0f, 0}, {0.5f, 5}, {2.0f, 20}}) {
        SCOPED_TRACE(c.startLifetime);
        GameObject* object = Instantiate(burst, nullptr, Vec3{1, 2, 0});
        auto* ps = object->GetComponent<ParticleSystem>();
        // Set on the instance before the first step, so the whole run uses this lifetime and the
        // template keeps its own.
        ps->main().startLifetime = c.startLifetime;
        EXPECT_EQ(object->transform()->position(), (Vec3{1, 2, 0}));
        EXPECT_TRUE(ps->isPlaying());  // plays on awake
        Steps(9);
        EXPECT_TRUE(ps->isEmitting());
        EXPECT_NEAR(ps->time(), 0.9f, 1e-5);
        Steps(1);
        EXPECT_FALSE(ps->isEmitting());
        EXPECT_EQ(ps->isPlaying(), c.framesPlaying > 0);
        if (c.framesPlaying > 0) {
            Steps(c.framesPlaying - 1);
            EXPECT_TRUE(ps->isPlaying());
            Steps(1);
            EXPECT_FALSE(ps->isPlaying());
        }
        Destroy(object);
        engine.Step(0.1f);
    }
}

TEST_F(ParticleSystemTest, StopWithChildrenStopsEmittingAndParticlesLiveOut) {
    GameObject* object = Instantiate(burst);
    auto* ps = object->GetComponent<ParticleSystem>();
    auto* child = object->transform()->GetChild(0)->gameObject()->GetComponent<ParticleSystem>();
    Steps(2);

    // False leaves the children out. The plain Stop() further down reaches them too.
    ps->Stop(false);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(child->isEmitting());

    ps->Play();
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);  // a new cycle
    ps->Stop();
    EXPECT_FALSE(child->isEmitting());
    EXPECT_TRUE(child->isPlaying());
    // Two frames use up the child's 0.2 s; the root needs these and three more for its 0.5 s.
    Steps(2);
    EXPECT_FALSE(child->isPlaying());  // lifetime 0.2 s
    EXPECT_TRUE(ps->isPlaying());      // lifetime 0.5 s
    Steps(3);
    EXPECT_FALSE(ps->isPlaying());

    ps->Play();
    EXPECT_TRUE(child->isEmitting());
    // Clearing removes the live particles as well, so neither system has anything left to play
    // out.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(child->isPlaying());
}

TEST_F(ParticleSystemTest, LoopingRunsUntilStoppedAndDeactivationClears) {
    GameObject* object = Instantiate(burst);
    auto* child = object->transform()->GetChild(0)->gameObject()->GetComponent<ParticleSystem>();
    Steps(50);
    EXPECT_TRUE(child->isEmitting());
    // Sixteen whole cycles take 4.8 s, which leaves 0.2 s. The tolerance is wider here because
    // fifty float steps add up their rounding.
    EXPECT_NEAR(child->time(), 0.2f, 1e-4);  // 5 s into cycles of 0.3 s

    child->Clear(false);
    EXPECT_TRUE(child->isPlaying());  // still emitting

    object->SetActive(false);
    EXPECT_FALSE(child->isPlaying());
    child->Play();  // inactive: left alone
    EXPECT_FALSE(child->isPlaying());
    object->SetActive(true);
    EXPECT_TRUE(child->isEmitting());  // plays on awake again
}

TEST_F(ParticleSystemTest, RendererBoundsFollowTheEmitterShape) {
    GameObject* object = Instantiate(burst, nullptr, Vec3{4, 0, 0});
    auto* ps = object->GetComponent<ParticleSystem>();
    auto* renderer = object->AddComponent<ParticleSystemRenderer>();
    ps->shape().radius = 3.5f;
    ps->shape().scale = {1, 0.5f, 0};
    Bounds b = renderer->bounds();
    EXPECT_NEAR(b.center.x, 4, 1e-5);
    // The radius of 3.5 gives a diameter of 7, which the shape's scale turns into 7 by 3.5.
    EXPECT_NEAR(b.size().x, 7, 1e-5);
    EXPECT_NEAR(b.size().y, 3.5f, 1e-5);
    ps->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    // A system that is stopped and cleared has nothing to draw.
    EXPECT_FALSE(renderer->hasGeometry());
}

}  // namespace
