/*
 * Checks which analytics events an animal unlock leaves behind. The fixture prepares saved data
 * and analytics, the test unlocks one animal of a two-animal catalogue, and a helper turns the
 * stacked request URLs back into action/label/value strings for a single comparison.
 */
#include <string>
#include <vector>

#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/core/GameObject.h"
#include "kit/analytics/AnalyticsWrapper.h"
#include "kit/analytics/GoogleAnalytics.h"
#include "tests/support/KitTest.h"

using Plumora::GoogleAnalytics;

namespace {

class AnimalUnlockAnalyticsTest : public testsupport::KitTest {
protected:
    AnimalUnlockAnalyticsTest() {
        SavedData::Init();
        random->Push(0.1);
        GoogleAnalytics::Init();
    }
    ~AnimalUnlockAnalyticsTest() override {
        // The instance is static and outlives the fixture, so it is dropped here to keep this
        // manager out of the next test.
        AnimalManager::Instance.reset();
    }
    static std::vector<std::string> PetEvents() {
        std::vector<std::string> events;
        // With no stack the result is an empty list, not a null dereference.
        if (!GoogleAnalytics::url_stack) return events;
        for (const auto& item : *GoogleAnalytics::url_stack)
            if (QueryValue(item.url, "ec") == "Pets")
                events.push_back(QueryValue(item.url, "ea") + "/" + QueryValue(item.url, "el") + "/" +
                                 QueryValue(item.url, "ev"));
        return events;
    }
};

TEST_F(AnimalUnlockAnalyticsTest, EveryUnlockReportsTheOwnedCountAndTheKey) {
    auto catalogue = AnimalManagerData::Create({{"cat", AnimalData{}}, {"fox", AnimalData{}}});
    AnimalManager* manager = engine::GameObject::Create("AnimalManager")->AddComponent<AnimalManager>();
    engine::GameObject::Create("Analytics")->AddComponent<AnalyticsWrapper>();
    StepFrames(1);
    SavedData::total_play_time = 190;

    manager->UnlockAnimal("fox", AnimalManager::AnimalStage::Egg);

    // The test unlocks fox alone, yet cat's pair comes first and takes number 1, which makes fox
    // number 2. Within a pair the count comes before the key. Both trailing fields read 3, in line
    // with 190 / 60 cut to a whole number.
    EXPECT_EQ(PetEvents(), (std::vector<std::string>{"Pet Number 1 Purchased/3/3", "Pet Key cat Purchased/3/3",
                                                     "Pet Number 2 Purchased/3/3", "Pet Key fox Purchased/3/3"}));
}

}  // namespace
