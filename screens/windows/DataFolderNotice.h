#pragma once
#include "foundation/window/UserInterfaceBase.h"

namespace engine {
class Transform;
}

/// Tells a parent, once in a run, that progress cannot be kept: the data folder could not be
/// written. A picture and a few words, closed by its button or the back key.
class DataFolderNotice : public UserInterfaceBase {
public:
    static inline engine::Ref<DataFolderNotice> Instance;
    /// Shown already in this run (in any scene).
    static inline bool shownThisRun = false;

    void ShowOnce();
    /// Opens over whatever is open, without closing it (the hatching window keeps its egg), and
    /// keeps the world's touches until closed.
    void TweenOpen() override;
    void Close() override;
    bool IsShown() const { return gameObject()->activeSelf() && (isOpen() || isMoving()); }
    bool pending() const { return pending_; }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    int failedToken_ = 0;
    bool pending_ = false;
};

/// Shows a notice that waited (behind the hatching window) once it may; on an object that stays active.
class DataFolderNoticeWatcher : public engine::Behaviour {
public:
    void Update() override;
};

DataFolderNotice* BuildDataFolderNotice(engine::Transform* canvas);
