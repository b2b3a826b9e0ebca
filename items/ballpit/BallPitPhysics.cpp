/*
 * Moves a set of balls under gravity while keeping them apart, within a box and out of one moving
 * sphere. Step takes the caller's positions, works out the sphere's velocity and runs SubStep in
 * short slices, while the velocities stay in the object between calls. Positions and velocities
 * are matched by index, so the caller must keep its balls in the same order. After a run of quiet
 * frames the pit sleeps, and Step returns early until a push, a moved ball or a new ball count
 * wakes it.
 */
#include "items/ballpit/BallPitPhysics.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kMaxStep = 1.0f / 60;
constexpr float kRestSpeed = 0.05f;
constexpr int kQuietFramesToSleep = 20;
}  // namespace

void BallPitPhysics::Stop(std::size_t index) {
    if (index < velocities_.size()) velocities_[index] = {};
}

void BallPitPhysics::Step(std::vector<engine::Vec3>& positions, float dt, bool pushing, engine::Vec3 pusher,
                          float pusherRadius) {
    if (velocities_.size() != positions.size()) {
        velocities_.resize(positions.size());
        asleep_ = false;
    }
    // A ball moved from outside (put back, laid out) wakes the pit.
    if (last_.size() != positions.size() || !std::equal(last_.begin(), last_.end(), positions.begin())) asleep_ = false;
    if (pushing) asleep_ = false;
    if (asleep_ || dt <= 0) {
        hadPusher_ = false;
        return;
    }
    // On the first frame of a push there is no earlier place to measure from, so the sphere counts
    // as still; a stale lastPusher_ would give a false, possibly huge speed.
    const engine::Vec3 pusherVelocity = (pushing && hadPusher_) ? (pusher - lastPusher_) / dt : engine::Vec3{};
    lastPusher_ = pusher;
    hadPusher_ = pushing;
    // No slice is longer than kMaxStep: a frame of 0.04 s gives ceil(2.4) = 3 slices of about
    // 0.013 s.
    const int steps = std::max(1, static_cast<int>(std::ceil(dt / kMaxStep)));
    for (int i = 0; i < steps; ++i) SubStep(positions, dt / steps, pushing, pusher, pusherRadius, pusherVelocity);

    // Quiet when nothing moved this frame, whatever the resting contacts do to the speeds.
    float fastest = 0;
    if (last_.size() == positions.size())
        for (std::size_t i = 0; i < positions.size(); ++i)
            fastest = std::max(fastest, engine::Vec3::Distance(positions[i], last_[i]) / dt);
    else
        fastest = kRestSpeed;
    quietFrames_ = (fastest < kRestSpeed && !pushing) ? quietFrames_ + 1 : 0;
    if (quietFrames_ >= kQuietFramesToSleep) {
        asleep_ = true;
        std::fill(velocities_.begin(), velocities_.end(), engine::Vec3{});
    }
    last_ = positions;
}

void BallPitPhysics::SubStep(std::vector<engine::Vec3>& positions, float dt, bool pushing, engine::Vec3 pusher,
                             float pusherRadius, engine::Vec3 pusherVelocity) {
    const float r = ballRadius;
    const std::size_t n = positions.size();
    for (std::size_t i = 0; i < n; ++i) {
        engine::Vec3& v = velocities_[i];
        v.y += gravity * dt;
        v = v * (1 - std::min(1.0f, 0.6f * dt));
        positions[i] = positions[i] + v * dt;
    }
    // Balls push each other apart, each taking half.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            const engine::Vec3 d = positions[j] - positions[i];
            const float distance2 = d.x * d.x + d.y * d.y + d.z * d.z;
            // Balls at the same point have no direction to part in, and dividing by their distance
            // would fail, so they are passed over.
            if (distance2 >= 4 * r * r || distance2 < 1e-10f) continue;
            const float distance = std::sqrt(distance2);
            const engine::Vec3 normal = d / distance;
            // With r = 0.2 and centres 0.3 apart the overlap is 0.1, so each ball moves 0.05.
            const engine::Vec3 push = normal * ((2 * r - distance) * 0.5f);
            positions[i] = positions[i] - push;
            positions[j] = positions[j] + push;
            const float closing = engine::Vec3::Dot(velocities_[j] - velocities_[i], normal);
            if (closing < 0) {
                const engine::Vec3 impulse = normal * (closing * (1 + restitution) * 0.5f);
                velocities_[i] = velocities_[i] + impulse;
                velocities_[j] = velocities_[j] - impulse;
            }
        }
    for (std::size_t i = 0; i < n; ++i) {
        engine::Vec3& p = positions[i];
        engine::Vec3& v = velocities_[i];
        if (pushing) {
            const engine::Vec3 d = p - pusher;
            const float distance = d.Magnitude();
            const float reach = pusherRadius + r;
            if (distance < reach) {
                const engine::Vec3 normal = distance > 1e-5f ? d / distance : engine::Vec3{0, 1, 0};
                p = pusher + normal * reach;
                // Speed is taken relative to the sphere, so one moving into a resting ball still
                // throws it.
                const float along = engine::Vec3::Dot(v - pusherVelocity, normal);
                if (along < 0) v = v - normal * (along * (1 + restitution));
            }
        }
        const bool inside = p.x > box.minX - r && p.x < box.maxX + r && p.z > box.minZ - r && p.z < box.maxZ + r;
        if (inside && p.y < box.wallTopY) {
            // Within the walls: kept off them and on the pit's floor.
            auto wall = [&](float& coordinate, float& speed, float low, float high) {
                // The absolute value makes the rebound point inward even if the ball was already
                // on its way back.
                if (coordinate < low + r) coordinate = low + r, speed = std::abs(speed) * restitution;
                if (coordinate > high - r) coordinate = high - r, speed = -std::abs(speed) * restitution;
            };
            wall(p.x, v.x, box.minX, box.maxX);
            wall(p.z, v.z, box.minZ, box.maxZ);
        }
        const float floor = inside ? box.floorY : box.floorY - 0.4f;
        if (p.y < floor + r) {
            p.y = floor + r;
            // With restitution 0.35 a landing at 0.8 rebounds at 0.28, which the next line turns
            // into rest.
            if (v.y < 0) v.y = -v.y * restitution;
            if (v.y < 0.3f) v.y = 0;  // resting on the floor, not hopping
            v.x *= 0.9f;
            v.z *= 0.9f;
        }
    }
}
