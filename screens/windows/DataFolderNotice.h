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
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    int failedToken_ = 0;
};

DataFolderNotice* BuildDataFolderNotice(engine::Transform* canvas);
