/*
 * Tests the manager that places objects in the house when one story has finished and takes them
 * away after another. Records come from a catalogue, their templates from Resources, and the
 * finished stories from StoryTimeManager. The manager looks at the finished stories once when it
 * is set up and afterwards reacts to OnStoryTimeFinished. The catalogue must therefore exist
 * before the manager wakes, and a story must be listed as finished before its event fires.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "items/unlockable/UnlockableItemManager.h"
#include "items/unlockable/UnlockableItemManagerData.h"
#include "items/unlockable/UnlockableItemReference.h"
#include "story/StoryTimeManager.h"
#include "story/StoryTimeRunner.h"
#include "house/HouseStoryTimeWorld.h"
#include <algorithm>
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class UnlockableItemsTest : public testsupport::EngineTest {
protected:
    UnlockableItemsTest() {
        auto lamp = std::make_shared<Template>();
        lamp->name = "Lamp";
        // The builder counts its calls, so a test can tell a newly built object from one that was
        // handed back.
        lamp->build = [this](Transform* parent) {
            ++built;
            return GameObject::Create("Lamp", parent);
        };
        Resources::Register<Template>("Unlockable Items/Lamp", lamp);
        stories = GameObject::Create("StoryTimeManager")->AddComponent<StoryTimeManager>();
        stories->Initialize();
    }
    ~UnlockableItemsTest() override {
        UnlockableItemManager::Instance.reset();
        StoryTimeManager::Instance.reset();
        // The registered builder captures this fixture, so it is dropped while the fixture still
        // exists. The two instances above are static and would otherwise carry over into the next
        // test.
        Resources::Clear();
    }

    static UnlockableItemScriptableObject Record(const std::string& active, const std::string& inactive = "",
                                                 const std::string& root = "") {
        UnlockableItemScriptableObject item;
        item.pos = {1, 2, 3};
        item.rot = {0, 0, 90};
        item.activeAfterStorytime.name = active;
        item.inactiveAfterStorytime.name = inactive;
        item.root = root;
        item.templateName = "Lamp";
        return item;
    }
    UnlockableItemManager* MakeManager(std::vector<UnlockableItemManagerData::Entry> entries) {
        catalogue = UnlockableItemManagerData::Create(std::move(entries));
        GameObject* object = GameObject::Create("UnlockableItemManager");
        // The object is kept inactive while the component is added, so that set-up runs only at
        // SetActive(true). Otherwise objects would be spawned before objectParent is known.
        object->SetActive(false);
        auto* manager = object->AddComponent<UnlockableItemManager>();
        manager->objectParent = GameObject::Create("Props")->transform();
        object->SetActive(true);
        return manager;
    }
    void Finish(const std::string& key) {
        // Same order as the manager relies on: a listener that looks through the finished list
        // must already find this key in it.
        stories->FinishedStoryTimes.push_back(key);
        StoryTimeManager::OnStoryTimeFinished.Invoke(key);
    }
    static bool Present(UnlockableItemManager* manager, const std::string& name) {
        // Looked up with find, because indexing would insert an empty entry. The reference is
        // tested as well, since an entry may outlive its object.
        auto found = manager->spawnedObjects.find(name);
        return found != manager->spawnedObjects.end() && found->second;
    }

    StoryTimeManager* stories = nullptr;
    std::shared_ptr<UnlockableItemManagerData> catalogue;
    int built = 0;
};

}  // namespace

TEST_F(UnlockableItemsTest, VisibilityAtSetUpFollowsTheFinishedStoriesInEveryOrder) {
    struct Case {
        const char* active;
        const char* inactive;
        std::vector<std::string> finished;
        bool present;
    };
    // "START" stands for no story at all: the object is there from the beginning. In the last two
    // cases the order of finishing makes no difference, because a finished inactive story
    // outweighs the active one.
    const Case cases[] = {
        {"START", "", {}, true},
        {"START", "B", {"B"}, false},
        {"A", "", {}, false},
        {"A", "B", {"A"}, true},
        {"A", "B", {"A", "B"}, false},
        {"A", "B", {"B", "A"}, false},  // once taken away it never comes back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.active) + "/" + c.inactive + " after " + std::to_string(c.finished.size()));
        stories->FinishedStoryTimes = c.finished;
        UnlockableItemManager* manager = MakeManager({{"Lamp1", Record(c.active, c.inactive)}});
        EXPECT_EQ(Present(manager, "Lamp1"), c.present);
        DestroyImmediate(manager->gameObject());
        // The fixture still holds this round's catalogue when the next is created, and a second
        // one is refused, so it has to be unregistered here.
        UnlockableItemManagerData::ResetForTests();
    }
}

TEST_F(UnlockableItemsTest, StoriesFinishingAddAndRemoveObjectsAndATakenObjectNeverReturns) {
    // "Same" is added and removed by one story. "Late" has its removal story, B, finish before D,
    // the story that would add it.
    UnlockableItemManager* manager = MakeManager({{"Lamp1", Record("A", "B")},
                                                  {"Same", Record("C", "C")},
                                                  {"Late", Record("D", "B")}});
    EXPECT_TRUE(manager->spawnedObjects.empty());
    Finish("A");
    ASSERT_TRUE(Present(manager, "Lamp1"));
    // Taken now because the entry is gone after the despawn.
    GameObject* lamp = manager->spawnedObjects["Lamp1"].get();
    EXPECT_EQ(lamp->transform()->parent(), manager->objectParent.get());
    EXPECT_EQ(lamp->transform()->position(), (Vec3{1, 2, 3}));

    Finish("B");
    EXPECT_FALSE(Present(manager, "Lamp1"));
    EXPECT_TRUE(log.Has("Item Lamp1 despawned!")) << log.Dump();
    // The object is only marked at this point and no frame has been stepped, so it can still be
    // read through the plain pointer.
    EXPECT_TRUE(lamp->IsMarkedForDestroy());

    Finish("C");
    EXPECT_FALSE(Present(manager, "Same")) << "removed, not added, by its own story";
    // B is already in the finished list, and the manager checks that list before it adds anything.
    Finish("D");
    EXPECT_FALSE(Present(manager, "Late")) << "its taking-away story was played first";
    EXPECT_TRUE(log.Has("Item Same doesn't exist in list can't despawn!")) << log.Dump();
}

TEST_F(UnlockableItemsTest, SpawningTwiceGivesTheSameObjectAndStoryObjectsAreHandedToTheStory) {
    UnlockableItemManager* manager = MakeManager({{"Lamp1", Record("START")}});
    ASSERT_EQ(built, 1);
    GameObject* first = manager->spawnedObjects["Lamp1"].get();
    // The key decides, not the record: "Lamp1" is already spawned, so that object comes back and
    // built stays at 1.
    EXPECT_EQ(manager->SpawnItem("Lamp1", Record("START"), false), first);
    EXPECT_EQ(built, 1);

    // With true the object belongs to the running story. It goes to the runner's list and not to
    // spawnedObjects, so the manager does not find it later.
    GameObject* prop = manager->SpawnItem("Prop", Record("X"), true);
    ASSERT_NE(stories->Runner(), nullptr);
    const auto& created = stories->Runner()->createdObjects();
    EXPECT_TRUE(std::any_of(created.begin(), created.end(), [&](const Ref<GameObject>& o) { return o.get() == prop; }))
        << "the story runner destroys it when the story ends";
    EXPECT_FALSE(Present(manager, "Prop"));

    // The story units reach the manager through the story world.
    HouseStoryTimeWorld::Parts().Install();
    // Story code sees only this interface. It passes a key, and the record is taken from the
    // catalogue, so an unknown key gives null.
    IStoryUnlockableItems* items = engine::Service<IStoryUnlockableItems>::Get();
    ASSERT_TRUE(items);
    GameObject* fromUnit = items->SpawnUnlockableItem("Lamp1");
    EXPECT_EQ(fromUnit, first) << "already in the house: that object";
    EXPECT_EQ(items->SpawnUnlockableItem("Nope"), nullptr);

    // The name is looked up from the object, and a story object has none here, which leaves the
    // gap in the logged text.
    manager->DespawnItem(prop);
    EXPECT_TRUE(log.Has("Item  doesn't exist in list can't despawn!")) << log.Dump();
    manager->DespawnItem(first);
    EXPECT_TRUE(manager->spawnedObjects.empty());
}

TEST_F(UnlockableItemsTest, ObjectsGoUnderTheirScenePathAndMissingPiecesAreLoggedNotFatal) {
    GameObject* room = GameObject::Create("Kitchen");
    // The path is built from the inside out: Wall under Kitchen, then Shelf under Wall.
    GameObject* shelf = GameObject::Create("Shelf", GameObject::Create("Wall", room->transform())->transform());
    auto noTemplate = Record("START");
    noTemplate.templateName = "Nothing";
    UnlockableItemManager* manager = MakeManager({{"OnShelf", Record("START", "", "Kitchen/Wall/Shelf")},
                                                  {"Lost", Record("START", "", "Attic/Beam")},
                                                  {"Ghost", noTemplate}});
    EXPECT_EQ(manager->spawnedObjects["OnShelf"]->transform()->parent(), shelf->transform());
    // Nothing called "Attic" exists, so the object is still made but goes under the default
    // parent.
    EXPECT_EQ(manager->spawnedObjects["Lost"]->transform()->parent(), manager->objectParent.get());
    // Without a template there is nothing to build, so this entry is only logged and the other two
    // are unaffected.
    EXPECT_FALSE(Present(manager, "Ghost"));
    EXPECT_TRUE(log.HasContaining("there is no template \"Unlockable Items/Nothing\"")) << log.Dump();

    // A reference holds just the key and finds its record through the current catalogue, so it is
    // null for a key that is not there.
    UnlockableItemReference reference{"OnShelf"};
    ASSERT_NE(reference.Item(), nullptr);
    EXPECT_EQ(reference.Item()->root, "Kitchen/Wall/Shelf");
    EXPECT_EQ(UnlockableItemReference{"Nope"}.Item(), nullptr);
}

TEST_F(UnlockableItemsTest, TheCatalogueReadsItsFileAndASecondOneIsRefused) {
    auto data = UnlockableItemManagerData::FromJson(R"({"entries": [
        {"Key": "Lamp1", "Value": {"pos": [1, 2, 3], "rot": [0, 0, 45], "activeAfterStorytime": "A",
                                   "inactiveAfterStorytime": "B", "root": "Kitchen", "templateName": "Lamp"}},
        {"Key": "Broken", "Value": {"pos": [1, 2], "activeAfterStorytime": "A", "templateName": "Lamp"}}]})",
                                                    "unlockable_items");
    ASSERT_NE(data, nullptr);
    const auto* lamp = data->GetUnlockableItem("Lamp1");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->rot, (Vec3{0, 0, 45}));
    EXPECT_EQ(lamp->inactiveAfterStorytime.name, "B");
    // The one error is from "Broken", whose position has two numbers instead of three. It does not
    // stop the file from loading.
    EXPECT_EQ(data->loadErrors().size(), 1u);
    // The catalogue above is still alive, so a second one gives null even when it is empty.
    EXPECT_EQ(UnlockableItemManagerData::Create({}), nullptr);
    EXPECT_TRUE(log.Has("Can't have multiple unlockable item managers!"));
}
