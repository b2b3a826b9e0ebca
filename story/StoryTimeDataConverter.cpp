/*
 * Upgrades saved story progress to the current format and pays out the retired currencies as
 * reward units. ConvertSavedData drives the steps: it reads the saved version, rewrites the
 * progress container and saves the next version until the save is current. The last step opens
 * rooms and item boxes through the conversion world, then converts currencies at once, or from a
 * currency event if no currency manager is live yet. The final version is saved after the
 * currencies, so a last step cut short runs again at a later start.
 */
#include "story/StoryTimeDataConverter.h"

#include <algorithm>
#include <cstdint>

#include "creatures/registry/AnimalManager.h"
#include "engine/format/FormatError.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/currency/CurrencyManagerData.h"
#include "foundation/save/SavedData.h"
#include "platform/Log.h"
#include "story/IStoryConversionWorld.h"
#include "story/StoryTimeManager.h"
#include "story/StoryTimeManagerData.h"

namespace {

constexpr const char* kRewardCurrency = "reward";
// Progress indexes are story numbers minus one, so story 31 sits at index 30 and story 49 at 48.
constexpr int kStory31Index = 30, kStory49Index = 48;
constexpr int kRewardCounterPerRoom = 5;

/// Tenths of a reward unit per unit of a retired currency; 0 for any other key.
int TenthsOf(const std::string& key) {
    // The reward currency is not in the table, so its own balance adds nothing to the sum.
    for (const auto& [name, tenths] : StoryTimeDataConverter::retiredCurrencyTenths)
        if (key == name) return tenths;
    return 0;
}

/// The smallest whole number not below tenths / 10.
int CeilingOfTenths(std::int64_t tenths) {
    std::int64_t whole = tenths / 10;
    // Division cuts toward zero, so a positive remainder needs the extra one: 60 gives 6, 61 gives
    // 7, and -5 gives 0.
    if (tenths % 10 > 0) ++whole;
    return static_cast<int>(std::clamp<std::int64_t>(whole, INT32_MIN, INT32_MAX));
}

bool Contains(const std::vector<std::string>& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

}  // namespace

StoryTimeDataConverter::StoryTimeDataConverter(StoryTimeManager& manager) : manager_(manager) {}

StoryTimeDataConverter::~StoryTimeDataConverter() {
    // The subscribed handler captures this object, so it must be gone before the converter is;
    // token 0 means nothing is subscribed.
    if (currencyToken_) CurrencyManager::OnCurrencyUpdated.Remove(currencyToken_);
}

int StoryTimeDataConverter::GetFormatVersion() {
    try {
        return SavedData::GetInt(FORMAT_VERSION_KEY, 0);
    } catch (const engine::FormatError&) {
        platform::Log::Error(std::string("StoryTimeDataConverter: the saved \"") + FORMAT_VERSION_KEY + "\" (\"" +
                             SavedData::GetString(FORMAT_VERSION_KEY, "") +
                             "\") is not a whole number; the story progress is left as it is");
        // With -1, ConvertSavedData returns without writing, so the unreadable text stays in the
        // save.
        return -1;
    }
}

void StoryTimeDataConverter::SetIsNewFormatFlag(int flag) { SavedData::SetInt(FORMAT_VERSION_KEY, flag); }

bool StoryTimeDataConverter::IsNewFormat() { return GetFormatVersion() == CURRENT_VERSION; }

void StoryTimeDataConverter::TryConvert(std::vector<int>& converted, SaveDataContainer<int>& container, int i) {
    // Other states are not carried over. For a finished story at old index 7 the table gives
    // number 13, so converted[12] is marked.
    if (container[i] != StoryTimeManager::kFinished) return;
    std::string failure;
    if (i < 0 || i >= static_cast<int>(conversionTable.size())) {
        failure = "The old index is beyond the conversion table of " + std::to_string(conversionTable.size()) + ".";
    } else {
        const int number = conversionTable[static_cast<std::size_t>(i)];
        if (number - 1 < static_cast<int>(converted.size())) {
            converted[static_cast<std::size_t>(number - 1)] = StoryTimeManager::kFinished;
            return;
        }
        failure = "Story number " + std::to_string(number) + " is beyond the " + std::to_string(converted.size()) +
                  " stories of the catalogue.";
    }
    platform::Log::Error("Couldn't convert at index " + std::to_string(i) + ". " + failure);
}

void StoryTimeDataConverter::ConvertSavedData(SaveDataContainer<int>& container) {
    // A save with neither progress nor a version holds nothing old: it is a player whose first
    // session ended before the house, and converting would mark stories finished they never played.
    const bool nothingSaved = !SavedData::HasKey(container.key) && !SavedData::HasKey(FORMAT_VERSION_KEY);
    // Progress without a version key passes this test, reads as version 0 and takes all the steps.
    if (SavedData::first_run || nothingSaved) {
        SetIsNewFormatFlag(CURRENT_VERSION);
        return;
    }
    // The version is read again before each step, so one start takes a save through every step.
    while (true) {
        const int version = GetFormatVersion();
        // GetFormatVersion has already logged -1; leaving here keeps it from being logged again as
        // an unknown format.
        if (version == CURRENT_VERSION || version == -1) return;
        if (version == 0) {
            StoryTimeManagerData* catalogue = StoryTimeManagerData::Instance();
            // The length comes from the last entry's key, so that entry must carry the highest
            // story number.
            const int maxLength = catalogue && !catalogue->entries().empty()
                                      ? StoryTimeManager::ParseStoryNumberFromKey(catalogue->entries().back().Key)
                                      : 0;
            // Without a catalogue the old indexes cannot be placed; converting into nothing would
            // leave them to be read as today's numbers.
            if (maxLength < 1) {
                platform::Log::Error("StoryTimeDataConverter: no story catalogue to convert the old progress with; "
                                     "it is converted at a later start");
                return;
            }
            container.ReplaceAllData(GetConvertedValues(container, maxLength));
            SetIsNewFormatFlag(1);
        } else if (version == 1) {
            // Index 30 counts by story number, which holds only after the version 0 step has
            // replaced the old indexes.
            container.SetValue(kStory31Index, StoryTimeManager::kFinished);
            SetIsNewFormatFlag(2);
        } else if (version == 2) {
            // Set before the rooms are opened, so that story 49 is among the finished stories they
            // are checked against.
            container.SetValue(kStory49Index, StoryTimeManager::kFinished);
            HandleVersion2To3Conversion();
            // While the currencies are deferred the saved version stays 2, so going round the loop
            // again would never end.
            return;
        } else {
            platform::Log::Error("StoryTimeDataConverter: unknown story progress format " + std::to_string(version) +
                                 "; the progress is left as it is");
            return;
        }
    }
}

int StoryTimeDataConverter::RoomsOpenedByFinishedStories(const std::vector<std::string>& finished) {
    IStoryConversionWorld* world = engine::Service<IStoryConversionWorld>::Get();
    int rooms = 0;
    // Rooms open from START are not counted, because finished keys come from story numbers of 1
    // and up. Without a world the count is 0.
    for (int room = 0; world && room < world->RoomCount(); ++room)
        if (Contains(finished, world->GetRequiredSTKey(room))) ++rooms;
    return rooms;
}

void StoryTimeDataConverter::HandleVersion2To3Conversion() {
    IStoryConversionWorld* world = engine::Service<IStoryConversionWorld>::Get();
    if (!world) {
        // Version 3 is saved only once rooms, boxes and currencies are done: a later start retries.
        platform::Log::Error("StoryTimeDataConverter: the house is not there to open the rooms of the old "
                             "progress; it is converted at a later start");
        return;
    }
    // Read from the saved progress, because the manager fills its own finished list after this
    // conversion.
    const std::vector<std::string> finished = manager_.GetFinishedStoryTimes();
    for (int room = 0; room < world->RoomCount(); ++room) {
        const std::string required = world->GetRequiredSTKey(room);
        if (required == StoryTimeManagerData::START_KEY || Contains(finished, required))
            world->SetUnlockEntireRoom(room);
    }
    // Boxes come after rooms, since the test below asks for the unlocks just made; a negative room
    // leaves the box closed.
    for (const std::string& itemTag : world->ActiveItemBoxItems()) {
        const int room = world->GetRoomOfItem(itemTag);
        if (room >= 0 && world->IsRoomUnlockedEntirely(room)) world->OpenItemBox(itemTag);
    }
    if (CurrencyManager::Instance) {
        ConvertCurrency();
        SetIsNewFormatFlag(CURRENT_VERSION);
        return;
    }
    // The token check keeps a second call from subscribing twice, which would convert the
    // currencies twice.
    if (!currencyToken_)
        currencyToken_ = CurrencyManager::OnCurrencyUpdated.Add(
            [this](std::string key, int amount) { OnCurrencyUpdated(key, amount); });
}

void StoryTimeDataConverter::OnCurrencyUpdated(const std::string&, int) {
    // The first balances are announced while the currency manager wakes, possibly before it is live.
    if (!CurrencyManager::Instance) return;
    // Unsubscribed first, so that a balance update raised by the conversion itself cannot start it
    // again.
    CurrencyManager::OnCurrencyUpdated.Remove(currencyToken_);
    currencyToken_ = 0;
    ConvertCurrency();
    SetIsNewFormatFlag(CURRENT_VERSION);
}

void StoryTimeDataConverter::ConvertCurrency() {
    CurrencyManager* currencies = CurrencyManager::Instance.get();
    if (!currencies) return;
    // Counted in tenths so that, say, 60 bolts make exactly 6 and not a rounding error above it.
    std::int64_t tenths = 0;
    // With no catalogue at all the balances are left out, but floor pickups still count.
    CurrencyManagerData* catalogue = currencies->Data() ? currencies->Data().get() : CurrencyManagerData::Instance();
    if (catalogue)
        for (const std::string& key : catalogue->Keys())
            if (int rate = TenthsOf(key)) tenths += static_cast<std::int64_t>(rate) * currencies->GetCurrencyAmount(key);
    if (IStoryConversionWorld* world = engine::Service<IStoryConversionWorld>::Get())
        for (const IStoryConversionWorld::FloorCurrency& pickup : world->RemoveFloorCurrencyPickups())
            tenths += static_cast<std::int64_t>(TenthsOf(pickup.key)) * pickup.amount;

    const std::vector<std::string> finished = manager_.GetFinishedStoryTimes();
    const int rooms = RoomsOpenedByFinishedStories(finished);
    const int creatures = AnimalManager::Instance ? AnimalManager::Instance->GetUnlockedAnimalCount() : 0;
    // With 4 rooms, 6 creatures and 10 finished stories the counter is 5 * 4 + 6 + 10 = 36.
    currencies->SetRewardCurrencyCollected(kRewardCounterPerRoom * rooms + creatures + static_cast<int>(finished.size()));
    // For example 25 bolts, 3 marbles and 1 key are 25 + 15 + 10 = 50 tenths, so 5 units; one more
    // seashell makes 52 and gives 6.
    currencies->SetCurrency(kRewardCurrency, CeilingOfTenths(tenths));
}
