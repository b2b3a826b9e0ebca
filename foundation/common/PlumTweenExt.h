#pragma once
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}

/// Tween helpers the game's widgets share.
class PlumTweenExt {
public:
    /// Tweens the text's colour (all four channels) from its current colour to `to` over `time`
    /// seconds, setting it every frame; the tween ends with the text.
    static engine::TweenHandle TweenColorText(engine::Text& textMesh, engine::Color to, float time);
};
