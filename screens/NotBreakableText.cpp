/*
 * Rewrites the text on the same object once, byte by byte; this suits UTF-8 because a space byte
 * never occurs inside a longer character.
 */
#include "screens/NotBreakableText.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void NotBreakableText::Start() {
    auto* text = gameObject()->GetComponent<engine::Text>();
    if (!text) return;
    std::string result;
    for (char c : text->text()) {
        if (c == ' ')
            result += NO_BREAK_SPACE;
        else
            result += c;
    }
    text->SetText(std::move(result));
}
