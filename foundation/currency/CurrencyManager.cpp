/*
 * Holds the currency balances in memory and writes each change to the saved data before telling
 * listeners. Balances are loaded first, because ChangeCurrency adds to the value in memory and
 * saves the sum. A story start leaves its key in the saved data, and the matching finish clears it
 * together with the list of spent units; what is still there when the story manager loads goes
 * back to the player through CheckToReturnCurrency. Refunds and star payments use ChangeCurrency
 * with counting off, so they do not raise the stars needed for the next reward.
 */
#include "foundation/currency/CurrencyManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/SplitFields.h"
#include "engine/format/FormatError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "foundation/common/StoryTimeEvents.h"
#include "foundation/currency/CurrencyManagerData.h"
#include "foundation/currency/CurrencySlider.h"
#include "foundation/currency/IStoryPrices.h"
#include "foundation/currency/StoryTimePrice.h"
#include "foundation/save/SavedData.h"
#include "kit/analytics/AnalyticsWrapper.h"
#include "platform/Log.h"

namespace {

// Empty text counts as blank. The unsigned char parameter matters: std::isspace is undefined for
// the negative values a plain char can hold.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

// ---- life ----

void CurrencyManager::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::KeepAcrossScenes(gameObject());
    if (!data) data = CurrencyManagerData::LiveOrLoad(CurrencyManagerData::DEFAULT_PATH);
    if (rewardCurrency.name.empty()) rewardCurrency = CurrencyItem(DEFAULT_REWARD_CURRENCY);
    if (starCurrency.name.empty()) starCurrency = CurrencyItem(DEFAULT_STAR_CURRENCY);
    // Must follow the catalogue and default keys above and come before the story events below: a
    // refund on a balance not yet loaded would start from 0 and overwrite the saved one.
    LoadCurrencies();
    startedToken_ = StoryTimeEvents::OnStoryTimeStarted.Add(this, [this](std::string key) { OnStoryStarted(key); });
    finishedToken_ =
        StoryTimeEvents::OnStoryTimeFinished.Add(this, [this](std::string key) { OnStoryFinished(key); });
    loadToken_ = StoryTimeEvents::OnStoryTimeManagerLoad.Add(this, [this] { CheckToReturnCurrency(); });
}

void CurrencyManager::OnDestroy() {
    // A duplicate being destroyed must not clear the live instance; it never subscribed, so it has
    // nothing to remove.
    if (Instance.get() != this) return;
    Instance.reset();
    StoryTimeEvents::OnStoryTimeStarted.Remove(startedToken_);
    StoryTimeEvents::OnStoryTimeFinished.Remove(finishedToken_);
    StoryTimeEvents::OnStoryTimeManagerLoad.Remove(loadToken_);
}

// ---- balances ----

int CurrencyManager::ReadSavedInt(const std::string& key, int defaultValue) const {
    try {
        return SavedData::GetInt(key, defaultValue);
    } catch (const engine::FormatError&) {
        // The saved text stays as it is until the next change writes a good value.
        platform::Log::Error("CurrencyManager: the saved \"" + key + "\" is not a whole number (\"" +
                             SavedData::GetString(key, "") + "\"); " + std::to_string(defaultValue) +
                             " is used instead");
        return defaultValue;
    }
}

bool CurrencyManager::IsKnown(const std::string& currencyKey, const char* operation) const {
    // Without a catalogue every key counts as unknown, so changes are dropped and nothing is saved
    // for them.
    if (data && data->ValueExists(currencyKey)) return true;
    platform::Log::Warning(std::string("CurrencyManager.") + operation + ": the currency \"" + currencyKey +
                           "\" is not in the currency catalogue; it is skipped");
    return false;
}

void CurrencyManager::LoadCurrencies() {
    currentCurrencies.clear();
    if (data) {
        for (const auto& entry : data->currencyDict()) {
            // An entry without a key, or a key listed again, was reported when the catalogue loaded;
            // the first entry of a key is its currency.
            if (entry.Key.empty() || currentCurrencies.count(entry.Key)) continue;
            const std::string savedKey = CURRENCY_PREFIX + entry.Key;
            if (!SavedData::HasKey(savedKey)) SavedData::SetInt(savedKey, 0);
            const int balance = ReadSavedInt(savedKey, 0);
            currentCurrencies.emplace(entry.Key, balance);
            if (OnCurrencyUpdated.Count() > 0)
                OnCurrencyUpdated.InvokeGuarded("CurrencyManager.OnCurrencyUpdated", entry.Key, balance);
        }
    } else {
        platform::Log::Error("CurrencyManager: there is no currency catalogue, so no balance is loaded");
    }
    LoadRewardCurrencyCollected();
}

void CurrencyManager::ChangeCurrency(const std::string& currencyKey, int amount, bool countCollected) {
    if (!IsKnown(currencyKey, "ChangeCurrency")) return;
    // The sum is taken in 64 bits so that it cannot overflow before the clamp: 2147483647 plus 1
    // gives 2147483648, which is cut back to 2147483647 and logged. Added as int it would be
    // undefined behaviour.
    const long long wanted = static_cast<long long>(currentCurrencies[currencyKey]) + amount;
    const int balance = static_cast<int>(std::clamp<long long>(wanted, std::numeric_limits<int>::min(),
                                                               std::numeric_limits<int>::max()));
    if (balance != wanted)
        platform::Log::Warning("CurrencyManager.ChangeCurrency: \"" + currencyKey + "\" would pass the largest " +
                               "balance; it stays at " + std::to_string(balance));
    currentCurrencies[currencyKey] = balance;
    SavedData::SetInt(CURRENCY_PREFIX + currencyKey, balance);
    // A failing listener must not stop the counting below: the balance is already saved.
    OnCurrencyUpdated.InvokeGuarded("CurrencyManager.OnCurrencyUpdated", currencyKey, balance);
    // Counting follows the event, so a listener to the reward currency still sees the old counter
    // and the old star target. Amounts of 0 or less leave the counter alone, which is why spending
    // a reward does not lower it.
    if (countCollected && amount > 0 && currencyKey == rewardCurrency.name) AddRewardCurrencyCollected(amount);
}

void CurrencyManager::SetCurrency(const std::string& currencyKey, int amount) {
    if (!IsKnown(currencyKey, "SetCurrency")) return;
    currentCurrencies[currencyKey] = amount;
    SavedData::SetInt(CURRENCY_PREFIX + currencyKey, amount);
    OnCurrencyUpdated.InvokeGuarded("CurrencyManager.OnCurrencyUpdated", currencyKey, amount);
}

int CurrencyManager::GetCurrencyAmount(const std::string& currencyKey) const {
    auto found = currentCurrencies.find(currencyKey);
    if (found != currentCurrencies.end()) return found->second;
    // Called for its warning alone. A catalogue key whose balance is not loaded yet also reads 0,
    // but without the warning.
    IsKnown(currencyKey, "GetCurrencyAmount");
    return 0;
}

void CurrencyManager::AddCoins(int amount, engine::Vec3 scenePos) {
    // The payment must come first: AddStarsAnim compares the balance with the bar and makes no
    // star when the two are equal.
    ChangeCurrency(starCurrency.name, amount, false);
    if (CurrencySlider* bar = CurrencySlider::Instance.get()) bar->AddStarsAnim(scenePos);
}

float CurrencyManager::GetStarsCollected() const {
    return static_cast<float>(GetCurrencyAmount(starCurrency.name));
}

int CurrencyManager::NeededStarsForReward(int n) {
    // The formula falls below 3 for these counters: n = 3 would give floor(83 - 400 / 4.899) = 1.
    // The early return also keeps the root's argument at 25 or more, so neither a negative root
    // nor a division by zero can occur. From there n = 4 gives 83 - 400 / 5 = 3, and n = 79 gives
    // 83 - 400 / 10 = 43.
    if (n < 4) return 3;
    // Single precision, step by step, as the game's balance was tuned with: at n = 159978 it gives
    // 82 where double precision gives 81.
    // Widened first: a damaged counter near the 32-bit limit must not wrap to a negative root.
    const float root = std::sqrt(static_cast<float>(static_cast<long long>(n) + 21));
    const float quotient = -400.0f / root;
    const float shifted = quotient + 80.0f;
    const float needed = shifted + 3.0f;
    return static_cast<int>(std::floor(needed));
}

// ---- reward counter ----

void CurrencyManager::SetRewardCurrencyCollected(int value) {
    rewardCurrencyCollected = value;
    SaveRewardCurrencyCollected();
}

void CurrencyManager::AddRewardCurrencyCollected(int amount) {
    AnalyticsWrapper::TrackEventOnce(EARNED_CURRENCY_TOKEN, EARNED_CURRENCY_TOKEN);
    const long long wanted = static_cast<long long>(rewardCurrencyCollected) + amount;
    rewardCurrencyCollected = static_cast<int>(
        std::clamp<long long>(wanted, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (rewardCurrencyCollected != wanted)
        platform::Log::Warning("CurrencyManager: the reward counter would pass the largest count; it stays at " +
                               std::to_string(rewardCurrencyCollected));
    SaveRewardCurrencyCollected();
}

void CurrencyManager::LoadRewardCurrencyCollected() {
    rewardCurrencyCollected = ReadSavedInt(REWARD_CURRENCY_COLLECTED, 0);
}

void CurrencyManager::SaveRewardCurrencyCollected() {
    SavedData::SetInt(REWARD_CURRENCY_COLLECTED, rewardCurrencyCollected);
}

// ---- spending in progress ----

void CurrencyManager::SetLostCurrencyString(const std::string& value) {
    lostCurrencyString = value;
    SavedData::SetString(LOST_CURRENCY, value);
}

std::string CurrencyManager::GetLostCurrencyString() const { return SavedData::GetString(LOST_CURRENCY, ""); }

void CurrencyManager::OnStoryStarted(const std::string& key) {
    // Only the latest start is remembered. Saving it at once is what lets the next run of the app
    // see that the story was cut short.
    lastStartedStory = key;
    SavedData::SetString(LAST_STORY_STARTED, key);
}

void CurrencyManager::OnStoryFinished(const std::string& key) {
    // A finish of some other story must not clear the records, since the one that started last may
    // still need its refund.
    if (lastStartedStory.empty() || lastStartedStory != key) return;
    lastStartedStory.clear();
    SavedData::SetString(LAST_STORY_STARTED, "");
    SetLostCurrencyString("");
}

void CurrencyManager::RefundStoryPrice(const std::string& storyKey) {
    const IStoryPrices* stories = engine::Service<IStoryPrices>::Get();
    const std::optional<std::vector<StoryTimePriceRequirement>> prices =
        stories ? stories->StoryPrice(storyKey) : std::nullopt;
    if (!prices) {
        platform::Log::Warning("CurrencyManager: the unfinished story \"" + storyKey +
                               "\" is not in the story catalogue; nothing is refunded for it");
        return;
    }
    for (const StoryTimePriceRequirement& price : *prices) {
        if (price.type != StoryTimePriceRequirementType::Currency || price.value.empty()) continue;
        std::string error;
        auto parsed = StoryTimePrice::Parse(price.value, error);
        if (!parsed) {
            platform::Log::Error("CurrencyManager: a price of the story \"" + storyKey + "\" is not refunded: " + error);
            continue;
        }
        // Each unit goes back as its own change, so a price of 3 saves and announces three rising
        // balances; an amount of 0 or less gives nothing back.
        for (int unit = 0; unit < parsed->amount; ++unit) ChangeCurrency(parsed->currency.name, 1, false);
    }
}

void CurrencyManager::CheckToReturnCurrency() {
    lastStartedStory = SavedData::GetString(LAST_STORY_STARTED, "");
    const std::string lost = GetLostCurrencyString();
    std::vector<std::string> lostUnits;
    // Blank pieces, such as one left after the final ";", are dropped, so "reward;reward;" yields
    // two units.
    for (std::string& part : engine::SplitFields(lost))
        if (!IsBlank(part)) lostUnits.push_back(std::move(part));

    if (!lastStartedStory.empty()) {
        const IStoryTimeState* stories = storytime::State();
        // With no story state at hand the story counts as unfinished, so its price is paid back
        // unless units are listed.
        const bool finished = stories && stories->IsStoryTimeFinished(lastStartedStory);
        // The opening of a story records the unit it took in "Lost_Currency"; paying the price back
        // as well would return that unit twice.
        if (!finished && lostUnits.empty()) RefundStoryPrice(lastStartedStory);
    }
    // Listed units go back even when the story itself is marked finished; a key repeated in the
    // list is returned once per mention.
    for (const std::string& unit : lostUnits)
        if (IsKnown(unit, "CheckToReturnCurrency")) ChangeCurrency(unit, 1, false);

    // Cleared after the refunds, so that the next load of the story manager does not pay them
    // again.
    lastStartedStory.clear();
    SetLostCurrencyString("");
    SavedData::SetString(LAST_STORY_STARTED, "");
}

// ---- QA ----

void CurrencyManager::ResetCurrencies() {
    // Zeroes go to the saved data alone; LoadCurrencies then rereads them into memory and
    // announces each. The reward counter is not reset, just read again.
    if (data)
        for (const auto& entry : data->currencyDict())
            if (!entry.Key.empty()) SavedData::SetInt(CURRENCY_PREFIX + entry.Key, 0);
    LoadCurrencies();
}

void CurrencyManager::DebugGiveAllCurrency() {
    if (!data) return;
    for (const std::string& key : data->Keys())
        if (!key.empty()) ChangeCurrency(key, 1, false);
}
