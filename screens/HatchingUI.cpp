#include "screens/HatchingUI.h"

void HatchingUI::Awake() {
    UserInterfaceBase::Awake();
    Instance = this;
}

void HatchingUI::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
    UserInterfaceBase::OnDestroy();
}
