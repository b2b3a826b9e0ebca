/*
 * Checks how the nursery bed saves who lies in it and how it hands out its places for sleeping and
 * watching. The record test lays babies in the slots, saves, and builds a second bed that must
 * read back the same fields. The place tests fill slots directly, without any walking, and then
 * ask the bed which slot it would give to a kid or an adult. Slot state is the common ground:
 * babies, sleepers, watchers and reserved places all influence the answers.
 */
#include <string>
#include <vector>

#include "creatures/Adult.h"
#include "creatures/Baby.h"
#include "creatures/Kid.h"
#include "foundation/save/SavedData.h"
#include "items/nursery/NurseryBed.h"
#include "tests/support/HouseFixture.h"

namespace {

class NurseryBedRecordTest : public HouseFixture {
protected:
    // The object stays switched off until the slot lists have their size, so the start-up that
    // follows activation works with the final number of slots.
    NurseryBed* MakeBed(std::size_t bedSlots, std::size_t extraSlots) {
        auto* object = engine::GameObject::Create("NurseryBed");
        object->SetActive(false);
        auto* bed = object->AddComponent<NurseryBed>();
        bed->bedSlots.resize(bedSlots);
        bed->extraBedSlots.resize(extraSlots);
        object->SetActive(true);
        return bed;
    }
    // Puts a baby straight into the slot. The key must be set on the animal itself, since that is
    // what the record stores.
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
    // An empty bed slot still takes up a field. Slots empty, cat, empty plus an extra dog give
    // ;cat;;dog, so the dog is the fourth field. Without the empty fields it would be read back as
    // lying in a bed slot.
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
        // The dash is the default for a missing key, so it tells a record that was not saved from
        // one that was.
        EXPECT_EQ(SavedData::GetString(NurseryBed::KEY_SAVEDATA_SLOT_ANIMALS, "-"), c.record);

        // The next visit's bed reads the bed slots' fields first; the extra creatures come after them.
        NurseryBed* next = MakeBed(c.bed.size(), c.extra.size());
        std::vector<std::string> expected = c.bed;
        expected.insert(expected.end(), c.extra.begin(), c.extra.end());
        if (expected.empty()) expected.emplace_back();
        EXPECT_EQ(next->slotsArray, expected);
    }
}


/// A bed at the origin with three bed slots 2.2 apart and two watch slots.
class NurseryBedPlacesTest : public NurseryBedRecordTest {
protected:
    NurseryBedPlacesTest() { SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0); }
    NurseryBed* MakeThreeSlotBed() {
        NurseryBed* bed = MakeBed(3, 1);
        // Puts the slots at x = −2.2, 0 and 2.2, the positions from which the nearest-slot
        // distances in the tests follow.
        for (int i = 0; i < 3; ++i) bed->bedSlots[static_cast<std::size_t>(i)].positionOffset = {-2.2f + 2.2f * i, 1.3f, -0.1f};
        bed->watchSlots.resize(2);
        // One flag per watch slot, matched by index, so this list must stay as long as the slot
        // list.
        bed->watchIsInterrupted.assign(2, false);
        return bed;
    }
    // Creates a creature of the given stage in front of the bed. Only x varies, so the distance to
    // the slots is decided by x alone.
    template <class Stage>
    Stage* Grown(const std::string& key, float x) {
        auto* animal = engine::GameObject::Create(key)->AddComponent<Stage>();
        animal->animalKey = key;
        animal->transform()->SetPosition({x, 0, -3});
        return animal;
    }
};

TEST_F(NurseryBedPlacesTest, AKidSleepsInTheNearestBedSlotWithoutEggOrBabyAndTiesGoToTheLowerSlot) {
    struct Case {
        const char* what;
        std::string slots;  // per bed slot: '.' free, 'b' a baby, 'k' a sleeping kid
        float kidX;
        int expected;
    };
    // With a baby in the middle, a kid at x = 0 is 2.2 from both outer slots and gets slot 0. At
    // 0.5 the distances are 2.7 and 1.7, so it gets slot 2. A sleeping kid blocks a slot just as a
    // baby does.
    const Case cases[] = {
        {"empty bed, far left", "...", -3, 0},
        {"empty bed, middle", "...", 0.1f, 1},
        {"baby in the middle, a tie", ".b.", 0, 0},
        {"baby in the middle, right of it", ".b.", 0.5f, 2},
        {"a kid sleeps left, a baby right", "k.b", -2.2f, 1},
        {"no slot without a baby", "bbb", 0, -1},
    };
    for (const Case& c : cases) {
        NurseryBed* bed = MakeThreeSlotBed();
        for (std::size_t i = 0; i < 3; ++i) {
            if (c.slots[i] == 'b') Lay(bed->bedSlots[i], "baby" + std::to_string(i));
            if (c.slots[i] == 'k') bed->bedSlots[i].activeAnimal = Grown<Kid>("sleeper", 0);
        }
        EXPECT_EQ(bed->NearestFreeBedSlot({c.kidX, 0, -3}), c.expected) << c.what;
        Kid* kid = Grown<Kid>("kid", c.kidX);
        // The bed must offer sleep exactly when the search finds a slot; −1 means there is none.
        EXPECT_EQ(bed->CheckAvailability(kid, NurseryBed::ACTIVATE_SLEEP, true), c.expected >= 0) << c.what;
        EXPECT_FALSE(bed->CheckAvailability(kid, NurseryBed::ACTIVATE_WATCH, true)) << "kids do not watch";
        // Without a free slot there is nothing to activate, so the row ends here.
        if (c.expected < 0) continue;
        // The slot that holds it, now or when its (here short) sleep ended.
        auto holding = [&](GrownAnimal* who) {
            for (std::size_t i = 0; i < bed->bedSlots.size(); ++i)
                if (bed->bedSlots[i].activeAnimal.get() == who) return static_cast<int>(i);
            return -1;
        };
        int taken = -1, answers = 0;
        // The sleep can end within the two frames below, so the callback notes the slot while the
        // kid is still in it. The later check uses the current slot if there is one and this note
        // otherwise.
        bed->ActivateSleep(kid, [&](GrownAnimal* who, bool) {
            taken = holding(who);
            ++answers;
        });
        StepFrames(2);
        const int now = holding(kid);
        EXPECT_EQ(now >= 0 ? now : taken, c.expected) << c.what;
        EXPECT_EQ(kid->interactingItem.get(), bed) << c.what;
        // The sleep may still be going on or may have ended, so zero or one answer is fine, but
        // not two.
        EXPECT_LE(answers, 1) << c.what;
    }
}

TEST_F(NurseryBedPlacesTest, AnAdultWatchesOnlyWhileSomeoneLiesInTheBedAndFromAFreeWatchSlot) {
    struct Case {
        const char* what;
        std::string slots;
        int watchersAlready;
        bool otherIntends;
        bool available;
    };
    // Watching needs someone in the bed and a watch slot that is neither taken nor meant for
    // another adult. In the last row slot 0 has a watcher and slot 1 is reserved, so nothing is
    // left.
    const Case cases[] = {
        {"nobody in the bed", "...", 0, false, false},
        {"a baby lies there", ".b.", 0, false, true},
        {"a kid sleeps there", "k..", 0, false, true},
        {"one watcher already", ".b.", 1, false, true},
        {"both watch slots taken", ".b.", 2, false, false},
        {"the last watch slot is meant for another adult", ".b.", 1, true, false},
    };
    for (const Case& c : cases) {
        NurseryBed* bed = MakeThreeSlotBed();
        for (std::size_t i = 0; i < 3; ++i) {
            if (c.slots[i] == 'b') Lay(bed->bedSlots[i], "baby" + std::to_string(i));
            if (c.slots[i] == 'k') bed->bedSlots[i].activeAnimal = Grown<Kid>("sleeper", 0);
        }
        // Watchers fill the slots from the front, which leaves slot 1 as the open one when there
        // is a single watcher.
        for (int i = 0; i < c.watchersAlready; ++i) bed->watchSlots[static_cast<std::size_t>(i)].activeAnimal = Grown<Adult>("watcher", 4);
        if (c.otherIntends) bed->watchSlots[1].intendedAnimal = Grown<Adult>("other", 4);
        Adult* adult = Grown<Adult>("adult", 3);
        EXPECT_EQ(bed->CheckAvailability(adult, NurseryBed::ACTIVATE_WATCH, true), c.available) << c.what;
        EXPECT_FALSE(bed->CheckAvailability(adult, NurseryBed::ACTIVATE_SLEEP, true)) << "adults sleep in the grown bed";
        // Declared even when watching is not available: the bed must then reserve nothing, and so
        // must not overwrite the other adult's reservation. When it is available, exactly one slot
        // is reserved.
        bed->DeclareIntent(adult, NurseryBed::ACTIVATE_WATCH);
        int reserved = 0;
        for (const GenericSlot& slot : bed->watchSlots) reserved += slot.intendedAnimal.get() == adult;
        EXPECT_EQ(reserved, c.available ? 1 : 0) << c.what;
        // Taking the intent back must clear it from the watch slots, and must do no harm when
        // nothing was reserved.
        bed->RemoveIntent(adult);
        for (const GenericSlot& slot : bed->watchSlots) EXPECT_NE(slot.intendedAnimal.get(), adult) << c.what;
    }
}

TEST_F(NurseryBedPlacesTest, InterruptingOneOfTwoWatchersEndsOnlyItsWatch) {
    NurseryBed* bed = MakeThreeSlotBed();
    Lay(bed->bedSlots[1], "cat");
    Adult* first = Grown<Adult>("first", 3);
    Adult* second = Grown<Adult>("second", -3);
    std::vector<std::string> ends;
    // Both stand watching (a bare creature's walk up would fail at once).
    bed->watchSlots[0].SetUpSlot(first, {}, [&](GrownAnimal*, bool ok) { ends.push_back(std::string("first ") + (ok ? "ok" : "cut")); });
    bed->watchSlots[1].SetUpSlot(second, {}, [&](GrownAnimal*, bool ok) { ends.push_back(std::string("second ") + (ok ? "ok" : "cut")); });
    ASSERT_EQ(bed->watchSlots[0].activeAnimal.get(), first);
    ASSERT_EQ(bed->watchSlots[1].activeAnimal.get(), second);
    int answered = 0;
    // Not instant, yet the answer is expected without stepping a frame, as the check right below
    // shows.
    bed->Interrupt(first, false, [&] { ++answered; });
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(ends, (std::vector<std::string>{"first cut"}));
    EXPECT_FALSE(bed->watchSlots[0].activeAnimal);
    EXPECT_EQ(bed->watchSlots[1].activeAnimal.get(), second);
    // The interrupt flag belongs to one slot. If it were raised for the second watcher too, that
    // watch would be cut along with the first.
    EXPECT_FALSE(bed->watchIsInterrupted[1]);
}

}  // namespace
