#pragma once

/// Small numeric helpers shared by the game's widgets.
class MathExtensions {
public:
    /// Maps x linearly from [x1, x2] to [y1, y2]; no clamping, so values outside extrapolate.
    static float Remap(float x, float x1, float x2, float y1, float y2) {
        float slope = (y2 - y1) / (x2 - x1);
        return slope * x + (y1 - slope * x1);
    }
};
