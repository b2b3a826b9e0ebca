#pragma once
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;

/// Box2D shapes as the 2D world's steps, reports and queries look at them.
namespace shapes2d {

constexpr float kTouchGap = 1e-5f;  // shapes this close overlap

inline Collider2D* ColliderOf(const b2Fixture* fixture) {
    // b2Fixture offers its user data only through a non-const accessor.
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

inline b2Vec2 B2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 V2(b2Vec2 v) { return {v.x, v.y}; }

// A fixture in world coordinates: polygon corners (radius 0) or a circle (one point and its radius).
struct WorldShape {
    b2Vec2 v[b2_maxPolygonVertices];
    b2Vec2 n[b2_maxPolygonVertices];
    int count = 0;
    float radius = 0;
};

inline WorldShape ShapeOf(const b2Fixture* fixture) {
    WorldShape s;
    const b2Transform& xf = fixture->GetBody()->GetTransform();
    const b2Shape* shape = fixture->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
        auto* circle = static_cast<const b2CircleShape*>(shape);
        s.v[0] = b2Mul(xf, circle->m_p);
        s.count = 1;
        s.radius = circle->m_radius;
    } else {
        auto* poly = static_cast<const b2PolygonShape*>(shape);
        s.count = poly->m_count;
        for (int i = 0; i < poly->m_count; ++i) {
            s.v[i] = b2Mul(xf, poly->m_vertices[i]);
            s.n[i] = b2Mul(xf.q, poly->m_normals[i]);
        }
    }
    return s;
}

// Gap between two shapes (0 when they overlap), with the nearest points.
inline float Gap(const WorldShape& a, const WorldShape& b, b2Vec2* pointA = nullptr, b2Vec2* pointB = nullptr) {
    b2DistanceInput input;
    input.proxyA.Set(a.v, a.count, a.radius);
    input.proxyB.Set(b.v, b.count, b.radius);
    input.transformA.SetIdentity();
    input.transformB.SetIdentity();
    input.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    if (pointA) *pointA = output.pointA;
    if (pointB) *pointB = output.pointB;
    return output.distance;
}

}  // namespace shapes2d

}  // namespace engine
