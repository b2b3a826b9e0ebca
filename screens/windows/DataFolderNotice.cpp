/*
 * Tells the player, at most once in a run, that saving fails. A failed write, or one found at
 * Start, leads to ShowOnce, which either opens the notice or marks it pending while the hatching
 * window is open. A watcher on the canvas repeats the call each frame until the notice may open.
 * Opening takes the world's touches and closing gives them back, while the open and moving flags
 * follow the scale tweens and make up IsShown.
 */
#include "screens/windows/DataFolderNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/core/Service.h"
#include "engine/tween/TweenManager.h"
#include "foundation/currency/IHatchingWindowState.h"
#include "foundation/save/SavedData.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/window/UIManager.h"
#include "screens/windows/WindowParts.h"

void DataFolderNotice::Awake() {
    UserInterfaceBase::Awake();
    Instance = this;
    failedToken_ = SavedData::OnWriteFailed.Add(this, [this] { ShowOnce(); });
}

void DataFolderNotice::OnDestroy() {
    SavedData::OnWriteFailed.Remove(failedToken_);
    // Awake of another notice may have replaced the instance already; only the one still
    // registered clears it.
    if (Instance.get() == this) Instance.reset();
    UserInterfaceBase::OnDestroy();
}

void DataFolderNotice::Start() {
    // Hiding must come before the check for an earlier failure. ShowOnce activates the object
    // again, so in the other order the notice would be hidden at once, with shownThisRun already
    // set and no second chance to show it.
    transform()->SetLocalScale({0, 0, 1});
    gameObject()->SetActive(false);
    // A failure before this scene's notice existed is told now.
    if (SavedData::WriteFailed()) ShowOnce();
}

void DataFolderNotice::ShowOnce() {
    if (shownThisRun) return;
    // The hatching window's egg stands in front of every window: the notice waits for it.
    const IHatchingWindowState* hatching = engine::Service<IHatchingWindowState>::Get();
    if (hatching && hatching->IsHatchingWindowOpen()) {
        // shownThisRun stays false on this path, so the watcher's next call gets past the first
        // check and tries again.
        pending_ = true;
        return;
    }
    pending_ = false;
    // Set before the opening, so that further failed writes do not start it again.
    shownThisRun = true;
    transform()->SetAsLastSibling();
    TweenOpen();
}

void DataFolderNoticeWatcher::Update() {
    // The waiting notice has switched its own object off in Start, so the polling is done from the
    // canvas object instead.
    if (DataFolderNotice* notice = DataFolderNotice::Instance.get(); notice && notice->pending()) notice->ShowOnce();
}

void DataFolderNotice::TweenOpen() {
    gameObject()->SetActive(true);
    // From here IsShown is true, although the notice only counts as open when the tween ends; the
    // back key can therefore close it while it is still growing.
    SetIsMoving(true);
    if (TouchControls::Instance) TouchControls::Instance->EnableTouches(false);
    // A tween still running on this transform would go on changing the same scale as the new one.
    StopActiveTween(transform());
    engine::Ref<DataFolderNotice> self(this);
    scaleTween = engine::Tweens().Scale(transform(), {1, 1, 0},
                                        {.duration = tweenSpeed,
                                         .ease = engine::Ease::OutExpo,
                                         .target = this,
                                         .onComplete = [self] {
                                             // The notice can be destroyed before its tween ends,
                                             // so the callback holds a Ref and tests it.
                                             if (!self) return;
                                             self->SetIsOpen(true);
                                             self->SetIsMoving(false);
                                         }});
}

void DataFolderNotice::Close() {
    // Without this check, closing a hidden notice would turn on touches that it had not taken.
    if (!IsShown()) return;
    SetIsMoving(true);
    StopActiveTween(transform());
    engine::Ref<DataFolderNotice> self(this);
    // Closing takes two thirds of the opening time: a tweenSpeed of 0.3 would give 0.2 seconds.
    scaleTween = engine::Tweens().Scale(transform(), {0, 0, 0},
                                        {.duration = tweenSpeed / 1.5f,
                                         .ease = engine::Ease::InExpo,
                                         .target = this,
                                         .onComplete = [self] {
                                             if (!self) return;
                                             self->SetIsOpen(false);
                                             self->SetIsMoving(false);
                                             // Switched off only after the shrinking, which would
                                             // not be seen otherwise.
                                             self->gameObject()->SetActive(false);
                                         }});
    // Touches go back to the house unless a window under the notice holds them.
    const bool windowOpen = UIManager::Instance && UIManager::Instance->GetActiveWindow();
    // Happens as the closing starts, not when the tween has finished.
    if (TouchControls::Instance && !windowOpen) TouchControls::Instance->EnableTouches(true);
}

DataFolderNotice* BuildDataFolderNotice(engine::Transform* canvas) {
    using namespace windowparts;
    if (!canvas) return nullptr;
    engine::GameObject* root = engine::GameObject::Create("DataFolderNotice", canvas);
    // Kept inactive while the panel, the button and the watcher are made, and activated as the
    // last step.
    root->SetActive(false);
    engine::RectTransform* rootRect = Rect(root, {0, 0});
    rootRect->SetAnchors({0, 0}, {1, 1});
    auto* notice = root->AddComponent<DataFolderNotice>();
    engine::Ref<DataFolderNotice> ref(notice);
    Backdrop(root->transform());
    engine::Image* panel = Picture("Panel", root->transform(), "ui/window_panel", {1300, 860}, {}, true);
    Picture("Picture", panel->transform(), "ui/notice_no_save", {260, 260}, {0, 230});
    Label("Title", panel->transform(), "Progress can't be saved", 64, {1150, 90}, {0, 40});
    engine::Text* body = Label("Body", panel->transform(),
                               "This device doesn't let the game save. You can keep playing, but the game will "
                               "start over next time. (Its data folder cannot be written.)",
                               42, {1100, 200}, {-0.0f, -120});
    body->SetWordWrapping(true);
    engine::Button* ok = MakeButton("OK", panel->transform(), "ui/claim_button", {320, 150}, {0, -320}, [ref] {
        if (ref) ref->Close();
    });
    Label("Label", ok->transform(), "OK", 64, {320, 150});
    canvas->gameObject()->AddComponent<DataFolderNoticeWatcher>();
    root->SetActive(true);
    return notice;
}
