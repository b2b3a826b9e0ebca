#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

/// The pillow animations of the bed's animator: each animation event "BouncePillow<n>" throws
/// pillow n up a little and lets it land with a squash.
class PillowBouncer : public engine::Behaviour {
public:
    static constexpr int MAX_PILLOWS = 4;
    static constexpr float HOP = 0.35f;
    static constexpr float TIME = 0.45f;

    std::vector<engine::Ref<engine::Transform>> pillows;

    void BouncePillow(int index);
    void BouncePillow0() { BouncePillow(0); }
    void BouncePillow1() { BouncePillow(1); }
    void BouncePillow2() { BouncePillow(2); }
    void BouncePillow3() { BouncePillow(3); }

private:
    std::vector<float> restY_;
};
