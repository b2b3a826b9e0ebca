// Story progress texts: any "Story_Played" and "ST_con" start the story manager without a crash,
// and every story the text marks finished is still finished afterwards (at its new number when
// the save is converted).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/currency/CurrencyManagerData.h"
#include "foundation/save/SavedData.h"
#include "foundation/timer/TimerManager.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzSupport.h"
#include "platform/DataFolder.h"
#include "platform/PreferenceStore.h"
#include "story/IStoryConversionWorld.h"
#include "story/StoryTimeDataConverter.h"
#include "story/StoryTimeManager.h"
#include "story/StoryTimeManagerData.h"

namespace {

/// One room open from the start, nothing boxed and nothing on the floor.
class EmptyHouse : public IStoryConversionWorld {
public:
    int RoomCount() override { return 1; }
    std::string GetRequiredSTKey(int) override { return "START"; }
    void SetUnlockEntireRoom(int) override {}
    bool IsRoomUnlockedEntirely(int) override { return true; }
    std::vector<std::string> ActiveItemBoxItems() override { return {}; }
    int GetRoomOfItem(const std::string&) override { return -1; }
    void OpenItemBox(const std::string&) override {}
    std::vector<FloorCurrency> RemoveFloorCurrencyPickups() override { return {}; }
};

// Everything here lives as long as the process. The house is a plain member because the service
// registry is given its address, and the engine, declared first, is destroyed last.
struct World {
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<StoryTimeManagerData> stories;
    EmptyHouse house;
};

// Builds the world once: the static bool's initializer runs on the first call only, and later
// calls just return the world. The data catalogues are created before the managers that are added
// to the scene.
World& TheWorld() {
    static World world;
    static bool made = [] {
        world.engine = fuzz::StartSavedDataEngine("story");
        AnimalManagerData::Create({{"cat", AnimalData{}}});
        CurrencyManagerData::Create({{"reward", {}}, {"star", {}}, {"bolt", {}}});
        std::vector<StoryTimeManagerData::Entry> entries;
        // Makes a chain from "1S" to "50S" in which, for example, "7S" requires "6S".
        for (int number = 1; number <= 50; ++number) {
            auto story = std::make_shared<StoryTimeScriptableObject>();
            story->name = std::to_string(number) + "S";
            story->isLive = true;
            // Every story after the first needs the one before, so finishing and loading move many.
            if (number > 1) story->requirements.push_back({StoryTimeRequirementType::StoryTime, std::to_string(number - 1) + "S"});
            entries.push_back({story->name, story});
        }
        world.stories = StoryTimeManagerData::Create(entries);
        engine::GameObject::Create("AnimalManager")->AddComponent<AnimalManager>();
        engine::GameObject::Create("Timers")->AddComponent<TimerManager>();
        engine::GameObject::Create("Currencies")->AddComponent<CurrencyManager>();
        engine::Service<IStoryConversionWorld>::Set(&world.house);
        return true;
    }();
    (void)made;
    return world;
}

/// The indexes whose piece of the progress text is exactly "1".
std::vector<int> FinishedPieces(std::string_view text) {
    // Reads the text independently of the story code, so the check does not lean on the parser it
    // tests. "1|0|1" gives 0 and 2, while pieces such as "01" or "1 " do not count.
    std::vector<int> indexes;
    int index = 0;
    std::size_t start = 0;
    // Bounds the work on a long text made mostly of separators; later pieces are not checked.
    while (index < 4096) {
        std::size_t end = text.find('|', start);
        if (text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start) == "1")
            indexes.push_back(index);
        if (end == std::string_view::npos) break;
        // When the text ends in a separator, start equals its length. That is still valid for
        // substr, which then gives an empty piece.
        start = end + 1;
        ++index;
    }
    return indexes;
}

}  // namespace

// Saves the two texts, starts a story manager on them for one frame, then checks that finished
// stories stayed finished and that each story sits in one list. The world is reused between
// inputs, while the manager is made and destroyed for each.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    World& world = TheWorld();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto pairs = fuzz::SplitPairs(input);
    const std::string& progress = pairs[0].first;
    const std::string& version = pairs[0].second;
    SavedData::SetString(StoryTimeManager::STORY_PLAYED_SAVED_DATA_STRING, progress);
    SavedData::SetString(StoryTimeDataConverter::FORMAT_VERSION_KEY, version);
    // Makes the start count as a returning player's, so the saved progress is what matters.
    SavedData::first_run = false;

    auto* manager = engine::GameObject::Create("StoryTime")->AddComponent<StoryTimeManager>();
    // Assigned before the frame is stepped, so the stories are there when the manager starts.
    manager->manager = world.stories;
    // Read before the frame runs, so it is the version the save came with and not one written
    // during the start.
    const int savedVersion = StoryTimeDataConverter(*manager).GetFormatVersion();
    world.engine->Step(1.0f / 60.0f);
    // Fails if a manager from an earlier input were still the registered one.
    FUZZ_CHECK(StoryTimeManager::Instance.get() == manager);

    // Which index each finished piece lands on: unchanged, or by the table from the old format.
    const bool oldFormat = savedVersion == 0;
    for (int index : FinishedPieces(progress)) {
        if (oldFormat) {
            // The table holds story numbers counted from 1 and the container is indexed from 0,
            // hence the - 1: an entry of 7 means index 6. Pieces beyond the table have no new
            // place and are not checked.
            if (index < static_cast<int>(StoryTimeDataConverter::conversionTable.size()))
                FUZZ_CHECK(manager->dataContainer->GetValue(StoryTimeDataConverter::conversionTable[index] - 1) ==
                           StoryTimeManager::kFinished);
        } else if (index < SaveDataContainer<int>::MAX_LENGTH) {
            // The container has a fixed maximum length, so pieces from that index on are not
            // expected to survive.
            FUZZ_CHECK(manager->dataContainer->GetValue(index) == StoryTimeManager::kFinished);
        }
    }
    // Each live story is in exactly one list.
    for (const std::string& key : world.stories->Keys()) {
        // These two keys are markers rather than stories from the chain, so they need not be in a
        // list.
        if (key == "START" || key == "END") continue;
        // Counts every occurrence, so a key held twice in one list fails just like a key held in
        // two lists or in none.
        int lists = 0;
        for (const auto* list : {&manager->ActiveStoryTimes, &manager->InactiveStoryTimes, &manager->FinishedStoryTimes})
            for (const std::string& held : *list) lists += held == key;
        FUZZ_CHECK(lists == 1);
    }

    // The next input creates its own manager and expects it to be the instance, so this one cannot
    // wait for a later frame to go.
    world.engine->DestroyImmediate(manager->gameObject());
    SavedData::DeleteKey(StoryTimeManager::STORY_PLAYED_SAVED_DATA_STRING);
    SavedData::DeleteKey(StoryTimeDataConverter::FORMAT_VERSION_KEY);
    return 0;
}
