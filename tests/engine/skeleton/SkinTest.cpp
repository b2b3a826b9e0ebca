/*
 * Tests how skins are combined, copied and edited, and how a skeleton turns attachment names into
 * the attachments it shows. The first test works on Skin objects alone and compares their entries
 * in order. The second dresses a skeleton and follows each slot's path through skin changes,
 * refused requests and a reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/engine/skeleton/SkeletonFixture.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/Skin.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// (slot name, entry name, path) of every entry, in order.
std::vector<std::string> Entries(const Skin& skin, const SkeletonData& data) {
    std::vector<std::string> out;
    // Entries are listed in the skin's own order, so comparing two lists checks order as well as
    // content.
    for (const SkinEntry& e : skin.GetAttachments())
        out.push_back(data.slots()[static_cast<size_t>(e.slotIndex)].name + "/" + e.name + "=" +
                      (e.attachment ? e.attachment->path : "none"));
    return out;
}

// Gives the path rather than the name, because entries of the same name in two skins differ only
// there. Fixture entries without a path, such as eyesOpen, show their name as the path.
std::string Shown(Skeleton& skeleton, const char* slot) {
    const Attachment* a = skeleton.FindSlot(slot)->attachment();
    return a ? a->path : "none";
}

}  // namespace

TEST(Skin, CombiningKeepsFirstOrderAndTheLaterEntryWinsPerSlotAndName) {
    auto data = skeletonfixture::Data();
    Skin combined("newSkin");
    combined.AddSkin(*data->FindSkin("cat"));
    combined.AddSkin(*data->FindSkin("party"));
    // Party's cap replaces cat's in the place cat's already had, and crown, being new, is added at
    // the end.
    EXPECT_EQ(Entries(combined, *data),
              (std::vector<std::string>{"body/body=cat/body", "hat/cap=party/cap", "hat/crown=party/crown"}));
    EXPECT_EQ(combined.GetAttachments(data->FindSlotIndex("hat")).size(), 2u);

    // A copy is independent; a removed entry set again goes to the end.
    Skin copy("loadSkin", combined);
    int hat = data->FindSlotIndex("hat");
    EXPECT_TRUE(copy.RemoveAttachment(hat, "cap"));
    EXPECT_FALSE(copy.RemoveAttachment(hat, "cap"));
    // Stores crown's attachment under the name cap, so the entry's name and path now differ on
    // purpose: "hat/cap=party/crown".
    copy.SetAttachment(hat, "cap", combined.GetAttachment(hat, "crown"));
    EXPECT_EQ(Entries(copy, *data),
              (std::vector<std::string>{"body/body=cat/body", "hat/crown=party/crown", "hat/cap=party/crown"}));
    EXPECT_EQ(combined.GetAttachment(hat, "cap")->path, "party/cap");
    EXPECT_EQ(copy.name(), "loadSkin");
}

TEST(Skin, SkeletonWearsSkinsOverTheDefaultSkinAndSlotsTakeAttachments) {
    auto data = skeletonfixture::Data();
    Skeleton skeleton(data);
    EXPECT_EQ(Shown(skeleton, "body"), "plain/body") << "setup attachment from the default skin";
    EXPECT_EQ(Shown(skeleton, "eyes"), "eyesOpen");
    EXPECT_EQ(Shown(skeleton, "hat"), "none");

    // The slot keeps its attachment name "body". The name is looked up again in the new skin,
    // which changes the path from plain/body to cat/body.
    EXPECT_TRUE(skeleton.SetSkin("cat"));
    EXPECT_EQ(Shown(skeleton, "body"), "cat/body");
    EXPECT_EQ(Shown(skeleton, "eyes"), "eyesOpen") << "not in the worn skin: the default skin's";
    EXPECT_TRUE(skeleton.SetAttachment("hat", "cap"));
    EXPECT_EQ(Shown(skeleton, "hat"), "cat/cap");

    // Wearing a combined skin swaps every shown attachment for the new skin's of the same name.
    auto combined = std::make_shared<Skin>("newSkin");
    // The worn skin is still cat here, so party is laid over it and wins the shared name cap.
    combined->AddSkin(*skeleton.skin());
    combined->AddSkin(*data->FindSkin("party"));
    skeleton.SetSkin(combined);
    EXPECT_EQ(Shown(skeleton, "hat"), "party/cap");
    EXPECT_EQ(Shown(skeleton, "body"), "cat/body");

    // Capturing starts only now, so the count covers just the three refusals: an unknown
    // attachment, an unknown slot and an unknown skin.
    testsupport::LogCapture log;
    EXPECT_FALSE(skeleton.SetAttachment("hat", "tiara"));
    EXPECT_FALSE(skeleton.SetAttachment("scarf", "cap"));
    EXPECT_FALSE(skeleton.SetSkin("dog"));
    EXPECT_EQ(log.entries().size(), 3u) << log.Dump();
    EXPECT_TRUE(log.Has("Skeleton fixture: there is no skin named \"dog\"; the skin stays \"newSkin\""));
    EXPECT_EQ(Shown(skeleton, "hat"), "party/cap") << "a refused change leaves the slot alone";
    EXPECT_EQ(skeleton.skin(), combined);

    EXPECT_TRUE(skeleton.SetAttachment("hat", ""));
    EXPECT_EQ(Shown(skeleton, "hat"), "none");
    EXPECT_TRUE(skeleton.SetAttachment("hat", "crown"));
    // The hat slot has no attachment in the setup pose, so the reset takes the crown off.
    skeleton.SetSlotsToSetupPose();
    EXPECT_EQ(Shown(skeleton, "hat"), "none");
    EXPECT_EQ(skeleton.FindSlot("eyes"), &skeleton.slots()[1]);
    EXPECT_EQ(skeleton.FindSlot("scarf"), nullptr);
}
