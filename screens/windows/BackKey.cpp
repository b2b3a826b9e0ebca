/*
 * On the frame Escape goes down, closes at most one thing: the save notice, else the gate, else
 * the active drawing window, else the active window. Each branch returns at once, so one press
 * never takes away two layers.
 */
#include "screens/windows/BackKey.h"

#include "engine/input/Input.h"
#include "foundation/window/UIManager.h"
#include "foundation/window/UserInterfaceBase.h"
#include "screens/windows/DataFolderNotice.h"
#include "screens/windows/ParentalGate.h"

namespace backkey {

bool CloseTopWindow() {
    // The instance also exists while the notice is hidden, so IsShown decides; the gate below is
    // tested the same way.
    if (DataFolderNotice* notice = DataFolderNotice::Instance.get(); notice && notice->IsShown()) {
        notice->Close();
        return true;
    }
    if (ParentalGate* gate = ParentalGate::Instance.get(); gate && gate->IsShown()) {
        gate->Close();
        return true;
    }
    UIManager* windows = UIManager::Instance.get();
    if (!windows) return false;
    if (UserInterfaceBase* drawing = windows->GetActiveDrawingWindow()) {
        drawing->Close();
        return true;
    }
    if (UserInterfaceBase* window = windows->GetActiveWindow()) {
        window->Close();
        return true;
    }
    return false;
}

}  // namespace backkey

void BackKeyHandler::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    // Runs only when nothing was closed; calling an unset std::function would throw.
    if (!backkey::CloseTopWindow() && otherwise) otherwise();
}
