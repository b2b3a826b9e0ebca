/*
 * Feeds authored JSON literals to the parser of each story value type and checks which are read
 * and which are refused. A table covers acceptance and the number-like results; a curve and a
 * sound are then opened to see that the parsed value holds the right kind of object.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "creatures/animation/AttachmentData.h"
#include "engine/curve/AnimationCurve.h"
#include "engine/flowgraph/FlowValueTypes.h"
#include "foundation/sound/SoundItem.h"
#include "story/units/base/StoryValueTypes.h"

using engine::FlowValueTypes;
using nlohmann::json;

TEST(StoryValueTypes, AuthoredLiteralsReadOrAreRefused) {
    // Must come before the first Parse, which looks types up by name.
    StoryValueTypes::Register();
    struct Case {
        const char* type;
        json literal;
        std::optional<int> number;  // the int read, for the number-like types
        bool accepted;
    };
    // The limits are pinned from both sides: track 11 is read, 12 and -1 are refused. "Track01"
    // reads as 3, so the digits in a track's name are not its number. 4294967296 is 2^32, too
    // large for a 32-bit int, and must be refused rather than wrapped to 0.
    const Case cases[] = {
        // Whole numbers of either sign (the JSON reader keeps the positive ones unsigned).
        {"int", 3, 3, true},
        {"int", -1, -1, true},
        {"int", 4294967296LL, std::nullopt, false},
        {"int", 1.5, std::nullopt, false},
        {"AnimationTrack", "Track01", 3, true},
        {"AnimationTrack", 11, 11, true},
        {"AnimationTrack", 12, std::nullopt, false},
        {"AnimationTrack", -1, std::nullopt, false},
        {"Direction", "Left", 1, true},
        {"Direction", "Up", std::nullopt, false},
        {"SoundStopType", "BPMStop", 2, true},
        {"curve", json::array({json::array({0, 0}), json::array({1, 1, 0, 0})}), std::nullopt, true},
        {"curve", json::array({json::array({0})}), std::nullopt, false},
        {"curve", "smooth", std::nullopt, false},
        {"SoundItem", "PetYawn", std::nullopt, true},
        {"SoundItem", 7, std::nullopt, false},
        {"AttachmentData", {{"skin", "food"}, {"slotName", "food"}, {"attachmentName", "Apple"}}, std::nullopt, true},
        {"AttachmentData", {{"skin", 1}}, std::nullopt, false},
        {"DialogItem", {{"emotion", "Positive"}, {"state", "Talk"}}, std::nullopt, true},
        {"DialogItem", {{"emotion", "Sulky"}, {"state", "Talk"}}, std::nullopt, false},
        {"EmoticonItem", "happy", std::nullopt, true},
        {"template", "StoryTime/Prefabs/ball", std::nullopt, true},
    };
    for (const Case& c : cases) {
        auto value = FlowValueTypes::Parse(c.type, c.literal);
        EXPECT_EQ(value.has_value(), c.accepted) << c.type << " " << c.literal.dump();
        // A refused literal has no value to read, and rows without a number check acceptance only.
        if (value && c.number) {
            EXPECT_EQ(value->AsInt(), *c.number) << c.type << " " << c.literal.dump();
        }
    }
    auto curve = FlowValueTypes::Parse("curve", json::array({json::array({0, 0}), json::array({2, 4})}));
    // ASSERT stops the test here, because the next line follows the pointer. The same holds for
    // the sound below.
    ASSERT_TRUE(curve && curve->AsCustom<engine::AnimationCurve>());
    EXPECT_EQ(curve->AsCustom<engine::AnimationCurve>()->length(), 2);
    auto sound = FlowValueTypes::Parse("SoundItem", "PetYawn");
    ASSERT_TRUE(sound && sound->AsCustom<SoundItem>());
    EXPECT_EQ(sound->AsCustom<SoundItem>()->name, "PetYawn");
}
