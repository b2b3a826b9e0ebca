#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

/// One renderer of an opacity fade, with its material colour and alpha when the fade began.
struct RendererColorOpacity {
    engine::Ref<engine::Renderer> renderer;
    engine::Color color;
    float opacity = 1;

    RendererColorOpacity(engine::Renderer* renderer, engine::Color color, float opacity)
        : renderer(renderer), color(color), opacity(opacity) {}
};
