/*
 * Fades a text's colour through the shared tween manager.
 */
#include "foundation/common/PlumTweenExt.h"

#include "engine/ui/Text.h"
#include "engine/tween/TweenManager.h"

engine::TweenHandle PlumTweenExt::TweenColorText(engine::Text& textMesh, engine::Color to, float time) {
    // The setter captures this Ref and tests it each time, because the text may be destroyed
    // mid-tween.
    engine::Ref<engine::Text> text(&textMesh);
    engine::TweenDef def;
    def.duration = time;
    def.target = engine::Ref<engine::Object>(&textMesh);
    return engine::Tweens().Value(
        textMesh.color(), to,
        [text](engine::Color c) {
            if (text) text->SetColor(c);
        },
        def);
}
