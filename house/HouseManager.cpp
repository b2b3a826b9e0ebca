/*
 * Keeps the saved records of the house: where each animal stands with its needs, and which
 * collectables lie on the floor. Awake turns two saved strings into lists in memory, creatures and
 * items change those lists through the record services, and the save methods turn them back into
 * strings. In both strings '|' separates records and ';' separates fields, so each Format function
 * and its Read partner must agree on field order. A damaged record is dropped on reading and the
 * others are kept. Collectables are normally saved through the open house, which is first asked to
 * bring its data up to date.
 */
#include "house/HouseManager.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cctype>

#include "creatures/BabyAnimal.h"
#include "creatures/GrownAnimal.h"
#include "creatures/IHouseRecords.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/core/SplitFields.h"
#include "engine/core/WholeNumber.h"
#include "foundation/save/SavedData.h"
#include "house/HouseController.h"
#include "items/IHouseForItems.h"
#include "items/food/Food.h"
#include "platform/Log.h"

namespace {

// The records creatures and items keep up, answered by the live record keeper (none: nothing is
// recorded).
class LiveHouseRecords final : public IHouseRecords, public IFloorRecords {
public:
    void AddAnimalHouseData(const std::string& animalKey) override {
        // The manager is looked up again on each call and not remembered, so this object stays
        // valid while managers come and go.
        if (HouseManager* records = HouseManager::Instance.get()) records->AddAnimalHouseData(animalKey);
    }
    void AddBabyAnimalHouseData(const std::string& animalKey) override {
        if (HouseManager* records = HouseManager::Instance.get()) records->AddBabyAnimalHouseData(animalKey);
    }
    const AnimalHouseData* GetAnimalHouseData(const std::string& animalKey) const override {
        const HouseManager* records = HouseManager::Instance.get();
        // Null means either that no manager is live or that the animal has no record; callers
        // treat both as nothing known.
        return records ? records->GetAnimalHouseData(animalKey) : nullptr;
    }
    void RemoveEatenFood(Food* food) override {
        // Passing true has the change saved at once, so eaten food is written out without waiting
        // for the next pause.
        if (HouseManager* records = HouseManager::Instance.get(); records && food) records->RemoveCollectable(food->data, true);
    }
    void AddCollectable(const std::shared_ptr<CollectibleData>& record) override {
        if (HouseManager* records = HouseManager::Instance.get()) records->AddCollectable(record);
    }
    void RemoveCollectable(const std::shared_ptr<CollectibleData>& record, bool tryUpdate) override {
        if (HouseManager* records = HouseManager::Instance.get()) records->RemoveCollectable(record, tryUpdate);
    }
    void SaveCollectableItems() override {
        if (HouseManager* records = HouseManager::Instance.get()) records->SaveCollectableItems();
    }
};
// Lives as long as the program, so the address given to the services in Awake cannot dangle. It
// has no state of its own.
LiveHouseRecords liveRecords;


// The cast to unsigned char is required, because isspace is undefined for negative values and a
// plain char may be negative. Text made only of spaces gives an empty string.
std::string Trim(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    return text.substr(first, last - first);
}

// On failure the value is left untouched, so a caller can keep its default or set its own.
bool ParseInt(const std::string& text, int& value) {
    const std::string trimmed = Trim(text);
    const char* begin = trimmed.data();
    const char* end = begin + trimmed.size();
    if (begin != end && *begin == '+') ++begin;
    const std::optional<int> number = engine::ParseWholeNumber(std::string_view(begin, end - begin));
    if (number) value = *number;
    return number.has_value();
}

bool ParseFloat(const std::string& text, float& value) {
    const std::string trimmed = Trim(text);
    const char* begin = trimmed.data();
    const char* end = begin + trimmed.size();
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // The whole text has to be used up: "1.5" passes and "1.5x" fails, though value may already
    // hold 1.5 by then. The leading plus is skipped above because from_chars does not accept one.
    // It does accept "inf" and "nan", so callers that need a finite number must check.
    return ec == std::errc() && ptr == end && begin != end;
}

// Upper and lower case count the same, which lets it read the "True" that BoolText writes. Any
// other text, "1" and the empty string included, is false.
bool ParseBool(const std::string& text) {
    std::string lower = Trim(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "true";
}

/// The numbers between the first "(" and the first ")"; false when the brackets or a number are bad.
bool ParsePosition(const std::string& field, std::size_t count, float* out) {
    const std::size_t open = field.find('(');
    const std::size_t close = field.find(')');
    // A closing bracket before the opening one would make the length below wrap round to a huge
    // number, so it is refused here.
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    const std::vector<std::string> pieces = engine::SplitFields(field.substr(open + 1, close - open - 1), ',');
    if (pieces.size() < count) return false;
    // For "(1.500, -2.000)" the pieces are "1.500" and " -2.000", and ParseFloat trims the space.
    // Pieces beyond count are ignored. When a later piece fails, the earlier numbers have already
    // been written, so out must not be used after false.
    for (std::size_t i = 0; i < count; ++i)
        if (!ParseFloat(pieces[i], out[i])) return false;
    return true;
}

const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace

// Three decimals, with a point whatever the system's locale: 1.23456 becomes "1.235". The buffer
// is ample, as the largest float needs 39 digits plus sign, point and decimals.
std::string HouseManager::FormatNumber(float value) {
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0.000");
}

// An animal "cat" at x 1.5 and z -2 with needs 80 and 35 becomes "cat;(1.500, -2.000);80;35".
// Needs are written by position without names, so their order carries the meaning.
std::string HouseManager::FormatAnimalsData(const std::vector<std::pair<std::string, AnimalHouseData>>& records) {
    std::string text;
    for (const auto& [key, record] : records) {
        if (!text.empty()) text += '|';
        text += key + ";(" + FormatNumber(record.position[0]) + ", " + FormatNumber(record.position[1]) + ")";
        for (const AnimalNeedKVP& need : record.savedNeeds) text += ";" + std::to_string(need.value);
    }
    return text;
}

std::vector<std::pair<std::string, AnimalHouseData>> HouseManager::ReadAnimalsData(const std::string& text) {
    std::vector<std::pair<std::string, AnimalHouseData>> records;
    if (text.empty()) return records;
    for (const std::string& part : engine::SplitFields(text, '|')) {
        const std::vector<std::string> fields = engine::SplitFields(part, ';');
        // An empty piece, such as the one after a trailing '|', is passed over quietly, while a
        // record with a key but a bad position is logged.
        if (fields[0].empty()) continue;
        AnimalHouseData record;
        record.InitNeeds();
        if (fields.size() < 2 || !ParsePosition(fields[1], 2, record.position)) {
            platform::Log::Error(std::string(AnimalString) + ": the record \"" + part + "\" has no readable position; it is skipped");
            continue;
        }
        // Needs begin at the third field, so need 0 comes from fields[2]. InitNeeds has to run
        // first, since its list sets how many are read. Missing or unreadable numbers become 0,
        // and surplus fields are ignored.
        for (std::size_t i = 0; i < record.savedNeeds.size(); ++i) {
            int value = 0;
            if (i + 2 < fields.size() && ParseInt(fields[i + 2], value))
                record.savedNeeds[i].value = value;
            else
                record.savedNeeds[i].value = 0;
        }
        // If a key appears twice, the later record replaces the earlier one but keeps its place in
        // the list, so each key is held once.
        auto existing = std::find_if(records.begin(), records.end(), [&](const auto& entry) { return entry.first == fields[0]; });
        if (existing != records.end())
            existing->second = record;
        else
            records.emplace_back(fields[0], record);
    }
    return records;
}

// The fields are type, key, amount, position, hint flag, id, expiry flag and drop flag. Type 1,
// key "coin", amount 5 at (1, 0, 2) gives "1;coin;5;(1.000, 0.000, 2.000);False;;False;True" when
// the id is empty and only the last flag is set. Keys and ids must not contain the separators.
std::string HouseManager::FormatCollectables(const std::vector<std::shared_ptr<CollectibleData>>& records) {
    std::string text;
    for (const auto& record : records) {
        if (!record) continue;
        if (!text.empty()) text += '|';
        text += std::to_string(static_cast<int>(record->type)) + ";" + record->key + ";" + std::to_string(record->amount) +
                ";(" + FormatNumber(record->position.x) + ", " + FormatNumber(record->position.y) + ", " +
                FormatNumber(record->position.z) + ");" + BoolText(record->showHintIfNotPickedUp) + ";" + record->id +
                ";" + BoolText(record->expires) + ";" + BoolText(record->dropAnimated);
    }
    return text;
}

std::vector<std::shared_ptr<CollectibleData>> HouseManager::ReadCollectables(const std::string& text) {
    std::vector<std::shared_ptr<CollectibleData>> records;
    if (text.empty()) return records;
    for (const std::string& part : engine::SplitFields(text, '|')) {
        const std::vector<std::string> fields = engine::SplitFields(part, ';');
        int type = 0;
        if (!ParseInt(fields[0], type)) continue;
        float position[3] = {0, 0, 0};
        // Type, key, amount and position are the least a record needs. The four fields after them
        // are optional.
        if (fields.size() < 4 || !ParsePosition(fields[3], 3, position)) {
            platform::Log::Error(std::string(collectableString) + ": the record \"" + part + "\" is incomplete; it is skipped");
            continue;
        }
        // ParseFloat lets "nan" and "inf" through, and a pickup cannot be placed at such a point.
        if (!std::isfinite(position[0]) || !std::isfinite(position[1]) || !std::isfinite(position[2])) {
            platform::Log::Error(std::string(collectableString) + ": the record \"" + part +
                                 "\" has no place in the house; it is skipped");
            continue;
        }
        auto record = std::make_shared<CollectibleData>();
        record->type = static_cast<CollectibleType>(type);
        record->key = fields[1];
        // An amount that cannot be read becomes 0 and the record is kept, unlike a negative one,
        // which drops it.
        if (!ParseInt(fields[2], record->amount)) record->amount = 0;
        if (record->amount < 0) {
            // A tap must never take currency away.
            platform::Log::Error(std::string(collectableString) + ": the record \"" + part +
                                 "\" pays a negative amount; it is skipped");
            continue;
        }
        record->position = {position[0], position[1], position[2]};
        // Each missing field leaves the default of CollectibleData, so a short record still loads.
        if (fields.size() > 4) record->showHintIfNotPickedUp = ParseBool(fields[4]);
        if (fields.size() > 5) record->id = fields[5];
        if (fields.size() > 6) record->expires = ParseBool(fields[6]);
        if (fields.size() > 7) record->dropAnimated = ParseBool(fields[7]);
        records.push_back(std::move(record));
    }
    return records;
}

// Only one manager may be live. A second one destroys its own object and leaves before it touches
// the services or the saved data.
void HouseManager::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::Service<IStoryRewardRecords>::Set(this);
    engine::KeepAcrossScenes(gameObject());
    animalsData = ReadAnimalsData(SavedData::GetString(AnimalString, ""));
    // Tells SaveAnimalsData that the list reflects what was stored. Without this mark, a manager
    // that never loaded would overwrite the saved animals with an empty list.
    animalsDataRead = true;
    collectablesData = ReadCollectables(SavedData::GetString(collectableString, ""));
    // Set only after both lists are loaded, so whoever asks through these services finds the
    // stored records there.
    engine::Service<IHouseRecords>::Set(&liveRecords);
    engine::Service<IFloorRecords>::Set(&liveRecords);
}

// Does nothing on resume. On pause the two strings are put into SavedData first and Save is called
// last, so that it covers both.
void HouseManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    SaveCollectableItems();
    SaveAnimalsData();
    SavedData::Save();
}

void HouseManager::OnDestroy() {
    // A rejected duplicate ends up here too, and it must not clear the services or the instance of
    // the manager that stayed.
    if (Instance.get() != this) return;
    engine::Service<IHouseRecords>::Clear(&liveRecords);
    engine::Service<IFloorRecords>::Clear(&liveRecords);
    SaveAnimalsData();
    Instance.reset();
    engine::Service<IStoryRewardRecords>::Clear(this);
}

// Returns false when this is not the live manager, and then nothing has been recorded. Otherwise
// the reward is added as a currency pickup that expires and animates its drop.
bool HouseManager::KeepReward(engine::Vec3 point, const std::string& currencyKey, int amount) {
    if (Instance.get() != this) return false;
    auto record = std::make_shared<CollectibleData>();
    record->type = CollectibleType::Currency;
    record->position = point;
    record->key = currencyKey;
    record->amount = amount;
    record->expires = true;
    record->dropAnimated = true;
    AddCollectable(record);
    // Written even with no house open: a reward kept only in memory would be lost to a kill.
    if (HouseController::Instance)
        SaveCollectableItems();
    else
        SavedData::SetString(collectableString, FormatCollectables(collectablesData));
    return true;
}

// Finds the animal's record or adds a blank one. The reference points into the vector, and adding
// another animal may move its contents, so use it at once and do not keep it.
AnimalHouseData& HouseManager::RecordFor(const std::string& animalKey) {
    for (auto& [key, record] : animalsData)
        if (key == animalKey) return record;
    return animalsData.emplace_back(animalKey, AnimalHouseData{}).second;
}

void HouseManager::SetAnimalHouseData(const std::string& animalKey, float x, float z,
                                      const std::vector<AnimalNeedKVP>& needs) {
    AnimalHouseData& record = RecordFor(animalKey);
    record.position[0] = x;
    // The second slot holds z, not y: only the place on the floor is stored, and FormatAnimalsData
    // writes the pair in this order.
    record.position[1] = z;
    record.savedNeeds = needs;
}

void HouseManager::AddAnimalHouseData(const std::string& animalKey) {
    HouseController* house = HouseController::Instance.get();
    engine::GameObject* object = house ? house->GetAnimalObject(animalKey) : nullptr;
    auto* animal = object ? object->GetComponent<GrownAnimal>() : nullptr;
    // With no house open, no such animal, or one at another stage of growth, the record stays as
    // it was last saved. AddBabyAnimalHouseData follows the same steps for a BabyAnimal.
    if (!animal) return;
    const engine::Vec3 p = object->transform()->position();
    SetAnimalHouseData(animalKey, p.x, p.z, animal->animalParams.needs);
}

void HouseManager::AddBabyAnimalHouseData(const std::string& animalKey) {
    HouseController* house = HouseController::Instance.get();
    engine::GameObject* object = house ? house->GetAnimalObject(animalKey) : nullptr;
    auto* animal = object ? object->GetComponent<BabyAnimal>() : nullptr;
    if (!animal) return;
    const engine::Vec3 p = object->transform()->position();
    SetAnimalHouseData(animalKey, p.x, p.z, animal->animalParams.needs);
}

// The pointer leads into the list and may go bad once a new animal is added, so read it straight
// away. Unlike RecordFor, this never creates a record.
const AnimalHouseData* HouseManager::GetAnimalHouseData(const std::string& animalKey) const {
    for (const auto& [key, record] : animalsData)
        if (key == animalKey) return &record;
    return nullptr;
}

void HouseManager::AddCollectable(const std::shared_ptr<CollectibleData>& record) {
    // Compares pointers, not contents. The same record added twice is kept once, while two
    // separate pickups with equal values both stay.
    if (!record || std::find(collectablesData.begin(), collectablesData.end(), record) != collectablesData.end()) return;
    collectablesData.push_back(record);
}

// The record leaves this list and then the house's, and only after that is anything saved, so the
// saved text cannot bring it back. With no house open, only the list in memory changes.
void HouseManager::RemoveCollectable(const std::shared_ptr<CollectibleData>& record, bool tryUpdate) {
    std::erase(collectablesData, record);
    HouseController* house = HouseController::Instance.get();
    if (!house) return;
    house->ForgetCollectable(record);
    // Saved at once: an eaten bottle or a collected pickup must not lie on the floor again after a restart.
    if (tryUpdate) SaveCollectableItems();
    house->CheckForIntroCurrency();
}

void HouseManager::SaveAnimalsData() {
    // Skips the write until Awake has loaded the list.
    if (!animalsDataRead) return;
    SavedData::SetString(AnimalString, FormatAnimalsData(animalsData));
}

void HouseManager::SaveCollectableItems() {
    HouseController* house = HouseController::Instance.get();
    if (!house) return;
    // Has to come before the text is built, so that what the house updates here is part of what
    // gets saved. With no house open, the stored string is left alone.
    house->UpdateCollectablesData();
    SavedData::SetString(collectableString, FormatCollectables(collectablesData));
}
