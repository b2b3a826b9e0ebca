#include <gtest/gtest.h>

#include "tests/story/StoryRunFixture.h"
#include "engine/core/Resources.h"

using namespace storytest;
using engine::GameObject;
using engine::Vec3;

namespace {

class StoryRunCleanUpTest : public StoryRunFixture {};

}  // namespace

TEST_F(StoryRunCleanUpTest, TheEndOfAStoryStopsItsMovesAndRemovesWhatItMade) {
    Graph("Long", R"({"units": [{"id": "start", "type": "Start"}]})");
    Story("1_Long", "Long");
    StoryTimeManager* house = StartHouse();
    CurrencyManager::Instance->SetCurrency("reward", 1);
    ASSERT_TRUE(house->OpenStory("1_Long"));
    StepFrames(2);
    ASSERT_TRUE(Playing());
    StoryTimeServices* services = StoryTimeServices::Instance();
    ASSERT_EQ(services, static_cast<StoryTimeServices*>(house->Runner()));

    GameObject* walker = GameObject::Create("Walker");
    bool walked = false;
    services->ChangePosition(walker->transform(), {}, {5, 0, 0}, engine::AnimationCurve::Linear(0, 0, 1, 1), 2,
                             [&] { walked = true; }, {});
    engine::Template balloon{"Balloon", [](engine::Transform* parent) { return GameObject::Create("Balloon", parent); }};
    engine::Ref<GameObject> spawned = services->SpawnObject(&balloon, {1, 2, 0}, {0, 0, 0}, {1, 1, 1});
    ASSERT_TRUE(spawned);
    StepSeconds(0.5);
    house->Runner()->SkipStoryTime();  // the graph has no skip branch: the story ends here
    StepSeconds(2);
    EXPECT_FALSE(walked);
    EXPECT_LT(walker->transform()->position().x, 5);
    EXPECT_FALSE(spawned);
    EXPECT_TRUE(services->createdObjects().empty());
}
