/*
 * Registers UseItem::Enter under the string "Enter", which listeners name.
 */
#include "tests/creatures/ai/AIFixture.h"

static const bool registered = ItemEntryMethods::Register<UseItem>("Enter", &UseItem::Enter);
