// The house's saved records (creatures' spots and needs, pickups and food on the floor): any text
// starts the house manager, and what it keeps is written on the way out so that reading it again
// gives the same records.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/save/SavedData.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzSupport.h"
#include "house/HouseManager.h"
#include "platform/DataFolder.h"
#include "platform/PreferenceStore.h"

namespace {

engine::Engine& TheEngine() {
    static std::unique_ptr<engine::Engine> engine = fuzz::StartSavedDataEngine("house-records");
    return *engine;
}

/// What a number becomes once written with three decimals and read back.
float Rewritten(float value) {
    const std::string text = HouseManager::FormatNumber(value);
    float read = 0;
    std::from_chars(text.data(), text.data() + text.size(), read);
    return read;
}

bool Same(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

using AnimalRecords = std::vector<std::pair<std::string, AnimalHouseData>>;
using FloorRecords = std::vector<std::shared_ptr<CollectibleData>>;

void CheckCreaturesReadBack(const AnimalRecords& kept, const AnimalRecords& read) {
    FUZZ_CHECK(read.size() == kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        FUZZ_CHECK(read[i].first == kept[i].first);
        for (int axis = 0; axis < 2; ++axis)
            FUZZ_CHECK(Same(read[i].second.position[axis], Rewritten(kept[i].second.position[axis])));
        FUZZ_CHECK(read[i].second.savedNeeds.size() == kept[i].second.savedNeeds.size());
        for (std::size_t n = 0; n < kept[i].second.savedNeeds.size(); ++n) {
            FUZZ_CHECK(read[i].second.savedNeeds[n].need == kept[i].second.savedNeeds[n].need);
            FUZZ_CHECK(read[i].second.savedNeeds[n].value == kept[i].second.savedNeeds[n].value);
        }
    }
}

void CheckFloorReadsBack(const FloorRecords& kept, const FloorRecords& read) {
    FUZZ_CHECK(read.size() == kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const CollectibleData& a = *kept[i];
        const CollectibleData& b = *read[i];
        FUZZ_CHECK(b.type == a.type && b.key == a.key && b.amount == a.amount && b.id == a.id);
        FUZZ_CHECK(b.showHintIfNotPickedUp == a.showHintIfNotPickedUp && b.expires == a.expires &&
                   b.dropAnimated == a.dropAnimated);
        FUZZ_CHECK(Same(b.position.x, Rewritten(a.position.x)) && Same(b.position.y, Rewritten(a.position.y)) &&
                   Same(b.position.z, Rewritten(a.position.z)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    engine::Engine& engine = TheEngine();
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool creatures = (data[0] & 1) != 0;
    SavedData::SetString(creatures ? HouseManager::AnimalString : HouseManager::collectableString, text);

    // The house's own way in: the manager reads both records when it wakes.
    auto* manager = engine::GameObject::Create("HouseManager")->AddComponent<HouseManager>();
    FUZZ_CHECK(HouseManager::Instance.get() == manager);
    if (creatures) {
        const AnimalRecords kept = manager->animalsData;
        // Every record has a key of its own, and no key twice.
        for (std::size_t i = 0; i < kept.size(); ++i) {
            FUZZ_CHECK(!kept[i].first.empty());
            for (std::size_t j = 0; j < i; ++j) FUZZ_CHECK(kept[i].first != kept[j].first);
        }
        // Leaving writes the records; the text read back keeps them (numbers to three decimals).
        engine.DestroyImmediate(manager->gameObject());
        const std::string written = SavedData::GetString(HouseManager::AnimalString, "");
        FUZZ_CHECK(written == HouseManager::FormatAnimalsData(kept));
        const AnimalRecords read = HouseManager::ReadAnimalsData(written);
        CheckCreaturesReadBack(kept, read);
        FUZZ_CHECK(HouseManager::FormatAnimalsData(read) == written);
    } else {
        const FloorRecords kept = manager->collectablesData;
        engine.DestroyImmediate(manager->gameObject());
        const std::string written = HouseManager::FormatCollectables(kept);
        const FloorRecords read = HouseManager::ReadCollectables(written);
        CheckFloorReadsBack(kept, read);
        FUZZ_CHECK(HouseManager::FormatCollectables(read) == written);
    }
    FUZZ_CHECK(!HouseManager::Instance);
    SavedData::DeleteKey(HouseManager::AnimalString);
    SavedData::DeleteKey(HouseManager::collectableString);
    // A frame ends as in the game, so the engine lets go of what it kept for the destroyed objects.
    engine.Step(1.0f / 60.0f);
    return 0;
}
