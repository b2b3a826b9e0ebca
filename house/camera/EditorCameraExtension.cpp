/*
 * Registers the empty EditorCameraExtension behaviour under its name with ComponentTypes.
 */
#include "house/camera/EditorCameraExtension.h"

#include "engine/core/ComponentTypes.h"

static const bool registered = engine::ComponentTypes::Register<EditorCameraExtension>("EditorCameraExtension");
