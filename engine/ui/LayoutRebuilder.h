#pragma once

namespace engine {

class RectTransform;

/// Runs the layout of a UI subtree at once: for the horizontal axis, then the vertical one,
/// the size fitters (deepest first, so a parent sees its children's fitted sizes), then the
/// layout groups (outermost first, so a group places children whose own groups then place theirs).
/// Only active objects and enabled controllers take part. The UI module does this for every
/// canvas each frame; call it when code needs the result before then.
class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace engine
