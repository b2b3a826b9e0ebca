#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

class RoomUnlockManagerData;
struct RoomUnlockScriptableObject;

/// Opens the house's rooms by story: usable at set-up when their story is finished (or
/// "START"), shown when it starts, usable with `OnRoomUnlock` when it finishes.
class RoomUnlockManager : public engine::Behaviour {
public:
    static constexpr const char* START_STORY = "START";
    static constexpr const char* END_STORY = "END";

    static inline engine::Ref<RoomUnlockManager> Instance;
    static inline engine::Event<> OnRoomUnlockManagerLoaded{true};
    /// Raised for each room a finished story made usable.
    static inline engine::Event<const std::string&> OnRoomUnlock{true};

    /// Rooms enabled since set-up.
    int RoomCount = 0;

    RoomUnlockManagerData* Manager() const;
    void Init();
    void EnableRoom(const std::string& roomKey);
    bool IsRoomUnlocked(const std::string& roomKey) const;
    void CheckForSceneUnlockDuringStorytime(std::string storyKey);
    void CheckForSceneUnlockAfterStorytime(std::string storyKey);

    void Awake() override;
    void OnDestroy() override;

private:
    void OnStoryManagerLoad();
    bool initialised_ = false;
};
