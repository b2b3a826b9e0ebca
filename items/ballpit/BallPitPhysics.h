#pragma once
#include <vector>

#include "engine/core/Math.h"

/// The balls' own little physics inside the pit: gravity, the pit's floor and walls, balls
/// pushing each other apart, and one sphere (the bouncing creature) shoving them. Balls at rest
/// sleep until the pusher comes or a ball is moved from outside, so an idle pit costs nothing.
class BallPitPhysics {
public:
    struct Box {
        /// The inside of the pit in world units: floor height, wall top, x and z extents.
        float floorY = 0, wallTopY = 1, minX = -1, maxX = 1, minZ = -1, maxZ = 1;
    };
    float ballRadius = 0.2f;
    float gravity = -14;
    /// Share of speed kept when a ball hits a wall, the floor or another ball.
    float restitution = 0.35f;
    Box box;

    /// Steps the balls by `dt` seconds; `positions` are read and written (a moved ball wakes the
    /// pit), velocities kept here. `pusher` is the shoving sphere's centre while `pushing`.
    void Step(std::vector<engine::Vec3>& positions, float dt, bool pushing, engine::Vec3 pusher, float pusherRadius);
    bool asleep() const { return asleep_; }
    /// Forgets ball `index`'s speed (it was put back by hand).
    void Stop(std::size_t index);

private:
    void SubStep(std::vector<engine::Vec3>& positions, float dt, bool pushing, engine::Vec3 pusher, float pusherRadius,
                 engine::Vec3 pusherVelocity);

    std::vector<engine::Vec3> velocities_;
    std::vector<engine::Vec3> last_;
    engine::Vec3 lastPusher_;
    bool hadPusher_ = false;
    bool asleep_ = false;
    int quietFrames_ = 0;
};
