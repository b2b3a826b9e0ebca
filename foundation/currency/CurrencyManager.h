#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/currency/CurrencyItem.h"

class CurrencyManagerData;

/// The game's economy: one whole-number balance per currency of the currency catalogue, each
/// saved at once under "Currency_" + key and announced through OnCurrencyUpdated. Also keeps the
/// reward counter (reward units ever earned from the star bar, which sets the stars the next one
/// needs) and refunds what was spent on a story or box opening that the app was closed in the
/// middle of. A program-lifetime singleton; a second copy destroys its object.
///
/// Keys the catalogue lacks are warned about: they read 0 and their changes and refunds are
/// skipped. Fields left unset when the object wakes take the game's content: the catalogue at
/// CurrencyManagerData::DEFAULT_PATH, "reward" as the reward currency and "star" as the stars.
class CurrencyManager : public engine::Behaviour {
public:
    static constexpr const char* CURRENCY_PREFIX = "Currency_";
    static constexpr const char* REWARD_CURRENCY_COLLECTED = "Reward_Currency_Collected";
    static constexpr const char* LAST_STORY_STARTED = "Last_Story_Started";
    static constexpr const char* LOST_CURRENCY = "Lost_Currency";
    /// The once-per-install analytics event of the first reward unit earned.
    static constexpr const char* EARNED_CURRENCY_TOKEN = "Earned Currency Token";
    static constexpr const char* DEFAULT_REWARD_CURRENCY = "reward";
    static constexpr const char* DEFAULT_STAR_CURRENCY = "star";

    /// The live manager.
    static inline engine::Ref<CurrencyManager> Instance;
    /// Raised with (currency key, new balance) on every change and once per currency at load.
    static inline engine::Event<std::string, int> OnCurrencyUpdated{true};

    /// The currency catalogue.
    std::shared_ptr<CurrencyManagerData> data;
    /// The currency a full star bar makes, which opens boxes and pays for stories.
    CurrencyItem rewardCurrency;
    /// The stars: paid by pickups and rewards, shown by the star bar.
    CurrencyItem starCurrency;
    /// Balance per catalogue key; exactly the catalogue's keys once loaded. Not clamped at 0.
    std::map<std::string, int> currentCurrencies;
    /// Reward units ever earned from the star bar (saved).
    int rewardCurrencyCollected = 0;
    /// Key of the story that started last and has not finished; empty when none.
    std::string lastStartedStory;
    /// The last value given to SetLostCurrencyString.
    std::string lostCurrencyString;
    /// The star count the star bar showed when its last animation ended.
    int collectedStarsDisplayed = 0;

    /// The currency catalogue.
    const std::shared_ptr<CurrencyManagerData>& Data() const { return data; }

    /// Adds `amount` (may be negative), saves, announces; with `countCollected`, a positive change
    /// of the reward currency also counts toward the reward counter. The balance stops at the
    /// limits of a 32-bit int rather than wrapping (logged).
    void ChangeCurrency(const std::string& currencyKey, int amount, bool countCollected);
    /// Sets the balance, saves, announces.
    void SetCurrency(const std::string& currencyKey, int amount);
    /// The balance; 0 for a key the catalogue lacks.
    int GetCurrencyAmount(const std::string& currencyKey) const;
    /// Pays stars and, when the star bar exists, flies one from `scenePos` (a world position).
    void AddCoins(int amount, engine::Vec3 scenePos);
    /// The star balance.
    float GetStarsCollected() const;
    /// Stars that fill the bar for the next reward, by the current reward counter.
    int GetNeededStarsForNextReward() const { return NeededStarsForReward(rewardCurrencyCollected); }
    /// Stars needed at reward counter `n`: 3 below 4, then floor(−400 / sqrt(n + 21) + 80 + 3)
    /// in single precision; it approaches 83 and never reaches it.
    static int NeededStarsForReward(int n);
    /// The reward counter.
    int GetRewardCurrencyCollected() const { return rewardCurrencyCollected; }
    /// Sets the reward counter and saves it.
    void SetRewardCurrencyCollected(int value);
    /// Sends the once-per-install "Earned Currency Token", adds to the counter and saves it.
    void AddRewardCurrencyCollected(int amount);
    /// Reads the counter from "Reward_Currency_Collected" (0 when absent or unreadable) / writes it.
    void LoadRewardCurrencyCollected();
    void SaveRewardCurrencyCollected();
    /// Saves the list of currency keys (each followed by ";") spent on an action in progress.
    void SetLostCurrencyString(const std::string& value);
    /// The saved "Lost_Currency" text; empty when absent.
    std::string GetLostCurrencyString() const;
    /// The star count the bar showed last (the bar resumes from it after a minigame).
    void SetCollectedStarsDisplayed(int value) { collectedStarsDisplayed = value; }
    int GetCollectedStarsDisplayed() const { return collectedStarsDisplayed; }

    /// Reads every catalogue currency (creating missing ones with 0) and announces each, in
    /// catalogue order; then reads the reward counter.
    void LoadCurrencies();
    /// The refund run when the house's story manager has loaded (the house calls it then): the
    /// price of a story that started and never finished, and every unit listed in "Lost_Currency",
    /// one unit at a time, never counted toward the reward counter; then both records are cleared.
    /// When "Lost_Currency" lists units, they are what the opening spent, and the story's price
    /// is not paid back on top of them.
    void CheckToReturnCurrency();
    /// QA: every catalogue balance back to 0, reloaded and announced.
    void ResetCurrencies();
    /// QA: one more of every catalogue currency.
    void DebugGiveAllCurrency();

    /// Becomes the instance (or destroys its object), loads the balances, follows story starts,
    /// finishes and loads.
    void Awake() override;
    /// Stops following the stories.
    void OnDestroy() override;

private:
    bool IsKnown(const std::string& currencyKey, const char* operation) const;
    void OnStoryStarted(const std::string& key);
    void OnStoryFinished(const std::string& key);
    void RefundStoryPrice(const std::string& storyKey);
    int ReadSavedInt(const std::string& key, int defaultValue) const;

    int startedToken_ = 0;
    int finishedToken_ = 0;
    int loadToken_ = 0;
};
