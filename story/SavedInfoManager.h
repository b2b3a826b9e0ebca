#pragma once
#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "screens/IStoryPriceWorld.h"

/// A table of texts kept in memory for the whole run of the program and never saved (the story
/// price window keeps its state in it by story key). One instance; a second removes itself.
class SavedInfoManager : public engine::Behaviour, public IStoryInfoTable {
public:
    static inline engine::Ref<SavedInfoManager> Instance;

    std::map<std::string, std::string> savedDataContainer;

    /// Sets or adds the entry.
    void SetInfo(const std::string& key, const std::string& value) override { savedDataContainer[key] = value; }
    /// The entry, or "" when there is none.
    std::string GetInfo(const std::string& key) const override;

    void Awake() override;
    void OnDestroy() override;
};
