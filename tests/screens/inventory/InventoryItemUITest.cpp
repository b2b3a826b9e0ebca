/*
 * Checks how an inventory entry draws a currency balance: the count badge appears from two upward,
 * its text is capped at 99+, and the picture takes the alpha of the empty colour at zero. The
 * entry is put together by hand, then one test changes the balance through the manager and reads
 * the widgets straight after.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "screens/InventoryItemUI.h"
#include "tests/screens/inventory/InventoryFixture.h"

using namespace engine;

namespace {

class InventoryItemUITest : public InventoryFixture {};

}  // namespace

TEST_F(InventoryItemUITest, TheCountShowsFromTwoUpToNinetyNineAndThePictureGreysOutWhenEmpty) {
    GameObject* object = GameObject::Create("Entry", canvas->transform());
    auto* display = object->AddComponent<InventoryItemUI>();
    display->itemImage = GameObject::Create("Item", object->transform())->AddComponent<Image>();
    display->itemCountImage = GameObject::Create("CountBack", object->transform())->AddComponent<Image>();
    // The text is a child of the badge picture, so hiding the badge makes it inactive in the
    // hierarchy too; that is why the text is checked with activeInHierarchy and the badge with
    // activeSelf.
    display->Text = GameObject::Create("Count", display->itemCountImage->transform())->AddComponent<Text>();
    display->Init(ItemType::Currency, 0, {});
    display->SetCurrencyName("star");
    struct Case {
        int balance;
        bool shown;
        const char* text;
    };
    for (const Case& c : {Case{0, false, ""}, Case{1, false, ""}, Case{2, true, "2"}, Case{57, true, "57"},
                          Case{99, true, "99"}, Case{100, true, "99+"}, Case{250, true, "99+"}}) {
        manager->SetCurrency("star", c.balance);
        EXPECT_EQ(display->Text->gameObject()->activeInHierarchy(), c.shown) << c.balance;
        EXPECT_EQ(display->itemCountImage->gameObject()->activeSelf(), c.shown) << c.balance;
        if (c.shown) {
            EXPECT_EQ(display->Text->text(), c.text);
        }
        EXPECT_EQ(display->itemImage->color().a, c.balance <= 0 ? display->emptyColor.a : 1.0f) << c.balance;
    }
}
