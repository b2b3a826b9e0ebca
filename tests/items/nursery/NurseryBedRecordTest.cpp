#include <string>
#include <vector>

#include "creatures/Baby.h"
#include "foundation/save/SavedData.h"
#include "items/nursery/NurseryBed.h"
#include "tests/support/HouseFixture.h"

namespace {

class NurseryBedRecordTest : public HouseFixture {
protected:
    NurseryBed* MakeBed(std::size_t bedSlots, std::size_t extraSlots) {
        auto* object = engine::GameObject::Create("NurseryBed");
        object->SetActive(false);
        auto* bed = object->AddComponent<NurseryBed>();
        bed->bedSlots.resize(bedSlots);
        bed->extraBedSlots.resize(extraSlots);
        object->SetActive(true);
        return bed;
    }
    static void Lay(GenericBabySlot& slot, const std::string& key) {
        auto* baby = engine::GameObject::Create(key)->AddComponent<Baby>();
        baby->animalKey = key;
        slot.activeBabyAnimal = baby;
    }
};

TEST_F(NurseryBedRecordTest, TheRecordKeepsOneFieldPerBedSlotBeforeTheExtraSlotsCreatures) {
    SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
    struct Case {
        std::vector<std::string> bed;  // "" for an empty bed slot
        std::vector<std::string> extra;
        std::string record;
    };
    const std::vector<Case> cases = {
        {{""}, {"dog"}, ";dog"},
        {{"", ""}, {"dog", "fox"}, ";;dog;fox"},
        {{"", "cat", ""}, {"dog"}, ";cat;;dog"},
        {{"cat"}, {}, "cat"},
        {{}, {"dog", "fox"}, "dog;fox"},
        {{"", ""}, {}, ";"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        NurseryBed* bed = MakeBed(c.bed.size(), c.extra.size());
        for (std::size_t i = 0; i < c.bed.size(); ++i)
            if (!c.bed[i].empty()) Lay(bed->bedSlots[i], c.bed[i]);
        for (std::size_t i = 0; i < c.extra.size(); ++i) Lay(bed->extraBedSlots[i], c.extra[i]);
        bed->SaveData();
        EXPECT_EQ(SavedData::GetString(NurseryBed::KEY_SAVEDATA_SLOT_ANIMALS, "-"), c.record);

        // The next visit's bed reads the bed slots' fields first; the extra creatures come after them.
        NurseryBed* next = MakeBed(c.bed.size(), c.extra.size());
        std::vector<std::string> expected = c.bed;
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        if (expected.empty()) expected.emplace_back();
        EXPECT_EQ(next->slotsArray, expected);
    }
}

}  // namespace
