// Four small saved texts, chosen by the first byte: the machine registry's creatures, the
// minigame unlocks, the ads-over-time counters and the A/B-test assignment. Any text is read
// without a crash, and what the game writes back reads as the same values.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "ads/AdsOverTimeTracker.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SplitFields.h"
#include "foundation/save/SavedData.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzSupport.h"
#include "items/machines/FPMManager.h"
#include "kit/abtesting/ABTesting.h"
#include "kit/config/AppConfig.h"
#include "minigames/frame/MinigameManager.h"
#include "platform/DataFolder.h"
#include "platform/PreferenceStore.h"

namespace {

// The function-local static builds the engine on the first call and keeps it for the whole
// process. Every input shares it, so each case below has to remove the objects and shared values
// it leaves behind.
engine::Engine& TheEngine() {
    static std::unique_ptr<engine::Engine> engine = fuzz::StartSavedDataEngine("small-texts");
    return *engine;
}

/// The byte at `index`, 0 past the end.
std::uint8_t ByteAt(std::string_view text, std::size_t index) {
    return index < text.size() ? static_cast<std::uint8_t>(text[index]) : 0;
}

// Checks the creature registry both ways: entries read from an arbitrary text, then the same
// entries after a write and a second load. The text is stored before the component is added
// because the entries are copied immediately afterwards.
void MachineRegistry(engine::Engine& engine, const std::string& text) {
    SavedData::SetString(FPMManager::SAVEDATA_KEY, text);
    auto* machines = engine::GameObject::Create("FPMManager")->AddComponent<FPMManager>();
    const std::map<std::string, std::string> read = machines->recordedInteractions;
    // Each entry is a whole "creature|machine" part of the text.
    const std::vector<std::string> parts = text.empty() ? std::vector<std::string>{} : engine::SplitFields(text, ';');
    // Only the entries that were kept are checked. A malformed part may be dropped without
    // failing, but an entry that matches no part of the text may not appear.
    for (const auto& [animal, machine] : read) {
        // A separator inside a name would make the written text split in other places on the next
        // load.
        FUZZ_CHECK(animal.find_first_of(";|") == std::string::npos && machine.find_first_of(";|") == std::string::npos);
        bool found = false;
        // For "cat|oven;dog|saw" the parts are "cat|oven" and "dog|saw", so an entry cat with
        // machine oven matches the first. The |= keeps a match once it is found.
        for (const std::string& part : parts) found |= part == animal + "|" + machine;
        FUZZ_CHECK(found);
    }
    const std::string written = machines->SaveText();
    machines->Load(written);
    FUZZ_CHECK(machines->recordedInteractions == read);
    // Removed at once, so the next input that picks this case starts with a new component instead
    // of these entries.
    engine.DestroyImmediate(machines->gameObject());
}

// Minigame values 0 to 4 are checked. The same number limits which minigame the choice byte can
// change.
constexpr int kMinigames = 5;

// Changes one minigame's state and checks that nothing else moved, first in memory, then in the
// saved text, then in a second manager that starts from that text.
void MinigameUnlocks(engine::Engine& engine, std::string_view input) {
    // The last byte chooses the change; the rest is the saved text.
    const std::uint8_t choice = ByteAt(input, input.size() < 1 ? 0 : input.size() - 1);
    // The size test comes first because size() - 1 on an empty input would wrap round to a huge
    // number.
    const std::string text(input.substr(0, input.size() < 1 ? 0 : input.size() - 1));
    SavedData::SetString(MinigameManager::UNLOCKED_MINIGAMES_SAVED_DATA_STRING, text);
    auto* manager = engine::GameObject::Create("Minigames")->AddComponent<MinigameManager>();
    std::vector<MinigameState> before;
    // Taken before the change, so that the four untouched minigames have something to be compared
    // with, however the text was understood.
    for (int m = 0; m < kMinigames; ++m) before.push_back(manager->GetMinigameState(static_cast<Minigame>(m)));

    // The remainder picks the minigame and the quotient's parity picks the state: 7 gives minigame
    // 2 and quotient 1, so Unlocked, while 3 gives minigame 3 and quotient 0, so Locked.
    const Minigame changed = static_cast<Minigame>(choice % kMinigames);
    const MinigameState state = (choice / kMinigames) % 2 ? MinigameState::Unlocked : MinigameState::Locked;
    manager->SetMinigameState(changed, state);
    for (int m = 0; m < kMinigames; ++m)
        FUZZ_CHECK(manager->GetMinigameState(static_cast<Minigame>(m)) ==
                   (m == static_cast<int>(changed) ? state : before[static_cast<std::size_t>(m)]));

    // The change touches only its own element of the saved text.
    const std::vector<std::string> old = engine::SplitFields(text, '|');
    const std::vector<std::string> saved = engine::SplitFields(SavedData::GetString(MinigameManager::UNLOCKED_MINIGAMES_SAVED_DATA_STRING, ""), '|');
    // The saved list may grow to reach the changed minigame but may never lose elements, even
    // those beyond the known minigames.
    FUZZ_CHECK(saved.size() >= old.size() && saved.size() > static_cast<std::size_t>(changed));
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (i == static_cast<std::size_t>(changed)) continue;
        // Old elements must keep their exact text, and places added to reach the changed one must
        // hold "0;0". With the text "1;0" and minigame 3 changed, element 0 stays "1;0" and
        // elements 1 and 2 become "0;0".
        FUZZ_CHECK(saved[i] == (i < old.size() ? old[i] : std::string("0;0")));
    }
    // The first manager goes before the second is created, so the second can know the states only
    // from the saved text.
    engine.DestroyImmediate(manager->gameObject());

    // The next start reads the same states.
    auto* again = engine::GameObject::Create("Minigames")->AddComponent<MinigameManager>();
    for (int m = 0; m < kMinigames; ++m)
        FUZZ_CHECK(again->GetMinigameState(static_cast<Minigame>(m)) ==
                   (m == static_cast<int>(changed) ? state : before[static_cast<std::size_t>(m)]));
    engine.DestroyImmediate(again->gameObject());
}

// Loads the three counters from an arbitrary text, compares them with a separate reading of the
// same text, then adds ads and play time and checks that a save and reload keeps the result. The
// tracker's state is static, so it is reset before each Initialize.
void AdsOverTime(std::string_view input) {
    using Plumora::AdsOverTimeTracker;
    // The first byte says how many ads are watched and how long the player has played.
    const std::uint8_t play = ByteAt(input, 0);
    // An empty input has no first byte to skip, and substr would throw if asked to start past the
    // end.
    const std::string text(input.substr(input.empty() ? 0 : 1));
    SavedData::SetString(AdsOverTimeTracker::ADS_OVER_TIME_SAVEDATA_KEY, text);
    AdsOverTimeTracker::ResetForTests();
    AdsOverTimeTracker::Initialize();
    FUZZ_CHECK(AdsOverTimeTracker::initialized);
    // Three whole numbers are read; anything else leaves all three counters at their start.
    const std::vector<std::string> parts = engine::SplitFields(text, '|');
    // The starting values a reset tracker is expected to show: -1 for the minute mark, 0 for both
    // ad counts.
    std::int32_t values[3] = {-1, 0, 0};
    bool whole = parts.size() == 3;
    for (std::size_t i = 0; whole && i < 3; ++i) {
        auto [end, error] = std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), values[i]);
        // The whole piece must be consumed, so "5x" is refused although from_chars reads the 5. An
        // empty piece or a number too large for 32 bits is refused through the error code.
        whole = error == std::errc() && end == parts[i].data() + parts[i].size();
    }
    // The loop may already have stored earlier numbers: "5|6|x" leaves 5 and 6 behind before the
    // third piece fails, so all three are put back.
    if (!whole) values[0] = -1, values[1] = 0, values[2] = 0;
    FUZZ_CHECK(AdsOverTimeTracker::lastMinuteTracked == values[0] && AdsOverTimeTracker::interstitialsWatched == values[1] &&
               AdsOverTimeTracker::rewardedWatched == values[2]);
    // The byte is split into bits 0-1 for interstitials, bits 2-3 for rewarded ads and bits 4-7
    // for play time. 0x96 gives 2 interstitials, 1 rewarded ad and a total_play_time of 9 * 600 =
    // 5400.
    for (int i = 0; i < (play & 3); ++i) AdsOverTimeTracker::TrackInterstitialAdWatched();
    for (int i = 0; i < ((play >> 2) & 3); ++i) AdsOverTimeTracker::TrackRewardAdWatched();
    SavedData::total_play_time = 60.0 * 10 * (play >> 4);
    AdsOverTimeTracker::Update();
    AdsOverTimeTracker::SaveData();
    // Copied after Update and SaveData, so the check compares what was saved without assuming what
    // Update did to the counters.
    const std::int32_t mark = AdsOverTimeTracker::lastMinuteTracked;
    const std::int32_t interstitials = AdsOverTimeTracker::interstitialsWatched;
    const std::int32_t rewarded = AdsOverTimeTracker::rewardedWatched;
    AdsOverTimeTracker::ResetForTests();
    AdsOverTimeTracker::Initialize();
    FUZZ_CHECK(AdsOverTimeTracker::lastMinuteTracked == mark && AdsOverTimeTracker::interstitialsWatched == interstitials &&
               AdsOverTimeTracker::rewardedWatched == rewarded);
    // The play time is shared by the whole process, so it is put back for the next input.
    SavedData::total_play_time = 0;
    AdsOverTimeTracker::ResetForTests();
}

// Runs the assignment twice: from arbitrary saved texts as on a later launch, then from a
// configuration on a first launch followed by a relaunch. It relies on SplitPairs returning at
// least one pair, while the second is optional and gives empty parameters when absent.
void ABTestAssignment(std::string_view input) {
    using Plumora::ABTesting;
    const auto pairs = fuzz::SplitPairs(input);
    const std::string& testText = pairs[0].first;
    const std::string& variantText = pairs[0].second;
    const std::string parameters = pairs.size() > 1 ? pairs[1].first : std::string();

    // A later launch reads the saved assignment.
    ABTesting::ResetForTests();
    SavedData::first_run = false;
    SavedData::SetString(ABTesting::TEST_ID_KEY, testText);
    SavedData::SetString(ABTesting::VARIANT_ID_KEY, variantText);
    SavedData::SetString(ABTesting::VARIANT_PARAMETERS_KEY, parameters);
    ABTesting::Init();
    // A test id of 0 means no test, whether the text said so or could not be read. Parameters are
    // compared only when a test is active.
    FUZZ_CHECK(ABTesting::state() == (ABTesting::test_id != 0 ? ABTesting::STATE_ENABLED : ABTesting::STATE_DISABLED));
    if (ABTesting::state() == ABTesting::STATE_ENABLED) FUZZ_CHECK(ABTesting::variant_parameters == parameters);

    // The first launch draws from a configuration and saves; the next launch reads the same.
    Plumora::AppConfigABTest test;
    test.test_id = static_cast<std::int32_t>(std::hash<std::string>{}(testText));
    // A hash that comes out as 0 would read back as no test, so it is moved to 1.
    if (test.test_id == 0) test.test_id = 1;
    test.percentage = 1;
    // One test with one variant leaves a single possible assignment, which the checks after the
    // relaunch can name exactly.
    test.variants.push_back({static_cast<std::int32_t>(std::hash<std::string>{}(variantText)), parameters});
    Plumora::AppConfigSettings settings;
    settings.ab_tests = Plumora::AppConfigABTests{};
    settings.ab_tests->tests = std::vector<Plumora::AppConfigABTest>{test};
    Plumora::AppConfig::settings = settings;
    ABTesting::ResetForTests();
    SavedData::first_run = true;
    ABTesting::Init();
    // On a first run Init only gets as far as waiting; AssignTest makes the draw and enables the
    // test.
    FUZZ_CHECK(ABTesting::state() == ABTesting::STATE_INITIALIZING);
    ABTesting::AssignTest();
    FUZZ_CHECK(ABTesting::state() == ABTesting::STATE_ENABLED);
    // Forgets the assignment held in memory, so the following Init has to find it in the saved
    // values.
    ABTesting::ResetForTests();
    SavedData::first_run = false;
    ABTesting::Init();
    FUZZ_CHECK(ABTesting::state() == ABTesting::STATE_ENABLED);
    FUZZ_CHECK(ABTesting::test_id == test.test_id && ABTesting::variant_id == test.variants[0].variant_id &&
               ABTesting::variant_parameters == parameters);
    // The configuration is global too; left in place, it would reach the next input.
    Plumora::AppConfig::settings.reset();
    ABTesting::ResetForTests();
}

}  // namespace

// The first byte modulo 4 picks the case and the rest is its input, so a first byte of 6 runs
// AdsOverTime. The empty input returns before size - 1 is computed, since that would wrap.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    engine::Engine& engine = TheEngine();
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0: MachineRegistry(engine, std::string(input)); break;
        case 1: MinigameUnlocks(engine, input); break;
        case 2: AdsOverTime(input); break;
        default: ABTestAssignment(input); break;
    }
    // A frame ends as in the game, so the engine lets go of what it kept for the destroyed objects.
    engine.Step(1.0f / 60.0f);
    return 0;
}
