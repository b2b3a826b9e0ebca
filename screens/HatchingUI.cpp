#include "screens/HatchingUI.h"

#include "foundation/currency/CurrencySlider.h"

void HatchingUI::Awake() {
    UserInterfaceBase::Awake();
    Instance = this;
    CurrencySlider::IsHatchingWindowOpen = [] {
        HatchingUI* window = Instance.get();
        return window && window->isOpen();
    };
}

void HatchingUI::OnDestroy() {
    if (Instance.get() == this) {
        Instance.reset();
        CurrencySlider::IsHatchingWindowOpen = nullptr;
    }
    UserInterfaceBase::OnDestroy();
}
