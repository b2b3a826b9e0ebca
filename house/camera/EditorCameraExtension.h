#pragma once
#include "engine/core/Behaviour.h"

/// Marks a camera the scene's tools work with; it does nothing while the game runs.
class EditorCameraExtension : public engine::Behaviour {};
