#pragma once

namespace engine {
class Camera;
class Transform;
}  // namespace engine

/// Lookups for minigame scene builders. Inside the scene's batch nothing has woken, so
/// Camera::main() and CanvasReferences::Instance are still empty: these search the scene.
namespace scenebuild {

/// The camera tagged "MainCamera", or nullptr.
engine::Camera* FindMainCamera();
/// The main canvas's object, or nullptr.
engine::Transform* FindCanvas();

}  // namespace scenebuild
