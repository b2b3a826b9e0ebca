/*
 * Plays scripted fingers against inventory entries and slots, then checks where the piece ends up
 * and what it cost. Lifting a coin takes one unit from the balance at once; a coin that settles in
 * a slot keeps it spent, while one that misses gives it back only when it is home. Slots are made
 * before entries, and one frame is stepped before the first pull. Pulls are only queued, so a test
 * steps a counted number of frames to look at a piece in mid-flight, or calls Play to let
 * everything settle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ScrollRect.h"
#include "tests/screens/inventory/InventoryFixture.h"

using namespace engine;
using Entry = MovingUIInventoryItem;
using State = Entry::OnPopulateState;

namespace {

/// The piece is drawn 0.3 screen heights (460.8 px) above the finger: a finger at y 440 holds it
/// over a slot centred at y 900.
constexpr Vec2 kSlotCentre{300, 900};
// 440 + 460.8 = 900.8, which falls well inside a slot that reaches from y 800 to y 1000.
constexpr Vec2 kOverSlot{300, 440};

class DragAndDropTest : public InventoryFixture {
protected:
    // Three units are the starting point for the balances expected below, unless a test sets its
    // own.
    DragAndDropTest() { manager->SetCurrency("star", 3); }

    /// A scroll view over the row, for the entries to hand sideways swipes to.
    ScrollRect* MakeScroller() {
        // The content is 4000 wide in a row of 2048, so there is room to scroll sideways; vertical
        // scrolling is off, leaving upward and downward moves to the entries.
        auto* scroller = row->gameObject()->AddComponent<ScrollRect>();
        GameObject* content = GameObject::Create("Content", row->transform());
        Place(content, {0, 0}, {4000, 300});
        scroller->SetContent(RectTransform::Ensure(content));
        scroller->SetVertical(false);
        return scroller;
    }
    /// Pulls the entry at `from` straight up to the height of `to`, then over to `to`, and lets go.
    void Pull(Vec2 from, Vec2 to, int finger = 0) {
        // Takes 17 frames once stepped: one for the press, ten up, five across and one for the
        // release. Going straight up first makes the entry read the gesture as a pull even when
        // the target lies far to the side.
        script->Finger(finger).Press(from).MoveTo({from.x, to.y}, 10).MoveTo(to, 5).Release();
    }
    std::vector<std::string> filled;
    void Listen(MovingUIInventoryItemSlot* slot) {
        // The name comes from the slot and the key from the data handed to the event, so an entry
        // such as "Slot:star" shows both which slot was filled and with what.
        slot->onPopulateSlotEvent.Add([this](MovingUISlotGeneric<InventoryItemData>* s, InventoryItemData data) {
            filled.push_back(s->name() + ":" + data.key);
        });
    }
};

}  // namespace

TEST_F(DragAndDropTest, ACoinPulledOntoASlotSettlesThereSpendingOneUnitWithTouchesOffInFlight) {
    auto* slot = MakeSlot("Slot", kSlotCentre, Coin());
    Listen(slot);
    Entry* coin = MakeEntry("Star", 300, Coin());
    StepFrames(1);
    Pull({300, 150}, kOverSlot);
    StepFrames(17);  // press, fifteen moves, release: the flight has begun
    // The unit is already spent while the piece is still flying, and landing must not charge it a
    // second time.
    EXPECT_EQ(Balance(), 2);
    EXPECT_FALSE(touches->touchesEnabled());
    StepFrames(10);
    EXPECT_TRUE(touches->touchesEnabled());
    ASSERT_TRUE(slot->IsPopulated());
    EXPECT_EQ(filled, std::vector<std::string>{"Slot:star"});
    // The entry keeps a record of the copy it left in the slot. The record is emptied again when
    // the copy flies home or is eaten, as later tests check.
    EXPECT_EQ(coin->forgottenClones.size(), 1u);
    EXPECT_EQ(slot->GetPopulatedItem()->parent(), slot->transform());
    EXPECT_EQ(coin->transform()->parent()->gameObject()->name(), "StarCell") << "the entry itself stays";
    EXPECT_FALSE(slot->image->enabled()) << "the placeholder gives way to the piece";
    EXPECT_EQ(Balance(), 2);
}

TEST_F(DragAndDropTest, ACoinDroppedBesideEverySlotFliesBackAndIsRefunded) {
    auto* slot = MakeSlot("Slot", kSlotCentre, Coin());
    Entry* coin = MakeEntry("Star", 300, Coin());
    StepFrames(1);
    // The slot covers x 200 to 400, so a drop at x 1500 misses it although the height is right.
    Pull({300, 150}, {1500, 440});
    StepFrames(17);
    EXPECT_EQ(Balance(), 2);
    EXPECT_TRUE(coin->IsDragging()) << "until it is home";
    // The refund is tied to arrival, not to the release: 0.25 s into the flight the balance is
    // still 2, and 0.1 s later it is 3.
    StepSeconds(0.25);
    EXPECT_EQ(Balance(), 2);
    StepSeconds(0.1);
    EXPECT_EQ(Balance(), 3);
    EXPECT_FALSE(coin->IsDragging());
    EXPECT_FALSE(slot->IsPopulated());
    EXPECT_FALSE(coin->clone);
}

TEST_F(DragAndDropTest, APullPicksThePieceUpASwipeScrollsAndARestingFingerPicksUpAnyWay) {
    struct Case {
        const char* name;
        int restFrames;  // before the first move
        Vec2 move;
        int balance;
        Entry::DragStates state;
    };
    // The larger direction decides: {10, 40} lifts the piece and {35, 10} scrolls. Resting for 14
    // frames first turns even a purely sideways move into a lift. With nothing in the purse, an
    // upward pull scrolls instead, since there is no unit to spend.
    const Case cases[] = {
        {"pull up", 0, {10, 40}, 3, Entry::DragStates::DRAGGING_ITEM},
        {"pull down", 0, {-20, -35}, 3, Entry::DragStates::DRAGGING_ITEM},
        {"short swipe", 0, {35, 10}, 3, Entry::DragStates::DRAGGING_SCROLL},
        {"long swipe", 0, {75, 35}, 3, Entry::DragStates::DRAGGING_SCROLL},
        {"rested swipe", 14, {35, 0}, 3, Entry::DragStates::DRAGGING_ITEM},
        {"empty purse", 0, {0, 40}, 0, Entry::DragStates::DRAGGING_SCROLL},
    };
    ScrollRect* scroller = MakeScroller();
    float x = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->SetCurrency("star", c.balance);
        Entry* coin = MakeEntry(c.name, x, Coin());
        coin->scrollRect = scroller;
        StepFrames(1);
        const Vec2 start{x, 150};
        // Entries are 160 wide, so a step of 250 keeps the cells of successive cases from
        // overlapping.
        x += 250;
        script->Finger(0).Press(start).Hold(c.restFrames).MoveTo(start + c.move, 2);
        // One press, the rest and two moves have been played by now. The release is not queued
        // yet, so the state is read while the finger is still down.
        StepFrames(3 + c.restFrames);
        EXPECT_EQ(coin->dragState, c.state);
        EXPECT_EQ(Balance(), c.state == Entry::DragStates::DRAGGING_ITEM ? c.balance - 1 : c.balance);
        script->Finger(0).Release();
        // Long enough for a lifted piece to fly home, so the refund has arrived before the next
        // case sets its own balance.
        StepSeconds(0.6);
        EXPECT_EQ(Balance(), c.balance);
        EXPECT_EQ(coin->dragState, Entry::DragStates::NONE);
    }
}

TEST_F(DragAndDropTest, ASecondFingerOnAnEntryDoesNothing) {
    MakeSlot("Slot", kSlotCentre, Coin());
    Entry* coin = MakeEntry("Star", 300, Coin());
    StepFrames(1);
    // This finger is down for longer (press, 20 held frames, release) than the 17 frames of the
    // pull below, so the second finger's whole gesture runs while the first still touches an empty
    // part of the screen.
    script->Finger(0).Press({1500, 1200}).Hold(20).Release();
    Pull({300, 150}, kOverSlot, 1);
    StepFrames(30);
    EXPECT_FALSE(coin->IsDragging());
    EXPECT_EQ(Balance(), 3);
}

TEST_F(DragAndDropTest, DropsLandOnTheFirstFreeSlotAndLockedOrOtherSlotsSendThePieceBack) {
    auto* first = MakeSlot("First", kSlotCentre, Coin());
    // Shifted by only 60, this slot covers x 260 to 460 and the first 200 to 400, so a drop at x
    // 300 lies over both and the choice between them is put to the test.
    auto* second = MakeSlot("Second", kSlotCentre + Vec2{60, 0}, Coin());
    auto* bolt = MakeSlot("Bolt", {1200, 900}, Coin("bolt"));
    auto* locked = MakeSlot("Locked", {1700, 900}, Coin());
    locked->LockSlot(true);
    Listen(first);
    Listen(second);
    Entry* coin = MakeEntry("Star", 300, Coin());
    StepFrames(1);
    Pull({300, 150}, kOverSlot);
    Play();
    EXPECT_TRUE(first->IsPopulated());
    EXPECT_FALSE(second->IsPopulated());
    // Again over both: the first is taken, so the second.
    Pull({300, 150}, kOverSlot);
    Play();
    EXPECT_TRUE(second->IsPopulated());
    EXPECT_EQ(filled, (std::vector<std::string>{"First:star", "Second:star"}));
    EXPECT_EQ(Balance(), 1);

    std::vector<State> outcomes;
    // These calls go straight to the entry without a finger. One slot asks for another key and the
    // other is locked, and both must report NotPopulated.
    coin->PopulateSlot(bolt, 0.3f, true, [&](State state) { outcomes.push_back(state); });
    coin->PopulateSlot(locked, 0.3f, true, [&](State state) { outcomes.push_back(state); });
    StepSeconds(0.5);
    EXPECT_EQ(outcomes, (std::vector<State>{State::NotPopulated, State::NotPopulated}));
    EXPECT_FALSE(bolt->IsPopulated());
    EXPECT_FALSE(locked->IsPopulated());

    // Lifts the piece and leaves the finger down, so the entry is busy when it is asked to fill a
    // slot.
    script->Finger(0).Press({300, 150}).MoveTo({300, 300}, 3);
    StepFrames(4);
    ASSERT_TRUE(coin->IsDragging());
    coin->PopulateSlot(bolt, 0.3f, true, [&](State state) { outcomes.push_back(state); });
    // Checked without stepping a frame: a request made during a drag is refused on the spot with
    // Stopped, not queued for later.
    EXPECT_EQ(outcomes.back(), State::Stopped);
    script->Finger(0).Release();
    Play();
}

TEST_F(DragAndDropTest, EmptyingOneSlotFliesEveryPlacedCopyOfItsEntryBackAndFreesTheirSlots) {
    auto* first = MakeSlot("First", kSlotCentre, Coin());
    auto* second = MakeSlot("Second", {900, 900}, Coin());
    Entry* coin = MakeEntry("Star", 300, Coin());
    StepFrames(1);
    Pull({300, 150}, kOverSlot);
    Play();
    Pull({300, 150}, {900, 440});
    Play();
    ASSERT_TRUE(first->IsPopulated());
    ASSERT_TRUE(second->IsPopulated());
    EXPECT_EQ(Balance(), 1);

    // Only the first slot is cleared, yet the balance must go from 1 to 3, because both copies
    // came from the same entry and return together.
    first->ClearSlot(true);
    Play();
    EXPECT_EQ(Balance(), 3);
    EXPECT_FALSE(first->IsPopulated());
    EXPECT_FALSE(second->IsPopulated()) << "its copy went home too";
    EXPECT_TRUE(coin->forgottenClones.empty());
    EXPECT_TRUE(coin->isMovable);
    // The coins can be used again.
    Pull({300, 150}, {900, 440});
    Play();
    EXPECT_TRUE(second->IsPopulated());
}

TEST_F(DragAndDropTest, AnEatenPieceIsGoneAndItsSlotEmptyUnlockedAndStillPaid) {
    auto* slot = MakeSlot("Slot", kSlotCentre, Coin());
    Entry* coin = MakeEntry("Star", 300, Coin());
    StepFrames(1);
    Pull({300, 150}, kOverSlot);
    Play();
    // The reference turns false once the object is destroyed, which lets the test tell a destroyed
    // piece from one merely moved or hidden.
    Ref<GameObject> piece(slot->GetPopulatedItem()->gameObject());
    // Locking first shows that a locked slot can still be eaten from and that eating also releases
    // the lock.
    slot->LockSlot(true);
    int eaten = 0;
    slot->EatItem([&] { ++eaten; });
    Play();
    EXPECT_EQ(eaten, 1);
    EXPECT_FALSE(piece);
    EXPECT_FALSE(slot->IsPopulated());
    EXPECT_FALSE(slot->IsLocked());
    EXPECT_TRUE(coin->forgottenClones.empty());
    // Eating is not a return: the unit stays spent and the balance remains at 2.
    EXPECT_EQ(Balance(), 2);
    // No frame is stepped before the next check, so an empty slot has to run the callback during
    // the call itself. A caller waiting for it is never left hanging.
    slot->EatItem([&] { ++eaten; });
    EXPECT_EQ(eaten, 2) << "nothing to eat still answers";
}

TEST_F(DragAndDropTest, APieceDraggedOutOfItsSlotAlwaysGoesHomeRefundedAndTheEntryStaysUsable) {
    auto* slot = MakeSlot("Slot", kSlotCentre, Coin());
    auto* other = MakeSlot("Other", {900, 900}, Coin());
    Entry* coin = MakeEntry("Star", 300, Coin());
    StepFrames(1);
    Pull({300, 150}, kOverSlot);
    Play();
    ASSERT_TRUE(slot->IsPopulated());
    // Out of the slot and over the other one: it still goes home.
    script->Finger(0).Press(kSlotCentre).MoveTo({900, 440}, 10).Release();
    // The press and five of the ten moves have been played, so the piece is out of its slot and
    // still held.
    StepFrames(6);
    EXPECT_TRUE(slot->image->enabled()) << "the placeholder shows again while the piece is out";
    Play();
    EXPECT_FALSE(slot->IsPopulated());
    EXPECT_FALSE(other->IsPopulated());
    EXPECT_EQ(Balance(), 3);
    EXPECT_TRUE(coin->isMovable);
    Pull({300, 150}, kOverSlot);
    Play();
    EXPECT_TRUE(slot->IsPopulated());
}

TEST_F(DragAndDropTest, ACancelledFlightGivesTouchesBackAndItsUnit) {
    auto* slot = MakeSlot("Slot", kSlotCentre, Coin());
    Entry* coin = MakeEntry("Star", 300, Coin());
    StepFrames(1);
    bool settled = true;
    ASSERT_TRUE(slot->AutoPopulateSlot([&](bool ok) { settled = ok; }));
    // Starting the automatic fill charges the unit immediately, before any frame is stepped.
    EXPECT_EQ(Balance(), 2);
    StepFrames(5);
    ASSERT_TRUE(slot->IsBeingPopulated());
    EXPECT_FALSE(touches->touchesEnabled());
    // Cancelling frees the touches and the slot within the call, but the unit comes back only
    // after the piece has flown home, which is why the balance is checked after Play.
    coin->ReturnWindow(true);
    EXPECT_TRUE(touches->touchesEnabled());
    EXPECT_FALSE(slot->IsBeingPopulated());
    Play();
    EXPECT_EQ(Balance(), 3);
    EXPECT_FALSE(slot->IsPopulated());

    // A full automatic fill, and one with nothing to fill from.
    ASSERT_TRUE(slot->AutoPopulateSlot([&](bool ok) { settled = ok; }));
    Play();
    EXPECT_TRUE(settled);
    EXPECT_TRUE(slot->IsPopulated());
    EXPECT_EQ(Balance(), 2);
    auto* bolt = MakeSlot("Bolt", {900, 900}, Coin("bolt"));
    // No entry offers "bolt", so the call returns false and also reports false to the callback
    // before returning.
    EXPECT_FALSE(bolt->AutoPopulateSlot([&](bool ok) { settled = ok; }));
    EXPECT_FALSE(settled);
    // An entry whose purse is empty fills nothing and spends nothing.
    manager->SetCurrency("star", 0);
    auto* another = MakeSlot("Another", {1500, 900}, Coin());
    // Set back to true so that the false expected below can only come from this call, not from the
    // earlier failure.
    settled = true;
    EXPECT_FALSE(another->AutoPopulateSlot([&](bool ok) { settled = ok; }));
    EXPECT_FALSE(settled);
    EXPECT_EQ(Balance(), 0);
}

TEST_F(DragAndDropTest, ADrawingSlotTakesAnyDrawingOfItsTemplateAndThenNamesIt) {
    struct Case {
        InventoryItemData asked, offered;
        bool equal;
    };
    // Drawings match by template even though their keys differ, and hats match across templates as
    // well. Currency needs the same key, and the same key under another item type is no match.
    const Case cases[] = {
        {DrawingOf(TemplateType::Picture), DrawingOf(TemplateType::Picture, "7"), true},
        {DrawingOf(TemplateType::Picture), DrawingOf(TemplateType::Book, "7"), false},
        {{"", ItemType::Hat, TemplateType::Picture}, {"3", ItemType::Hat, TemplateType::Canvas}, true},
        {Coin(), Coin(), true},
        {Coin(), Coin("bolt"), false},
        {Coin(), {"star", ItemType::Hat, TemplateType::Picture}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.asked.Equals(c.offered), c.equal) << c.asked.key << "/" << c.offered.key;

    auto* slot = MakeSlot("Drawing", kSlotCentre, DrawingOf(TemplateType::Picture));
    Listen(slot);
    // The last argument turns duplicate dragging off, so the entry itself travels instead of a
    // copy.
    auto* book = MakeEntry("Book", 300, DrawingOf(TemplateType::Book, "4"), false);
    auto* picture = MakeEntry("Picture", 600, DrawingOf(TemplateType::Picture, "9"), false);
    StepFrames(1);
    Pull({300, 150}, kOverSlot);
    Play();
    EXPECT_FALSE(slot->IsPopulated());
    // The refused book must be back in its cell and free to be dragged again.
    EXPECT_TRUE(book->isMovable);
    Pull({600, 150}, {300, 440});
    Play();
    ASSERT_TRUE(slot->IsPopulated());
    // The slot takes over the key of the drawing it received, so from now on it names that drawing
    // instead of just its template.
    EXPECT_EQ(slot->ItemData()->key, "9");
    EXPECT_EQ(filled, std::vector<std::string>{"Drawing:9"});
    EXPECT_FALSE(picture->isMovable) << "the piece itself lies in the slot";
}
