#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "creatures/registry/AnimalData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "house/CollectibleData.h"
#include "story/IStoryRunWorld.h"

/// The house state that outlives a visit: each creature's last spot and needs, and the pickups
/// and food on the floor. Program lifetime; reads its saved values once and writes them on pause.
/// Keeps story rewards that no house shows as floor records (IStoryRewardRecords).
class HouseManager : public engine::Behaviour, public IStoryRewardRecords {
public:
    static constexpr const char* AnimalString = "Animal_House_Data";
    static constexpr const char* collectableString = "GroundCollectables";

    static inline engine::Ref<HouseManager> Instance;

    /// Creature key → record, in insertion order.
    std::vector<std::pair<std::string, AnimalHouseData>> animalsData;
    bool animalsDataRead = false;
    std::vector<std::shared_ptr<CollectibleData>> collectablesData;

    /// Makes or refreshes the record of a grown creature from its scene object.
    void AddAnimalHouseData(const std::string& animalKey);
    /// The same for an egg or baby.
    void AddBabyAnimalHouseData(const std::string& animalKey);
    /// Makes or refreshes a record from a position and live needs.
    void SetAnimalHouseData(const std::string& animalKey, float x, float z, const std::vector<AnimalNeedKVP>& needs);
    /// The record, or null.
    const AnimalHouseData* GetAnimalHouseData(const std::string& animalKey) const;

    /// Appends the record unless the very same record is listed.
    void AddCollectable(const std::shared_ptr<CollectibleData>& record);
    /// Drops the record; with `tryUpdate` the floor records are saved at once.
    void RemoveCollectable(const std::shared_ptr<CollectibleData>& record, bool tryUpdate);
    std::vector<std::shared_ptr<CollectibleData>>& GetCollectablesData() { return collectablesData; }

    /// A currency pickup that expires and drops in when shown, recorded and saved.
    bool KeepReward(engine::Vec3 point, const std::string& currencyKey, int amount) override;

    void SaveAnimalsData();
    /// Writes the floor records; only while the house scene is loaded.
    void SaveCollectableItems();

    /// The saved texts, written and read.
    static std::string FormatAnimalsData(const std::vector<std::pair<std::string, AnimalHouseData>>& records);
    static std::vector<std::pair<std::string, AnimalHouseData>> ReadAnimalsData(const std::string& text);
    static std::string FormatCollectables(const std::vector<std::shared_ptr<CollectibleData>>& records);
    static std::vector<std::shared_ptr<CollectibleData>> ReadCollectables(const std::string& text);
    /// "0.000": three decimals, invariant.
    static std::string FormatNumber(float value);

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    AnimalHouseData& RecordFor(const std::string& animalKey);
};
