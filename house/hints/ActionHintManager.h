#pragma once
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "screens/IActionHintService.h"

class ActionHint;
namespace engine {
class GameObject;
}

/// The house's one live action hint at a time: a request wins only with a smaller priority
/// number than the hint shown; each hint gets its off-screen marker through the hint manager.
/// It is the tutorial's action-hint service while it lives.
class ActionHintManager : public engine::Behaviour, public IActionHintService {
public:
    static inline engine::Ref<ActionHintManager> Instance;
    /// Raised when a hint is shown.
    static inline engine::Event<> OnHintShow{true};

    /// The hint (an object with an ActionHint and a picture) and its marker; plain ones when unset.
    std::optional<engine::Template> hintObject;
    std::optional<engine::Template> markerObject;
    /// The hint objects made and not yet removed.
    std::vector<engine::Ref<engine::GameObject>> hints;
    engine::Ref<engine::GameObject> activeHint;

    /// Null while a story plays (every hint goes) or when a hint of the same or a smaller number
    /// is up; else the old hint goes and the new one is placed.
    ActionHint* ShowActionHint(engine::Transform* fromTransform, engine::Vec3 fromOffset, engine::Transform* toTransform,
                               engine::Vec3 toOffset, ActionHintMoveType moveType, float initialWaitTime, int priority);
    /// Every hint goes, each raising OnHintHide.
    void HideHints();
    /// The hint goes (nothing for null), raising OnHintHide.
    void HideActionHint(ActionHint* hint);
    /// The shown hint, or null.
    ActionHint* GetActiveHint() const;

    // The tutorial's service.
    engine::Component* ShowHint(engine::Transform* from, engine::Vec3 fromOffset, engine::Transform* to,
                                engine::Vec3 toOffset, ActionHintMoveType moveType, float initialWait,
                                int priority) override;
    void HideHint(engine::Component* hint) override;
    void ShowNow(engine::Component* hint) override;

    void Awake() override;
    void OnDestroy() override;

private:
    bool IsLive() const { return Instance.get() == this; }
    engine::GameObject* MakeHintObject() const;
    engine::GameObject* MakeMarkerObject() const;
};
