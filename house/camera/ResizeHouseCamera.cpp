/*
 * Rescales its object's camera once at start, so that the visible width stays as authored.
 */
#include "house/camera/ResizeHouseCamera.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "platform/Log.h"

using namespace engine;

static const bool registered = ComponentTypes::Register<ResizeHouseCamera>("ResizeHouseCamera");

void ResizeHouseCamera::Start() {
    Camera* camera = gameObject()->GetComponent<Camera>();
    if (!camera) {
        platform::Log::Error("ResizeHouseCamera: \"" + gameObject()->name() + "\" has no camera");
        return;
    }
    float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    // Width grows with size times aspect, so authored for 2 on a 1.6 screen, size 5 becomes 6.25.
    camera->orthographicSize *= targetAspectRatio / aspect;
}
