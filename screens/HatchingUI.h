#pragma once
#include "engine/core/Object.h"
#include "foundation/window/UserInterfaceBase.h"

/// The hatching window of the house, where a box or egg is opened with taps. While it is open
/// the star bar plays no particles and draws its flying stars in front of it.
class HatchingUI : public UserInterfaceBase {
public:
    /// The house's hatching window.
    static inline engine::Ref<HatchingUI> Instance;

    /// Becomes / stops being the instance.
    void Awake() override;
    void OnDestroy() override;
};
