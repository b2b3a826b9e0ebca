#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "house/hints/PressableHint.h"
#include "items/boxes/IBoxItemHints.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class HatchableBox;
class ItemHint;

/// The house's keeper of tappable hints: story hints where a story can start, item hints over
/// boxes and the tutorial's action hints, each with a screen-edge marker that points at it while
/// it lies outside the view. It holds hints back until the house is set up (on the first play
/// until the last intro pickup is collected, plus 1 s) and while a story plays, and keeps up to
/// one story hint per open room (1 to 3) for stories shown for the first time.
class HintManager : public engine::Behaviour, public IBoxItemHints {
public:
    static constexpr int NEW_HINT_MIN_AMOUNT = 1;
    static constexpr int NEW_HINT_MAX_AMOUNT = 3;
    /// Half the height of an edge marker, in world units.
    static constexpr float kMarkerHalf = 0.5f;
    /// Seconds given to story hints.
    static constexpr float STORY_HINT_TIMEOUT = 20;

    static inline engine::Ref<HintManager> Instance;
    /// Raised once at the end of set-up.
    static inline engine::Event<> OnHintManagerLoad{true};

    /// Story hint of an ordinary story and of the tutorial's story (objects with a PressableHint).
    std::optional<engine::Template> storyTimeHintPrefab, tutorialHintPrefab;
    /// Screen-edge marker of a story hint; a plain object when unset.
    std::optional<engine::Template> hintMarkerPrefab;
    /// Item hint over a box (an object with an ItemHint) and its screen-edge marker.
    std::optional<engine::Template> itemHintPrefab, itemHintMarkerPrefab;
    /// Parent of every marker (the manager's own object when unset).
    engine::Ref<engine::Transform> markerParent;

    /// Every live hint in order of addition, and the marker of each at the same index.
    std::vector<engine::Ref<PressableHint>> activeHints;
    std::vector<engine::Ref<engine::GameObject>> activeMarkers;
    bool updateHints = false;

    bool CanShowHints() const { return canShowHints_; }
    bool Holds(const PressableHint* hint) const;

    void Setup();
    /// Stops waiting for the intro pickup and sets up 1 s later.
    void DelayedSetup();
    void ShowAllHints();
    void HideAllHints();
    /// min(max(open rooms, 1), 3).
    int GetMaxAmountOfStoryHints() const;
    /// A story hint for each key; how many were made.
    int TryShowPreviouslyShownHints(const std::vector<std::string>& keys);
    /// Story hints for the keys in order until `amountOfCanShowHints` were made.
    void TryShowNotShownHints(int amountOfCanShowHints, const std::vector<std::string>& keys);
    /// A story hint for the key unless it has one; true when one was made.
    bool CreateStoryTimeHint(const std::string& stKey);
    int GetActiveStoryHintsCount() const;
    /// The story hint of the key, or null.
    PressableHint* GetStoryHint(const std::string& stKey) const;
    /// Adds at most one story: the shown ones missing a hint, else the first never shown one.
    void TryAddingCurrentlyAvailabeStoryTime(const std::string& stKey = {});
    void OnStoryTimeActivated(const std::string& stKey);
    void OnStoryTimeDeactivated(const std::string& stKey);

    /// A hint over the box with its marker; the box calls it when it becomes selected.
    ItemHint* ShowItemHint(engine::Vec3 pos, HatchableBox* box, PressableHint::Interaction onHintPress);
    /// A box's hint: a press on it answers success at once (the box under it takes the tap).
    engine::Component* ShowBoxHint(engine::Vec3 position, HatchableBox* box) override;
    void RemoveBoxHint(engine::Component* hint) override;
    /// Adds the hint with its marker (both held back until set-up and while a story plays).
    void AddHintToList(engine::GameObject* marker, PressableHint* hint);
    /// Removes the hint and its marker, destroys both, then tops the story hints up.
    void RemoveHint(PressableHint* hint);
    /// Shows a marker at the screen edge for every shown hint out of view, mirrored on the right.
    void UpdateMarkerPositions();

    void Awake() override;
    void OnDestroy() override;

private:
    bool IsLive() const { return Instance.get() == this; }
    void StoryTimesLoaded();
    void HouseLoaded();
    void Unsubscribe(int& token, engine::Event<>& event);

    bool canShowHints_ = false;
    int storyLoadToken_ = 0, houseLoadToken_ = 0, introToken_ = 0;
    int unlockedToken_ = 0, lockedToken_ = 0, cameraToken_ = 0;
};
