#pragma once
#include <array>
#include <string>
#include <vector>

#include "foundation/save/SaveDataConverter.h"

class StoryTimeManager;

/// Brings an older "Story_Played" up to today's format while the story manager starts, one step
/// after another: old story indexes to story numbers (version 1), story 31 finished (2), story 49
/// finished with the rooms, boxes and currencies the old progress earned (3). The saved integer
/// "ST_con" holds the version. A new player's save is marked current and never converted.
class StoryTimeDataConverter : public SaveDataConverter<int, int> {
public:
    static constexpr int CURRENT_VERSION = 3;
    static constexpr const char* FORMAT_VERSION_KEY = "ST_con";
    /// Entry i is the story number the story at old index i has now.
    static constexpr std::array<int, 16> conversionTable = {1, 2, 3, 4, 5, 6, 7, 13, 14, 15, 22, 23, 26, 29, 33, 34};
    /// Retired currencies and what one unit of each is worth in reward units, in tenths.
    static constexpr std::array<std::pair<const char*, int>, 5> retiredCurrencyTenths = {
        {{"bolt", 1}, {"seashell", 2}, {"marble", 5}, {"key", 10}, {"egg", 5}}};

    /// Works for `manager`, whose progress container it converts; it must outlive the converter.
    explicit StoryTimeDataConverter(StoryTimeManager& manager);
    ~StoryTimeDataConverter() override;
    StoryTimeDataConverter(const StoryTimeDataConverter&) = delete;
    StoryTimeDataConverter& operator=(const StoryTimeDataConverter&) = delete;

    /// The start-up conversion of the manager's progress container.
    void ConvertSavedData(SaveDataContainer<int>& container);

    /// Marks element conversionTable[i] - 1 of `converted` finished when element i is; a failure is
    /// logged and skipped.
    void TryConvert(std::vector<int>& converted, SaveDataContainer<int>& container, int i) override;
    /// The saved version is the current one.
    bool IsNewFormat() override;
    void SetIsNewFormatFlag(int flag) override;
    /// "ST_con", 0 when absent; -1 (logged) when its text is not a whole number.
    int GetFormatVersion() override;

    /// Opens the rooms the finished stories open, the boxes in them, and converts the currencies
    /// now or at the first currency update; saves version 3 once all of it has run.
    void HandleVersion2To3Conversion();
    /// Turns the retired currencies (balances and floor pickups) into the reward currency and
    /// sets the reward counter from the progress.
    void ConvertCurrency();
    /// Runs the deferred currency conversion at the first update, then saves version 3.
    void OnCurrencyUpdated(const std::string& key, int amount);

private:
    int RoomsOpenedByFinishedStories(const std::vector<std::string>& finished);

    StoryTimeManager& manager_;
    int currencyToken_ = 0;
};
