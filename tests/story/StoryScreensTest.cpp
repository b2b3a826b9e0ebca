#include <gtest/gtest.h>

#include "tests/story/StoryRunFixture.h"
#include "creatures/Animal.h"
#include "engine/flowgraph/FlowGraph.h"
#include "engine/flowgraph/FlowGraphAsset.h"
#include "engine/flowgraph/FlowMachine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/window/CanvasReferences.h"
#include "house/HouseController.h"
#include "story/SavedInfoManager.h"
#include "story/StoryTimeInstructionShower.h"
#include "story/StoryTimePopUp.h"
#include "story/StoryTimeUI.h"
#include "story/StoryTimeUIBuilder.h"
#include "house/HouseStoryRunWorld.h"
#include "story/StoryVariableBinder.h"
#include "story/TVShow.h"

using namespace storytest;
using engine::GameObject;

namespace {

const char* kLongStory = R"({
  "units": [{"id": "start", "type": "Start"}, {"id": "wait", "type": "DelayStoryTimeAction", "values": {"Time": 60}},
            {"id": "end", "type": "EndStoryTimeUnit"}],
  "control": [{"from": "start", "output": "trigger", "to": "wait", "input": "In"},
              {"from": "wait", "output": "OnComplete", "to": "end", "input": "In"}]})";

class StoryScreensTest : public StoryRunFixture {
protected:
    StoryScreensTest() {
        GameObject* canvas = GameObject::Create("Main Canvas");
        engine::RectTransform::Ensure(canvas)->SetSizeDelta({2048, 1536});
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<CanvasReferences>();
    }
    /// The house's story pieces, and a long story playing.
    StoryTimeUI* PlayWithPauseButton() {
        if (!engine::Resources::Load<engine::TextAsset>("Story Flows/Long")) Graph("Long", kLongStory);
        Story("1_Long", "Long");
        StoryTimeManager* stories = StartHouse();
        GameObject::Create("HouseStoryRunWorld")->AddComponent<HouseStoryRunWorld>();
        BuildStoryTimeUI(nullptr);
        StepFrames(1);
        auto* ui = engine::FindObjectOfType<StoryTimeUI>(true);
        EXPECT_FALSE(ui->pauseButton->activeSelf());
        CurrencyManager::Instance->SetCurrency("reward", 1);
        EXPECT_TRUE(stories->OpenStory("1_Long"));
        StepFrames(2);
        EXPECT_TRUE(Playing());
        return ui;
    }
};

class TestCreature : public Animal {
public:
    std::string GetAnimalKey() override { return animalKey; }
    void GetInterrupted(bool, Callback callback) override {
        if (callback) callback();
    }
};

}  // namespace

TEST_F(StoryScreensTest, PausingSlowsTheStoryOnceTheWindowHasOpenedAndResumeBringsItBack) {
    StoryTimeUI* ui = PlayWithPauseButton();
    ASSERT_TRUE(ui->pauseButton->activeSelf());
    StoryTimePopUp* window = ui->storyTimePopUp.get();

    ui->OnPauseButtonClick();
    EXPECT_FALSE(ui->pauseButton->activeSelf());
    StepSeconds(window->tweenSpeed / 2);
    EXPECT_EQ(engine::Time::timeScale(), 1);  // still opening
    StepSeconds(window->tweenSpeed);
    EXPECT_TRUE(window->isOpen());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);

    window->ClickResumeButton();
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(ui->pauseButton->activeSelf());
    StepSeconds(1);
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_TRUE(Playing());
}

TEST_F(StoryScreensTest, SkippingEndsTheStoryWithTheHouseRestoredAndWithoutARunnerOnlyCloses) {
    StoryTimeUI* ui = PlayWithPauseButton();
    StoryTimePopUp* window = ui->storyTimePopUp.get();
    ui->OnPauseButtonClick();
    StepSeconds(1);
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    window->ClickSkipButton();
    EXPECT_TRUE(log.HasContaining("SKIP!!"));
    EXPECT_FALSE(Playing());
    EXPECT_TRUE(manager_->IsStoryTimeFinished("1_Long"));
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(touches->touchesEnabled());
    StepSeconds(1);
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_FALSE(ui->pauseButton->activeSelf());

    // No story known: the window closes and the skip is only logged.
    log.Clear();
    window->Open();
    StepSeconds(1);
    window->flowMachine.reset();
    window->ClickSkipButton();
    EXPECT_TRUE(log.HasContaining("SKIP!!"));
    StepSeconds(1);
    EXPECT_FALSE(window->gameObject()->activeSelf());
}

TEST_F(StoryScreensTest, AStoryThatBreaksWhilePausedTakesThePauseButtonAndWindowWithIt) {
    Graph("Long", kBreakingStory);  // breaks after two seconds
    StoryTimeUI* ui = PlayWithPauseButton();
    ui->OnPauseButtonClick();
    ASSERT_TRUE(StepUntil([&] { return !Playing(); }, 3000));
    EXPECT_FALSE(manager_->IsStoryTimeFinished("1_Long"));
    StepSeconds(1);
    EXPECT_FALSE(ui->pauseButton->activeSelf());
    EXPECT_FALSE(ui->storyTimePopUp->gameObject()->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(StoryScreensTest, TheInstructionPanelSlidesInHoldsAndSlidesOutOverItsTime) {
    StoryTimeInstructionShower* panel = StoryTimeInstructionShower::CreateDefault();
    ASSERT_TRUE(panel);
    engine::Ref<GameObject> object = panel->gameObject();
    const float distance = 0.9f * panel->instructions->rect().height;
    auto picture = engine::Sprite::Create("story/instruction_card", nullptr, {0, 0, 10, 10});
    bool done = false;
    panel->Init(5, picture, [&] { done = true; });
    EXPECT_EQ(panel->image->sprite(), picture);
    StepSeconds(1.05);  // slid in
    EXPECT_NEAR(panel->bg->color().a, 0.5f, 0.02f);
    EXPECT_NEAR(panel->instructions->anchoredPosition().y, distance, distance * 0.03f);
    StepSeconds(2.9);  // holding
    EXPECT_NEAR(panel->instructions->anchoredPosition().y, distance, distance * 0.03f);
    EXPECT_FALSE(done);
    StepSeconds(0.6);  // half way out
    EXPECT_LT(panel->instructions->anchoredPosition().y, distance * 0.8f);
    EXPECT_FALSE(done);
    StepSeconds(0.6);
    EXPECT_TRUE(done);
    StepFrames(1);
    EXPECT_FALSE(object);

    // The end of a story takes a panel away without its callback.
    Graph("Long", kLongStory);
    Story("1_Long", "Long");
    StoryTimeManager* stories = StartHouse();
    CurrencyManager::Instance->SetCurrency("reward", 1);
    ASSERT_TRUE(stories->OpenStory("1_Long"));
    StepFrames(2);
    bool called = false;
    stories->Runner()->ShowInstructions(8, picture, [&] { called = true; });
    StepSeconds(1);
    auto* shown = engine::FindObjectOfType<StoryTimeInstructionShower>();
    ASSERT_TRUE(shown);
    engine::Ref<GameObject> shownObject = shown->gameObject();

    // A second panel while the first shows: each finishes and calls back its own unit, once.
    int firstCalls = 0, secondCalls = 0;
    stories->Runner()->ShowInstructions(2, picture, [&] { ++firstCalls; });
    StepSeconds(0.5);
    stories->Runner()->ShowInstructions(2, picture, [&] { ++secondCalls; });
    StepSeconds(3);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 1);

    // A third is still showing when the story ends: it goes without its callback, as the first.
    int thirdCalls = 0;
    stories->Runner()->ShowInstructions(5, picture, [&] { ++thirdCalls; });
    StepSeconds(0.5);
    stories->Runner()->SkipStoryTime();
    StepSeconds(6);
    EXPECT_FALSE(called);
    EXPECT_EQ(thirdCalls, 0);
    EXPECT_FALSE(shownObject);
    EXPECT_EQ(engine::FindObjectOfType<StoryTimeInstructionShower>(), nullptr);
}

TEST_F(StoryScreensTest, TheTVStartsOneSlideShowAndStartsAgainFromTheFirstFrame) {
    GameObject* object = GameObject::Create("TV");
    auto* tv = object->AddComponent<TVShow>();
    tv->rend = GameObject::Create("Picture", object->transform())->AddComponent<engine::SpriteRenderer>();
    tv->fadeRend = GameObject::Create("Fade", object->transform())->AddComponent<engine::SpriteRenderer>();
    auto a = engine::Sprite::Create("a", nullptr, {0, 0, 1, 1});
    auto b = engine::Sprite::Create("b", nullptr, {0, 0, 1, 1});
    tv->frames = {a, b};
    tv->framesPerSecond = 1;
    tv->fadeTime = 0.2f;
    StepFrames(1);
    EXPECT_FALSE(tv->rend->gameObject()->activeSelf());

    tv->Show();
    tv->Show();  // one show
    EXPECT_TRUE(tv->isShowing);
    EXPECT_TRUE(tv->rend->gameObject()->activeSelf());
    EXPECT_EQ(tv->rend->sprite(), a);
    StepSeconds(1.1);  // fading in the second frame
    EXPECT_EQ(tv->currentIndex, 1);
    EXPECT_EQ(tv->fadeRend->sprite(), b);
    EXPECT_GT(tv->fadeRend->color().a, 0);
    StepSeconds(0.2);
    EXPECT_EQ(tv->rend->sprite(), b);
    EXPECT_EQ(tv->fadeRend->color().a, 0);
    StepSeconds(1.0);
    EXPECT_EQ(tv->currentIndex, 0);  // back to the first after the last

    tv->Hide();
    EXPECT_FALSE(tv->isShowing);
    EXPECT_FALSE(tv->rend->gameObject()->activeSelf());
    EXPECT_FALSE(tv->fadeRend->gameObject()->activeSelf());
    StepSeconds(0.5);
    tv->Show();
    EXPECT_EQ(tv->currentIndex, 0);
    EXPECT_EQ(tv->rend->sprite(), a);

    // One frame: it keeps cross-fading the same picture.
    tv->Hide();
    tv->frames = {a};
    tv->Show();
    StepSeconds(1.1);
    EXPECT_EQ(tv->currentIndex, 0);
    EXPECT_EQ(tv->fadeRend->sprite(), a);
    EXPECT_GT(tv->fadeRend->color().a, 0);

    // A second TV removes itself.
    GameObject* second = GameObject::Create("TV2");
    second->AddComponent<TVShow>();
    StepFrames(1);
    EXPECT_EQ(TVShow::Instance.get(), tv);
}

TEST_F(StoryScreensTest, TheTextTableAnswersEmptyForAnUnsetKeyAndKeepsOneInstance) {
    auto* table = GameObject::Create("SavedInfo")->AddComponent<SavedInfoManager>();
    EXPECT_EQ(table->GetInfo("1_Long"), "");
    table->SetInfo("1_Long", "3|1");
    table->SetInfo("1_Long", "4|0");
    EXPECT_EQ(SavedInfoManager::Instance->GetInfo("1_Long"), "4|0");
    GameObject* second = GameObject::Create("SavedInfo2");
    second->AddComponent<SavedInfoManager>();
    StepFrames(1);
    EXPECT_EQ(SavedInfoManager::Instance.get(), table);
    EXPECT_EQ(second->GetComponent<SavedInfoManager>(), nullptr);  // the component went, its object stays
}

TEST_F(StoryScreensTest, GraphVariablesBindByTheirNames) {
    auto prefab = std::make_shared<engine::Template>();
    engine::Resources::Register("StoryTime/Prefabs/ball prefab", prefab);
    auto sprite = engine::Sprite::Create("star", nullptr, {0, 0, 1, 1});
    engine::Resources::Register("StoryTime/Sprites/star sprite", sprite);
    GameObject* holder = GameObject::Create("StoryTimeObjects");
    GameObject* swing = GameObject::Create("ST_swing", holder->transform());
    GameObject* door = GameObject::Create("ST_door gameobject", holder->transform());
    GameObject* shelf = GameObject::Create("ST_shelf", holder->transform());
    GameObject* book = GameObject::Create("book", shelf->transform());

    auto* house = GameObject::Create("House")->AddComponent<HouseController>();
    AnimalManager::Instance->FakeUnlockAnimal("cat", AnimalManager::AnimalStage::Kid);
    AnimalManager::Instance->FakeUnlockAnimal("dog", AnimalManager::AnimalStage::Kid);
    for (const char* key : {"cat", "dog"}) {
        auto* creature = GameObject::Create(key)->AddComponent<TestCreature>();
        creature->animalKey = key;
        house->ChangeAnimalObject(key, creature->gameObject(), false);
    }
    auto graphOf = [this](const std::string& variables) {
        auto asset = engine::FlowGraphAsset::FromText("Story Flows/Bind", R"({"variables": )" + variables +
                                                                                  R"(, "units": []})");
        EXPECT_TRUE(asset) << log.Dump();
        return asset ? engine::FlowGraph::Instantiate(asset->graph, nullptr) : nullptr;
    };
    auto graph = graphOf(R"([{"name": "Ball Prefab", "type": "GameObject"}, {"name": "Star Sprite", "type": "sprite"},
        {"name": "Swing", "type": "Transform"}, {"name": "Door GameObject", "type": "GameObject"},
        {"name": "Shelf/Book", "type": "Transform"}, {"name": "Animal any 3", "type": "Animal"},
        {"name": "ANIMAL Any 3", "type": "Animal"}])");
    ASSERT_TRUE(graph);
    ASSERT_TRUE(StoryVariableBinder::SetVariables(*graph, {}, false, holder->transform())) << log.Dump();
    auto& v = graph->variables();
    EXPECT_EQ(*v[0].value.AsCustom<std::shared_ptr<engine::Template>>(), prefab);
    EXPECT_EQ(*v[1].value.AsCustom<std::shared_ptr<engine::Sprite>>(), sprite);
    EXPECT_EQ(v[2].value.AsObject(), swing->transform());
    EXPECT_EQ(v[3].value.AsObject(), door);
    EXPECT_EQ(v[4].value.AsObject(), book->transform());
    Animal* first = v[5].value.AsObjectOf<Animal>();
    Animal* second = v[6].value.AsObjectOf<Animal>();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);  // two kids for two variables

    struct Case {
        const char* why;
        const char* variables;
        std::vector<std::string> required;
        bool bound;
    };
    const Case cases[] = {
        {"three kids asked of two", R"([{"name": "Animal any 3", "type": "Animal"}, {"name": "Animal Any 3", "type": "Animal"},
            {"name": "Animal ANY 3", "type": "Animal"}])", {}, false},
        {"a required creature at another stage", R"([{"name": "Animal cat 4", "type": "Animal"}])", {"cat"}, false},
        {"a creature not required, at another stage, is replaced", R"([{"name": "Animal fox 3", "type": "Animal"}])", {},
         true},
        {"a required creature at its stage", R"([{"name": "Animal cat 3", "type": "Animal"}])", {"cat"}, true},
        {"no such holder child", R"([{"name": "Slide", "type": "Transform"}])", {}, false},
        {"no stage digit", R"([{"name": "Animal cat", "type": "Animal"}])", {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoryVariableBinder::SetVariables(*graphOf(c.variables), c.required, false, holder->transform()),
                  c.bound)
            << c.why;
}
