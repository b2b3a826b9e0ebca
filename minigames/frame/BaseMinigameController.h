#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/common/Minigame.h"

class MinigameManager;

/// The base of the level-based minigames' game managers (jumper, racing, golf): one set of
/// operations for the end of a level, the win and loss windows, restarts, continues and leaving.
/// A level ends through EndGame(win).
///
/// The base also joins the minigame frame for its minigame: on its first frame it marks the
/// minigame played, and while it lives the frame's debug win calls OnMinigameDebugComplete()
/// (EndGame(true) unless overridden). A derived class that overrides Awake, Start or OnDestroy
/// calls the base's first.
class BaseMinigameController : public engine::Behaviour {
public:
    explicit BaseMinigameController(Minigame minigame) : minigame_(minigame) {}

    /// For the derived game manager; the base neither reads nor writes it.
    bool showingAd = false;

    /// The level is won: stop play, save progress, show the win feedback.
    virtual void OnWinGame() = 0;
    /// The level is lost: stop play, offer a continue or show the loss feedback.
    virtual void OnLoseGame() = 0;
    /// Switches the player's input for the level on or off.
    virtual void EnableControls(bool enable) = 0;
    /// Leaves the minigame for the "House" scene.
    virtual void ExitMiniGame() = 0;
    /// Continues the current level after a loss (a respawn).
    virtual void PartialRestart() = 0;
    /// Starts the current level again.
    virtual void Restart() = 0;
    virtual void ShowWatchAdPopUp() = 0;
    virtual void HideWatchAdPopUp() = 0;
    virtual void ShowAd() = 0;
    virtual void ShowGameLostPopUp() = 0;
    virtual void ShowGameWinPopUp() = 0;

    /// Controls off first, then OnWinGame() or OnLoseGame().
    void EndGame(bool win);

    Minigame minigame() const { return minigame_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    /// The frame's debug request to win now.
    virtual void OnMinigameDebugComplete() { EndGame(true); }

private:
    Minigame minigame_;
    engine::Ref<MinigameManager> frame_;
    engine::Event<>::Token debugToken_ = 0;
};
