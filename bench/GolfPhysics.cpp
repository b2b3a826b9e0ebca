// One physics step of the busiest golf level (its parts' torques and the engine's 2D world:
// sync, Box2D step, write-back, contacts and triggers) against Box2D stepping a copy of
// the same bodies, fixtures and joints directly, with the same presses, in the same run.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "minigames/golf/GolfCourse.h"
#include "minigames/golf/GolfLevel.h"
#include "platform/Log.h"

namespace {

using namespace Golf;

constexpr float kStep = 0.02f;
constexpr int kPressEvery = 40;  // steps between a press and its release, so the parts keep moving

/// The level with the most elements of the authored list.
GolfLevel BusiestLevel() {
    GolfLevel busiest;
    for (auto& level : LoadGolfLevels())
        if (level && level->elements.size() > busiest.elements.size()) busiest = *level;
    return busiest;
}

/// The level built in its own engine, with the ball dropped at its start.
struct Course {
    Course() {
        platform::Log::SetEchoToStderr(false);
        level = BusiestLevel();
        engine.BeginBatch();
        engine::GameObject::Create("InteractablesHandler")->AddComponent<InteractablesHandler>();
        engine::GameObject* root = engine::GameObject::Create(level.name);
        int index = 0;
        for (const CourseElement& element : level.elements) BuildCourseElement(element, root->transform(), index++);
        BuildBall({level.spawnCenter.x, level.spawnCenter.y, 0});
        engine.EndBatch();
        engine.Step(kStep);  // everything has woken and joined the world
    }
    /// Presses or releases every colour, as the buttons do.
    void Buttons(bool down) {
        for (InteractableColor color : {InteractableColor::RED, InteractableColor::BLUE, InteractableColor::GREEN,
                                        InteractableColor::YELLOW})
            down ? InteractablesHandler::CallEventDown(color) : InteractablesHandler::CallEventUp(color);
    }
    engine::Engine engine;  // fixed steps of 0.02 s, kStep
    GolfLevel level;
};

/// Bodies Box2D still simulates at the end: both sides should match, or they do different work.
int AwakeBodies(b2World& world) {
    int awake = 0;
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) awake += body->IsAwake() && body->GetType() != b2_staticBody;
    return awake;
}

void BM_GolfPhysicsStep(benchmark::State& state) {
    Course course;
    engine::Physics2DWorld& world = course.engine.Module<engine::Physics2DWorld>();
    // What a fixed step runs for the course: the parts' torques, then the 2D world.
    std::vector<engine::Behaviour*> parts;
    for (auto* flipper : engine::FindObjectsOfType<Flipper>()) parts.push_back(flipper);
    for (auto* door : engine::FindObjectsOfType<DoubleDoor>()) parts.push_back(door);
    int step = 0;
    long long awakeSteps = 0;
    double box2dMs = 0;  // Box2D's own measure of its step
    for (auto _ : state) {
        if (++step % kPressEvery == 0) course.Buttons((step / kPressEvery) % 2 == 1);
        for (engine::Behaviour* part : parts) part->FixedUpdate();
        world.OnFixedStep(kStep);
        awakeSteps += AwakeBodies(world.world());
        box2dMs += world.world().GetProfile().step;
    }
    state.counters["box2d_us"] = box2dMs * 1000 / std::max(step, 1);
    state.counters["awake_mean"] = static_cast<double>(awakeSteps) / std::max(step, 1);
    state.counters["bodies"] = course.engine.Module<engine::Physics2DWorld>().world().GetBodyCount();
    state.counters["awake"] = AwakeBodies(course.engine.Module<engine::Physics2DWorld>().world());
    state.counters["contacts"] = course.engine.Module<engine::Physics2DWorld>().world().GetContactCount();
}
BENCHMARK(BM_GolfPhysicsStep);

/// A copy of a Box2D world's bodies, fixtures and joints in a world of its own.
struct PlainWorld {
    explicit PlainWorld(b2World& from) : world(from.GetGravity()) {
        std::map<b2Body*, b2Body*> copies;
        for (b2Body* body = from.GetBodyList(); body; body = body->GetNext()) {
            b2BodyDef def;
            def.type = body->GetType();
            def.position = body->GetPosition();
            def.angle = body->GetAngle();
            def.linearDamping = body->GetLinearDamping();
            def.angularDamping = body->GetAngularDamping();
            b2Body* copy = world.CreateBody(&def);
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.isSensor = f->IsSensor();
                copy->CreateFixture(&fd);
            }
            b2MassData mass;
            body->GetMassData(&mass);
            if (def.type == b2_dynamicBody) copy->SetMassData(&mass);
            copies[body] = copy;
        }
        for (b2Joint* joint = from.GetJointList(); joint; joint = joint->GetNext()) {
            b2Body* a = copies[joint->GetBodyA()];
            b2Body* b = copies[joint->GetBodyB()];
            if (auto* hinge = dynamic_cast<b2RevoluteJoint*>(joint)) {
                b2RevoluteJointDef def;
                def.bodyA = a;
                def.bodyB = b;
                def.localAnchorA = hinge->GetLocalAnchorA();
                def.localAnchorB = hinge->GetLocalAnchorB();
                def.referenceAngle = hinge->GetReferenceAngle();
                def.enableLimit = hinge->IsLimitEnabled();
                def.lowerAngle = hinge->GetLowerLimit();
                def.upperAngle = hinge->GetUpperLimit();
                world.CreateJoint(&def);
                if (b->GetType() == b2_dynamicBody) torqued.push_back(b);
            } else if (auto* slider = dynamic_cast<b2PrismaticJoint*>(joint)) {
                b2PrismaticJointDef def;
                def.bodyA = a;
                def.bodyB = b;
                def.localAnchorA = slider->GetLocalAnchorA();
                def.localAnchorB = slider->GetLocalAnchorB();
                def.localAxisA = slider->GetLocalAxisA();
                def.referenceAngle = slider->GetReferenceAngle();
                def.enableLimit = slider->IsLimitEnabled();
                def.lowerTranslation = slider->GetLowerLimit();
                def.upperTranslation = slider->GetUpperLimit();
                def.maxMotorForce = 1000;
                def.motorSpeed = -3;
                sliders.push_back(static_cast<b2PrismaticJoint*>(world.CreateJoint(&def)));
            } else if (auto* spring = dynamic_cast<b2DistanceJoint*>(joint)) {
                b2DistanceJointDef def;
                def.bodyA = a;
                def.bodyB = b;
                def.localAnchorA = spring->GetLocalAnchorA();
                def.localAnchorB = spring->GetLocalAnchorB();
                def.length = spring->GetLength();
                def.minLength = spring->GetMinLength();
                def.maxLength = spring->GetMaxLength();
                def.stiffness = spring->GetStiffness();
                def.damping = spring->GetDamping();
                world.CreateJoint(&def);
            }
        }
    }
    b2World world;
    std::vector<b2Body*> torqued;
    std::vector<b2PrismaticJoint*> sliders;
};

void BM_Box2DSameBodies(benchmark::State& state) {
    Course course;
    PlainWorld plain(course.engine.Module<engine::Physics2DWorld>().world());
    bool pressed = false;
    int step = 0;
    long long awakeSteps = 0;
    double box2dMs = 0;  // Box2D's own measure of its step
    for (auto _ : state) {
        if (++step % kPressEvery == 0) {
            pressed = (step / kPressEvery) % 2 == 1;
            for (b2PrismaticJoint* slider : plain.sliders) slider->EnableMotor(pressed);
        }
        // The parts' steady torques, as the flippers and doors give them every step.
        for (size_t i = 0; i < plain.torqued.size(); ++i)
            plain.torqued[i]->ApplyTorque((i % 2 == 0) == pressed ? 60.0f : -60.0f, true);
        plain.world.Step(kStep, 8, 3);
        awakeSteps += AwakeBodies(plain.world);
        box2dMs += plain.world.GetProfile().step;
    }
    state.counters["box2d_us"] = box2dMs * 1000 / std::max(step, 1);
    state.counters["awake_mean"] = static_cast<double>(awakeSteps) / std::max(step, 1);
    state.counters["bodies"] = plain.world.GetBodyCount();
    state.counters["awake"] = AwakeBodies(plain.world);
    state.counters["contacts"] = plain.world.GetContactCount();
}
BENCHMARK(BM_Box2DSameBodies);

// Prints what the console reporter prints, then the golf step against Box2D alone.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.aggregate_name.empty() || run.aggregate_name == "median")
                times_[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto golf = times_.find("BM_GolfPhysicsStep"), plain = times_.find("BM_Box2DSameBodies");
        if (golf != times_.end() && plain != times_.end() && plain->second > 0)
            std::printf("golf physics step %.2f us, Box2D alone %.2f us: ratio %.2f (aim: 1.3 or less)\n",
                        golf->second / 1000, plain->second / 1000, golf->second / plain->second);
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
