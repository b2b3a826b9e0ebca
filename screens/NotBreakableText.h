#pragma once
#include "engine/core/Behaviour.h"

/// Keeps a text on one line at its spaces: on the first frame every space becomes a no-break space.
class NotBreakableText : public engine::Behaviour {
public:
    /// The no-break space, U+00A0, in UTF-8.
    static constexpr const char* NO_BREAK_SPACE = "\xC2\xA0";

    void Start() override;
};
