#pragma once

/// The value types of the story units' ports beyond the runtime's own: creatures ("Animal",
/// "Baby"), scene objects ("GameObject", "Transform") and pictures ("sprite", bound from graph
/// variables only).
class StoryValueTypes {
public:
    /// Idempotent; run by a static registrar so graphs can be checked from the start.
    static bool Register();
};
