/*
 * Tests loading skeleton data, posing bones and keying slot attachments. The loading tests feed
 * broken and good JSON to SkeletonData and check the error text, the log and the parsed values.
 * The pose tests build a Skeleton and an AnimationState from the same shared data, then repeat one
 * order of calls: set an animation, Update to advance time, Apply to write the result to the
 * skeleton, and only then read it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/engine/skeleton/SkeletonFixture.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "platform/DataFolder.h"
#include "tests/support/LogCapture.h"

using namespace engine;

// Each table row is a minimal skeleton with one mistake, paired with the exact message it must
// give. The messages are compared whole, so rewording one in the loader means changing its row
// here. The last two checks cover text that is not JSON and a path that does not exist.
TEST(SkeletonData, BadFileGivesAnErrorNamingTheFileAndTheKey) {
    struct Case {
        const char* name;
        std::string json;
        const char* error;  // after "Skeleton file "bad.json": "
    };
    // A slot list that the "attachment key in no skin" row splices between two raw strings.
    const std::string eyes = R"("slots": [ { "name": "eyes", "bone": "root" } ])";
    const std::vector<Case> cases = {
        {"no bones", "{}", R"(missing key "bones")"},
        {"bone without a name", R"({ "bones": [ { "x": 1 } ] })", R"(bones[0]: missing key "name")"},
        {"duplicate bone", R"({ "bones": [ { "name": "root" }, { "name": "root", "parent": "root" } ] })",
         R"(bones[1]: duplicate bone name "root")"},
        {"parent not defined before", R"({ "bones": [ { "name": "root" }, { "name": "arm", "parent": "torso" } ] })",
         R"(bones[1] "arm": parent "torso" is not a bone listed before it)"},
        {"second root", R"({ "bones": [ { "name": "root" }, { "name": "arm" } ] })",
         R"(bones[1] "arm": missing key "parent" (only the first bone is the root))"},
        {"misspelt key", R"({ "bones": [ { "name": "root", "rotaton": 5 } ] })", R"(bones[0]: unknown key "rotaton")"},
        {"wrong type", R"({ "bones": [ { "name": "root", "x": "1" } ] })", R"(bones[0] "root": key "x" must be a number)"},
        {"slot on a missing bone", R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "hat", "bone": "head" } ] })",
         R"(slots[0] "hat": bone "head" is not defined)"},
        {"duplicate attachment in a skin",
         R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "hat", "bone": "root" } ],
              "skins": [ { "name": "default", "attachments": [ { "slot": "hat", "name": "cap" },
                                                              { "slot": "hat", "name": "cap" } ] } ] })",
         R"(skins[0] "default": attachments[1]: duplicate attachment "cap" for slot "hat")"},
        {"attachment area of three numbers",
         R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "hat", "bone": "root" } ],
              "skins": [ { "name": "default", "attachments": [ { "slot": "hat", "name": "cap", "area": [0, 0, 1] } ] } ] })",
         R"(skins[0] "default": attachments[0]: key "area" must be [x, y, width, height])"},
        {"attachment area of negative size",
         R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "hat", "bone": "root" } ],
              "skins": [ { "name": "default", "attachments": [ { "slot": "hat", "name": "cap", "area": [0, 0, -1, 1] } ] } ] })",
         R"(skins[0] "default": attachments[0]: key "area" has a negative size)"},
        {"setup attachment in no skin",
         R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "hat", "bone": "root", "attachment": "cap" } ] })",
         R"(slots[0] "hat": attachment "cap" is in no skin for slot "hat")"},
        {"animation without duration", R"({ "bones": [ { "name": "root" } ], "animations": [ { "name": "walk" } ] })",
         R"(animations[0] "walk": missing key "duration")"},
        {"undefined event",
         R"({ "bones": [ { "name": "root" } ],
              "animations": [ { "name": "walk", "duration": 1, "events": [ { "time": 0.5, "name": "stomp" } ] } ] })",
         R"(animations[0] "walk": events[0]: event "stomp" is not defined in "events")"},
        {"keys out of order",
         R"({ "bones": [ { "name": "root" } ], "animations": [ { "name": "walk", "duration": 1,
              "bones": [ { "bone": "root", "translate": [ { "time": 0.5 }, { "time": 0.2 } ] } ] } ] })",
         R"(animations[0] "walk": bones[0] "root": translate[1]: time 0.2 comes before the previous key's 0.5)"},
        {"key after the end",
         R"({ "bones": [ { "name": "root" } ], "animations": [ { "name": "walk", "duration": 1,
              "bones": [ { "bone": "root", "rotate": [ { "time": 1.5, "angle": 3 } ] } ] } ] })",
         R"(animations[0] "walk": bones[0] "root": rotate[0]: time 1.5 is outside the animation (0 to 1))"},
        {"attachment key in no skin",
         (R"({ "bones": [ { "name": "root" } ], )" + eyes + R"(, "animations": [ { "name": "blink", "duration": 1,
              "slots": [ { "slot": "eyes", "attachment": [ { "time": 0, "name": "closed" } ] } ] } ] })"),
         R"(animations[0] "blink": slots[0]: attachment[0]: attachment "closed" is in no skin for slot "eyes")"},
        {"duplicate animation",
         R"({ "bones": [ { "name": "root" } ], "animations": [ { "name": "a", "duration": 1 }, { "name": "a", "duration": 2 } ] })",
         R"(animations[1]: duplicate animation name "a")"},
    };
    // The ASSERT checks return from the whole test, so a row that fails one hides the rows after
    // it, while a failed EXPECT lets the loop go on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row keeps the count below at one error per row instead of a
        // running total.
        testsupport::LogCapture log;
        auto result = SkeletonData::Parse(c.json, "bad.json");
        ASSERT_FALSE(result.ok());
        std::string expected = std::string("Skeleton file \"bad.json\": ") + c.error;
        EXPECT_EQ(result.errorText(), expected);
        // The error must be logged once as well as returned, with the same text. ASSERT guards the
        // index into the entries that follows.
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].type, platform::LogType::Error);
        EXPECT_EQ(log.entries()[0].message, expected);
    }

    // This capture spans both failures below, so the final count is two, one entry each.
    testsupport::LogCapture log;
    auto broken = SkeletonData::Parse("{ \"bones\": [", "bad.json");
    ASSERT_FALSE(broken.ok());
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test. What follows the prefix is left unchecked.
    EXPECT_EQ(broken.errorText().rfind("Skeleton file \"bad.json\" is not valid JSON: ", 0), 0u) << broken.errorText();
    auto missing = SkeletonData::LoadFile("/nonexistent/cat.json");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.errorText().rfind("Could not read the skeleton file \"/nonexistent/cat.json\": ", 0), 0u);
    EXPECT_EQ(log.entries().size(), 2u);
}

TEST(SkeletonData, LoadsAFileWithKeyValuesFallingBackToTheEventDefaults) {
    // The process id in the name keeps test processes running at the same time from overwriting
    // each other's file.
    auto path = std::filesystem::temp_directory_path() / ("skeleton-" + std::to_string(::getpid()) + ".json");
    ASSERT_TRUE(platform::DataFolder::WriteAllText(path, skeletonfixture::kJson).ok());
    auto loaded = SkeletonData::LoadFile(path);
    // Removed before the result is checked, so a failed load leaves no file behind. The data read
    // below no longer needs the file.
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded.ok()) << loaded.errorText();
    const SkeletonData& data = *loaded.value();
    EXPECT_EQ(data.name(), "fixture");
    EXPECT_EQ(data.bones().size(), 5u);
    // Parents are stored as indexes in file order: root 0, body 1, head 2, eye 3. The eye's parent
    // is therefore 2.
    EXPECT_EQ(data.bones()[3].parent, 2);
    EXPECT_EQ(data.slots()[1].attachmentName, "eyesOpen");
    EXPECT_EQ(data.defaultSkin(), data.skins()[0]);
    const SkeletonClip* walk = data.FindAnimation("walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_FLOAT_EQ(walk->duration, 1);
    ASSERT_EQ(walk->events.size(), 3u);
    // The first step key has no "int" and takes 1 from the event's definition, while the third
    // gives its own 2. The sound key gets "purr" the same way.
    EXPECT_EQ(walk->events[0].intValue, 1);
    EXPECT_EQ(walk->events[2].intValue, 2);
    EXPECT_EQ(walk->events[1].stringValue, "purr");
    EXPECT_EQ(data.FindAnimation("run"), nullptr);
}

// Checks world positions in the setup pose, then under two animations at once, then after a reset.
// The lambda looks the bone up at each call, so it reads the pose of that moment.
TEST(Skeleton, BoneWorldPositionsComposeSetupKeysAndTheHierarchy) {
    auto data = skeletonfixture::Data();
    Skeleton skeleton(data);
    auto at = [&](const char* bone) { return skeleton.FindBone(bone)->worldPosition(); };
    // The offsets add up along the chain: body y 1 plus head y 0.5 gives 1.5, and the eye adds x
    // 0.25.
    EXPECT_EQ(at("eye"), Vec2(0.25f, 1.5f));
    EXPECT_EQ(at("tail"), Vec2(-1, 0));
    EXPECT_FLOAT_EQ(skeleton.FindBone("tail")->worldRotation(), 90);

    AnimationState state(data);
    // The two tracks key different bones, walk the body and nod the head, so both results show in
    // the same pose.
    state.SetAnimation(0, "walk", true);
    state.SetAnimation(1, "nod", false);
    // Half a second is midway through walk, where x is 1 of 2, and exactly the end of nod, where
    // the angle is 90.
    state.Update(0.5f);
    state.Apply(skeleton);
    // walk slid the body to x = 1; nod turned the head 90°, so the eye sits above it.
    EXPECT_NEAR(at("head").x, 1, 1e-5);
    EXPECT_NEAR(at("head").y, 1.5f, 1e-5);
    EXPECT_NEAR(at("eye").x, 1, 1e-5);
    // The head's 90° turn carries the eye's local offset (0.25, 0) to (0, 0.25), so its height is
    // 1.5 + 0.25 = 1.75.
    EXPECT_NEAR(at("eye").y, 1.75f, 1e-5);
    EXPECT_NEAR(skeleton.FindBone("eye")->worldRotation(), 90, 1e-4);
    // The way back undoes the turn too: (1, 1.75) less the head's (1, 1.5) is (0, 0.25), which
    // turned by -90° is (0.25, 0) again.
    Vec2 back = skeleton.FindBone("head")->WorldToLocal(at("eye"));
    EXPECT_NEAR(back.x, 0.25f, 1e-5);
    EXPECT_NEAR(back.y, 0, 1e-5);

    skeleton.SetToSetupPose();
    EXPECT_EQ(at("eye"), Vec2(0.25f, 1.5f));
}

// A slot has its own attachment, and an attachment key covers it without replacing it. The test
// changes the slot's own attachment under a playing key and sees the change only once the track is
// cleared.
TEST(Skeleton, AttachmentKeysShowWhilePlayingThenTheSlotsOwnAttachmentReturns) {
    auto data = skeletonfixture::Data();
    Skeleton skeleton(data);
    AnimationState state(data);
    state.SetAnimation(0, "blink", false);
    // The argument is a step, not a time on the clock. The calls below add up to 0.05, 0.1, 0.3
    // and 0.4 s, and the last one adds nothing.
    auto eyesAfter = [&](float seconds) {
        state.Update(seconds);
        state.Apply(skeleton);
        return skeleton.FindSlot("eyes")->attachmentName();
    };
    EXPECT_EQ(eyesAfter(0.05f), "eyesOpen") << "before the first key: the slot's own";
    EXPECT_EQ(eyesAfter(0.05f), "eyesClosed") << "at the key's time";
    EXPECT_EQ(eyesAfter(0.2f), "eyesOpen");
    // The call succeeds and changes the slot's own attachment, though the key hides it for now.
    EXPECT_TRUE(skeleton.SetAttachment("eyes", "eyesClosed"));
    EXPECT_EQ(eyesAfter(0.1f), "eyesOpen") << "the key still rules while the animation holds its end";
    state.ClearTrack(0);
    // No time passes here. Apply alone, with the track empty, brings out the eyesClosed set above
    // rather than the setup pose's eyesOpen.
    EXPECT_EQ(eyesAfter(0), "eyesClosed");
    EXPECT_NE(skeleton.FindSlot("eyes")->attachment(), nullptr);
}
