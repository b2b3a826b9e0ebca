/*
 * Sends a level's end to the derived manager and ties its minigame to the frame from Awake until
 * OnDestroy.
 */
#include "minigames/frame/BaseMinigameController.h"

#include "minigames/frame/MinigameManager.h"

void BaseMinigameController::EndGame(bool win) {
    EnableControls(false);
    if (win)
        OnWinGame();
    else
        OnLoseGame();
}

void BaseMinigameController::Awake() {
    MinigameManager* frame = MinigameManager::Instance.get();
    if (!frame) return;
    // Remembering the frame subscribed to lets OnDestroy remove the token from that same object,
    // or skip the removal once it is gone.
    frame_ = frame;
    debugToken_ = frame->OnSetMinigameDebugComplete.Add(this, [this] { OnMinigameDebugComplete(); });
}

void BaseMinigameController::Start() {
    MinigameManager* frame = MinigameManager::Instance.get();
    if (frame && !frame->IsMinigameBeenPlayed(minigame_)) frame->SetMinigameIsPlayed(minigame_, true);
}

void BaseMinigameController::OnDestroy() {
    if (MinigameManager* frame = frame_.get()) frame->OnSetMinigameDebugComplete.Remove(debugToken_);
    frame_.reset();
}
