/*
 * Loads the sound, audio reference and currency catalogues from their default paths and checks
 * that none reports a load error. The sound manifest is registered before any of them, and the
 * ASSERTs end the test before a catalogue that failed to load is dereferenced.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"
#include "engine/audio/SoundManifest.h"
#include "engine/render/Sprite.h"
#include "foundation/sound/AudioReferences.h"
#include "foundation/currency/CurrencyManagerData.h"
#include "foundation/sound/SoundManagerData.h"

namespace {

class FoundationCataloguesTest : public testsupport::EngineTest {};

TEST_F(FoundationCataloguesTest, TheGameCataloguesLoadWithEveryEntryResolved) {
    ASSERT_TRUE(engine::SoundManifest::Register()) << log.Dump();

    auto sounds = SoundManagerData::Load(SoundManagerData::DEFAULT_PATH);
    ASSERT_TRUE(sounds) << log.Dump();
    EXPECT_TRUE(sounds->loadErrors().empty()) << log.Dump();
    for (const char* key : {"TransitionStart", "TransitionEnd", "StarFliesToBar", "RewardCurrencyGenerated"})
        EXPECT_TRUE(sounds->GetClip(key)) << key;
    for (const auto& entry : sounds->soundDict()) {
        EXPECT_TRUE(entry.Value) << entry.Key;
        // Looks the key up again from its id. If two keys shared an id, the lookup could give back
        // only one of them, and the other entry would fail here.
        EXPECT_EQ(sounds->GetName(entry.Guid), entry.Key) << "ids are unique";
    }

    auto references = AudioReferences::Load(AudioReferences::DEFAULT_PATH);
    ASSERT_TRUE(references);
    EXPECT_TRUE(references->loadErrors().empty()) << log.Dump();
    EXPECT_TRUE(references->GetAudioClip("ButtonClick"));

    auto currencies = CurrencyManagerData::Load(CurrencyManagerData::DEFAULT_PATH);
    ASSERT_TRUE(currencies);
    EXPECT_TRUE(currencies->loadErrors().empty()) << log.Dump();
    // The comparison includes the order, so moving an entry in the file fails it as well.
    EXPECT_EQ(currencies->Keys(),
              (std::vector<std::string>{"reward", "star", "bolt", "seashell", "marble", "key", "egg"}));
    for (const auto& entry : currencies->currencyDict()) {
        ASSERT_TRUE(entry.Value.sprite && entry.Value.spriteSlot && entry.Value.spriteBorder) << entry.Key;
        EXPECT_EQ(entry.Value.sprite->name, "Sprites/Currencies/" + entry.Key);
    }
}

}  // namespace
