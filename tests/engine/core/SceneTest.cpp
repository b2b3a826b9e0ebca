/*
 * Follows scene loads from request to activation, and looks up registered resources by path. The
 * fixture registers two scenes whose objects write to a shared event list, as do the scene
 * listeners, so one list shows the order of destroying, unloading, waking and loading.
 * LoadSceneAsync only begins a load; the switch happens in later calls to engine.Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// Shared by the markers and the scene listeners; emptied before each test, and again within a test
// to drop the events of the first load.
std::vector<std::string> events;

class Marker : public Behaviour {
public:
    void Awake() override { events.push_back("awake " + gameObject()->name()); }
    void OnDestroy() override { events.push_back("destroy " + gameObject()->name()); }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        events.clear();
        // The list is static and outlives a test, so the scenes are registered afresh. The first
        // one registered is the one LoadFirstScene(0) opens.
        SceneList::Clear();
        SceneList::Register("Plumora_Intro", [] { GameObject::Create("intro object")->AddComponent<Marker>(); });
        SceneList::Register("_StartScene", [] {
            GameObject::Create("start object")->AddComponent<Marker>();
            // Every object of a scene exists before the first Awake.
            GameObject::Create("second object")->AddComponent<Marker>();
        });
        SceneManager::sceneLoaded.Add([](Scene* s, LoadSceneMode) { events.push_back("loaded " + s->name()); });
        SceneManager::sceneUnloaded.Add([](Scene* s) { events.push_back("unloaded " + s->name()); });
    }
    // The listeners added in SetUp sit on static events; left in place, they would log the same
    // event twice in the next test.
    void TearDown() override { EventRegistry::ClearAll(); }
    Engine engine;
};

}  // namespace

TEST_F(SceneTest, HeldActivationStopsAtNinetyPercentUntilAllowed) {
    engine.LoadFirstScene(0);
    auto op = SceneManager::LoadSceneAsync("_StartScene");
    ASSERT_TRUE(op);
    // Must be held before the first step, or the load could activate before the test looks at it.
    op->allowSceneActivation = false;
    bool completed = false;
    op->completed.Add([&](AsyncOperation&) { completed = true; });
    for (int i = 0; i < 30; ++i) engine.Step(1 / 60.f);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Plumora_Intro");
    events.clear();
    op->allowSceneActivation = true;
    // The load was already waiting at 0.9, so a single step activates the scene and fires the
    // completed event.
    engine.Step(1 / 60.f);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "_StartScene");
    // The old scene is gone completely before the first Awake of the new one, and the loaded event
    // comes after both Awakes.
    EXPECT_EQ(events, (std::vector<std::string>{"destroy intro object", "unloaded Plumora_Intro", "awake start object",
                                                "awake second object", "loaded _StartScene"}));
}

TEST_F(SceneTest, UnknownSceneFailsAtOnceWithoutChangingState) {
    testsupport::LogCapture log;
    engine.LoadFirstScene(0);
    EXPECT_EQ(SceneManager::LoadSceneAsync("NoSuchScene"), nullptr);
    EXPECT_TRUE(log.HasContaining("NoSuchScene")) << log.Dump();
    engine.Step(1 / 60.f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Plumora_Intro");
    // The failed request leaves nothing behind that blocks a later valid one.
    ASSERT_TRUE(SceneManager::LoadSceneAsync("_StartScene"));
    engine.Step(1 / 60.f);
    engine.Step(1 / 60.f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "_StartScene");
}

TEST_F(SceneTest, KeptObjectsSurviveSingleLoads) {
    engine.LoadFirstScene(0);
    GameObject* kept = GameObject::Create("kept");
    // The child is not marked itself; it survives because its parent does.
    GameObject::Create("kept child", kept->transform());
    KeepAcrossScenes(kept);
    // A Ref turns false once its object is destroyed, so it can be tested after the load where a
    // raw pointer could not.
    Ref<GameObject> keptRef(kept), introRef(GameObject::Find("intro object"));
    SceneManager::LoadSceneAsync("_StartScene");
    engine.Step(1 / 60.f);
    engine.Step(1 / 60.f);
    EXPECT_TRUE(keptRef);
    EXPECT_EQ(kept->transform()->childCount(), 1);
    EXPECT_FALSE(introRef);
    EXPECT_EQ(kept->scene()->name(), "DontDestroyOnLoad");
}

TEST(Resources, TemplatesAndTextByPath) {
    Engine engine;
    auto lamp = std::make_shared<Template>();
    lamp->name = "Lamp";
    lamp->build = [](Transform* parent) {
        GameObject* root = GameObject::Create("Lamp", parent);
        GameObject::Create("Bulb", root->transform());
        return root;
    };
    Resources::Register("Unlockable Items/Lamp", lamp);
    GameObject* copy = Instantiate("Unlockable Items/Lamp");
    ASSERT_NE(copy, nullptr);
    // The copy's name gets the suffix, while the children keep their names and can still be found.
    EXPECT_EQ(copy->name(), "Lamp(Clone)");
    EXPECT_NE(copy->transform()->Find("Bulb"), nullptr);
    EXPECT_EQ(Resources::Load<Template>("Unlockable Items/Missing"), nullptr);

    auto text = std::make_shared<TextAsset>();
    text->text = "{}";
    Resources::Register("Data/config", text);
    std::shared_ptr<TextAsset> loaded;
    auto request = Resources::LoadAsync<TextAsset>("Data/config", [&](std::shared_ptr<TextAsset> t) { loaded = t; });
    // Even a registered asset arrives only with a step, and the callback has run by then.
    EXPECT_FALSE(request->isDone());
    engine.Step(0.1f);
    EXPECT_TRUE(request->isDone());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->text, "{}");
}
