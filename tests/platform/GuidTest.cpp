/*
 * Generates a thousand ids and checks the layout of each and that none repeats.
 */
#include "platform/codec/Guid.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Guid, NewTextIsA36CharacterLowerCaseRandomGuid) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        std::string id = platform::Guid::NewText();
        ASSERT_EQ(id.size(), 36u);
        for (size_t c = 0; c < id.size(); ++c) {
            // Dashes at these positions split the text into groups of 8, 4, 4, 4 and 12 digits.
            if (c == 8 || c == 13 || c == 18 || c == 23)
                ASSERT_EQ(id[c], '-') << id;
            else
                ASSERT_TRUE((id[c] >= '0' && id[c] <= '9') || (id[c] >= 'a' && id[c] <= 'f')) << id;
        }
        EXPECT_EQ(id[14], '4') << id;  // version 4: random
        seen.insert(id);
    }
    // The set drops duplicates, so one repeat would give 999.
    EXPECT_EQ(seen.size(), 1000u);
}

}  // namespace
