/*
 * Checks the arguments of navigation queries and passes them to the NavigationModule of the
 * current engine. Both calls first make sure an engine exists and then reject NaN or infinite
 * coordinates, logging the reason and returning nullopt or false.
 */
#include "engine/navigation/NavMesh.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/navigation/NavigationModule.h"
#include "platform/Log.h"

namespace engine {

namespace {
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

std::optional<NavMeshHit> NavMesh::SamplePosition(Vec3 sourcePosition, float maxDistance, int areaMask) {
    if (!Engine::HasCurrent()) {
        platform::Log::Error("NavMesh.SamplePosition needs a running engine.");
        return std::nullopt;
    }
    // NaN needs its own test because NaN < 0 is false; an infinite distance passes.
    if (!Finite(sourcePosition) || std::isnan(maxDistance) || maxDistance < 0) {
        platform::Log::Error("NavMesh.SamplePosition needs a finite position and a distance of 0 or more.");
        return std::nullopt;
    }
    return Engine::Current().Module<NavigationModule>().Query().SamplePosition(sourcePosition, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(Vec3 sourcePosition, Vec3 targetPosition, int areaMask, NavMeshPath& path) {
    // Cleared before the checks, so a call that fails early does not leave the corners of an
    // earlier path.
    path.ClearCorners();
    if (!Engine::HasCurrent()) {
        platform::Log::Error("NavMesh.CalculatePath needs a running engine.");
        return false;
    }
    if (!Finite(sourcePosition) || !Finite(targetPosition)) {
        platform::Log::Error("NavMesh.CalculatePath needs finite source and target positions.");
        return false;
    }
    std::vector<Vec3> corners;
    NavMeshPathStatus status = Engine::Current().Module<NavigationModule>().Query().CalculatePath(
        sourcePosition, targetPosition, areaMask, kQueryExtents, corners);
    path.Assign(std::move(corners), status);
    // Every status but PathInvalid counts as success; the path receives the exact one.
    return status != NavMeshPathStatus::PathInvalid;
}

}  // namespace engine
