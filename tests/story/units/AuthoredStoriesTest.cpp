/*
 * Runs the game's authored stories without the house and checks that they load, play to their end,
 * can be skipped and do not crash when damaged. The fixture loads the story and sound catalogues
 * and installs fake house parts. Instantiate turns a catalogue key into a graph whose variables
 * hold simple creatures, and leaves the start to the test. While time is stepped, the graph
 * reports its end to EndCounter, which must be set as the story services before a graph starts.
 * Other tests read the catalogues and graph texts without running them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "creatures/BabyAnimal.h"
#include "creatures/GrownAnimal.h"
#include "creatures/dialog/DialogController.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundManifest.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/flowgraph/FlowGraph.h"
#include "foundation/common/ResourcesHelper.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundManagerData.h"
#include "platform/codec/Json.h"
#include "story/StoryTimeManagerData.h"
#include "tests/story/units/StoryGraphRunner.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class BareKid : public GrownAnimal {
public:
    std::string GetAnimalKey() override { return animalKey; }
    // Answers inside the call, so a story that waits for a creature to stop what it is doing goes
    // on at once. The callback may be empty.
    void GetInterrupted(bool, Callback callback) override {
        if (callback) callback();
    }
};

class BareBaby : public BabyAnimal {
public:
    std::string GetAnimalKey() override { return animalKey; }
    void GetInterrupted(bool, Callback callback) override {
        if (callback) callback();
    }
    // Eating does nothing and sleeping only raises a count, so neither starts a behaviour that
    // would run beside the story.
    void StartEating(Food*) override {}
    void StartSleeping() override { ++sleeps; }
    int sleeps = 0;
};

/// Counts the story's end as the real manager would see it.
class EndCounter : public storytest::UnitTestServices {
public:
    // Ends are counted, not just flagged, so that a second end shows up. The graph and its owner
    // are left alone here, so the tests remove them.
    void EndStoryTime(const std::vector<Animal*>& animals) override {
        ++ends;
        for (Animal* animal : animals) animal->EndStoryTime();
        CleanUpStoryObjects();
    }
    void AddDrawingToSlot(int drawingIndex, int slotIndex) override { hung.push_back({drawingIndex, slotIndex}); }
    int ends = 0;
    std::vector<std::pair<int, int>> hung;
};

/// Sounds every story may play; any other sound belongs to one story only.
const std::set<std::string> kCommonStorySounds = {"StoryRoomOpens"};

class AuthoredStoriesTest : public testsupport::EngineTest {
protected:
    AuthoredStoriesTest() {
        catalogue = StoryTimeManagerData::Load(StoryTimeManagerData::DEFAULT_PATH);
        // No house: the units reach the house's own parts, as they would in it.
        parts.Install();
        // The game's own sounds, so that sounds take their time as they do in the house.
        engine::SoundManifest::Register();
        sounds = SoundManagerData::Load(SoundManagerData::DEFAULT_PATH);
        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        camera->AddComponent<AudioListener>();
        camera->AddComponent<AudioSource>();
        GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    }
    // The destructor's body runs before the members are destroyed, so the parts are withdrawn
    // while they still exist.
    ~AuthoredStoriesTest() override {
        parts.Uninstall();
    }
    /// The stage digits of the story's creature requirements.
    std::multiset<char> RequiredStages(const StoryTimeScriptableObject& story) {
        // A multiset keeps equal stages apart: two creature requirements whose values start with 4
        // give two entries, enough for two variables of that stage. Other requirement types and
        // empty values add nothing.
        std::multiset<char> stages;
        for (const StoryTimeRequirement& r : story.requirements)
            if (r.type == StoryTimeRequirementType::Animal && !r.value.empty()) stages.insert(r.value[0]);
        return stages;
    }

    /// The story's graph on an owner of its own, its variables bound to bare creatures that talk and
    /// show bubbles for as long as they are asked to.
    struct Played {
        GameObject* owner = nullptr;
        std::shared_ptr<FlowGraph> graph;
        BareBaby* baby = nullptr;
    };
    Played Instantiate(const std::string& key) {
        Played played;
        // An unknown key and a graph that fails to load both end in a null asset. The failure is
        // recorded and the empty result returned, so callers have to check the graph before using
        // it.
        auto story = catalogue->GetStoryTime(key);
        auto asset = story ? ResourcesHelper::GetStoryTimeFlow(story->flowAssetName) : nullptr;
        EXPECT_TRUE(asset) << key;
        if (!asset) return played;
        played.owner = GameObject::Create("StoryGraph");
        played.graph = FlowGraph::Instantiate(asset->graph, played.owner);
        for (FlowVariable& variable : played.graph->variables()) {
            GameObject* creature = GameObject::Create(variable.name);
            Animal* animal = nullptr;
            // The last character of a variable's name is its stage: "Animal any 2" gets a baby,
            // and "Animal Any 4" gets a kid.
            if (variable.name.back() == '2') {
                animal = played.baby = creature->AddComponent<BareBaby>();
            } else {
                animal = creature->AddComponent<BareKid>();
            }
            animal->dialogController = creature->AddComponent<DialogController>();
            // The value is stored as an Object, the form in which AsObject hands it back for a
            // cast to Animal. The creatures are not attached to the owner, so destroying the owner
            // leaves them in place.
            variable.value = FlowValue(static_cast<Object*>(animal));
        }
        return played;
    }
    /// Moves that arrive at once, as the story would see a quick creature.
    void QuickMoves() {
        // Sets the position and reports success within the call, so the story's next step follows
        // without any time passing. The two floats are ignored, so a jump takes no time whatever
        // the graph asks for.
        parts.jump = [](Animal* animal, Vec3 target, float, float, IStoryCreatureMoves::Result done) {
            animal->transform()->SetPosition(target);
            done(true);
        };
        parts.walkTo = [](Animal* animal, Vec3 target, IStoryCreatureMoves::Result done, bool, bool, float) {
            animal->transform()->SetPosition(target);
            done(true);
        };
    }

    std::shared_ptr<StoryTimeManagerData> catalogue;
    std::shared_ptr<SoundManagerData> sounds;
    storytest::FakeHouseParts parts;
};

}  // namespace

TEST_F(AuthoredStoriesTest, TheCatalogueListsEveryRoomsStoryInOrderOfPlay) {
    ASSERT_TRUE(catalogue) << log.Dump();
    EXPECT_TRUE(catalogue->loadErrors().empty()) << log.Dump();
    EXPECT_EQ(catalogue->Keys(),
              (std::vector<std::string>{"START", "1_KitchenBreakfast", "2_LivingRoomSofa", "3_BathroomBubbles",
                                        "4_LivingRoomToys", "5_NurseryDrawing", "END"}));
    // Each story after the first waits for the one before it.
    const std::vector<std::string>& keys = catalogue->Keys();
    // The loop skips START, the first story and END. With seven keys, i runs from 2 to 5, so
    // "2_LivingRoomSofa" must require "1_KitchenBreakfast", and so on. A story may have further
    // requirements as well.
    for (std::size_t i = 2; i + 1 < keys.size(); ++i) {
        auto story = catalogue->GetStoryTime(keys[i]);
        bool afterPrevious = false;
        for (const StoryTimeRequirement& r : story->requirements)
            afterPrevious |= r.type == StoryTimeRequirementType::StoryTime && r.value == keys[i - 1];
        EXPECT_TRUE(afterPrevious) << keys[i];
    }
    // Every room the house opens by a story has one.
    auto rooms = Resources::Load<TextAsset>("catalogues/rooms");
    ASSERT_TRUE(rooms);
    auto parsed = platform::Json::Parse(rooms->text);
    ASSERT_TRUE(parsed);
    for (const auto& entry : parsed.value()["entries"]) {
        std::string key = entry["Value"]["activeAfterStorytime"].get<std::string>();
        if (key != "START") {
            EXPECT_TRUE(catalogue->StoryTimeExists(key)) << key;
        }
    }
}

TEST_F(AuthoredStoriesTest, EveryGraphLoadsBindsItsCreaturesAndTogetherTheyUseEveryUnitFamily) {
    ASSERT_TRUE(catalogue);
    // One unit of each family, used in any story, is enough; the lists name the alternatives and
    // do not ask for every type.
    const std::map<std::string, std::set<std::string>> families = {
        {"camera",
         {"ZoomCameraStoryTimeUnit", "CameraAnchoredZoomUnit", "CameraOffsetStoryTimeUnit", "CameraShakeStoryTimeUnit",
          "CameraFollowStoryTimeUnit", "CameraFollowGroupStoryTimeUnit", "CameraMoveInstantStoryTimeUnit",
          "GiveBackCameraControlStoryTimeUnit", "GetLeftPosStoryTimeUnit", "GetRightPosStoryTimeUnit"}},
        {"movement",
         {"JumpStoryTimeUnit", "MoveStoryTimeUnit", "MoveOrTeleportStoryTimeUnit", "TeleportStoryTimeUnit",
          "GetGroundPositionStoryTimeUnit"}},
        {"transform",
         {"ChangePositionStoryTimeUnit", "ChangeRotationStoryTimeUnit", "ChangeScaleStoryTimeUnit",
          "TransformAnimationStoryTimeAction", "ParabolaMoveStoryTimeUnit", "ChangeOpacityStoryTimeAction"}},
        {"skeleton",
         {"PlaySingleAnimationStoryTimeUnit", "PlayLoopAnimationStoryTime", "PlayAnimationUntilStoryTimeAction",
          "SwapSkinStoryTimeUnit", "ActivateAttachmentStoryTimeUnit", "FollowBoneStoryTimeUnit"}},
        {"sound",
         {"PlaySoundOnce", "PlaySoundForStoryTimeUnit", "PlaySoundObjectStoryTimeUnit", "PlaySoundUntilStoryTimeUnit",
          "ChangePitchStoryTimeUnit", "ChangeVolumeStoryTimeUnit", "FadeInMainSoundStoryTimeUnit",
          "FadeOutMainSoundStoryTimeUnit"}},
        {"dialog",
         {"ShowDialogStoryTimeUnit", "ShowDialogBubbleStoryTimeUnit", "LookAtWithEyesStoryTimeUnit",
          "FollowWithEyesUntilStoryTimeUnit", "ActivateShadowStoryTimeUnit"}},
        {"scene",
         {"SpawnObjectStoryTimeUnit", "SpawnRequiredItemStoryTimeUnit", "ActivateObjectStoryTimeUnit",
          "GetHouseItemObjectUnit", "LockHouseItem", "OpenCloseDoorStoryTimeUnit", "AddDrawingToSlotStoryTimeUnit",
          "GetSelectedPictureStoryTimeUnit"}},
    };
    std::set<std::string> used;
    for (const std::string& key : catalogue->Keys()) {
        auto story = catalogue->GetStoryTime(key);
        // A catalogue key may have no story behind it; the loops over the keys pass over such
        // entries.
        if (!story) continue;
        log.Clear();
        auto graph = ResourcesHelper::GetStoryTimeFlow(story->flowAssetName);
        ASSERT_TRUE(graph) << key << "\n" << log.Dump();
        EXPECT_EQ(log.CountContaining("Flow graph"), 0) << log.Dump();
        // The manager binds "Animal <key> <stage>" to a creature the requirements provide.
        std::multiset<char> stages = RequiredStages(*story);
        for (const FlowVariableSpec& variable : graph->graph->variables) {
            // Two creatures of one stage differ by letter case ("Animal any 4", "Animal Any 4").
            ASSERT_TRUE(variable.name.rfind("Animal any ", 0) == 0 || variable.name.rfind("Animal Any ", 0) == 0)
                << key << ": " << variable.name;
            auto stage = stages.find(variable.name.back());
            ASSERT_NE(stage, stages.end()) << key << ": no requirement brings " << variable.name;
            // Erasing through the iterator removes a single entry, where erasing by value would
            // remove every equal one. Two requirements of stage 4 therefore serve exactly two
            // variables, and a third would fail the check above.
            stages.erase(stage);
        }
        for (const FlowUnitSpec& unit : graph->graph->units) used.insert(unit.type);
    }
    for (const auto& [family, types] : families) {
        bool any = false;
        for (const std::string& type : types) any |= used.count(type) > 0;
        EXPECT_TRUE(any) << "no story uses a " << family << " unit";
    }
}

TEST_F(AuthoredStoriesTest, EveryStoryPlaysHeadlessToItsEndOnceInHalfAMinuteToAMinute) {
    ASSERT_TRUE(catalogue);
    QuickMoves();
    auto* services = GameObject::Create("StoryTimeManager")->AddComponent<EndCounter>();
    engine::Service<StoryTimeServices>::Set(services);
    for (const std::string& key : catalogue->Keys()) {
        if (!catalogue->GetStoryTime(key)) continue;
        Played played = Instantiate(key);
        ASSERT_TRUE(played.graph);
        services->ends = 0;
        services->hung.clear();
        log.Clear();
        // Measured on the engine's clock, which the steps move forward, so the length does not
        // depend on how fast the test machine is.
        const double start = engine::Time::time();
        played.graph->Start();
        // Walks and jumps arrive at once here, and a creature without a skeleton plays its
        // animations in no time: the house adds those seconds, so the story stays within the minute there too.
        EXPECT_TRUE(StepUntil([&] { return services->ends > 0; }, 60 * 70)) << key << " did not end\n" << log.Dump();
        const double length = engine::Time::time() - start;
        EXPECT_GE(length, 30) << key << " is over too soon for a scene worth watching";
        EXPECT_LE(length, 50) << key << " leaves too little room for the moves the house adds";
        // Branches that are still running get two more seconds, in which a second call to
        // EndStoryTime would raise the count to 2.
        StepSeconds(2);
        EXPECT_EQ(services->ends, 1) << key;
        EXPECT_EQ(log.CountContaining("Flow graph"), 0) << key << "\n" << log.Dump();
        EXPECT_EQ(log.CountContaining("is missing the sound clip"), 0) << key << "\n" << log.Dump();
        if (key == "5_NurseryDrawing")
            EXPECT_EQ(services->hung, (std::vector<std::pair<int, int>>{{0, 0}})) << "the drawing is hung once";
        // The graph's owner goes before the next story starts, so that two stories do not run on
        // top of each other.
        DestroyImmediate(played.owner);
    }
}

TEST_F(AuthoredStoriesTest, EveryStorysSkipEndsItOnceFromAnyMoment) {
    ASSERT_TRUE(catalogue);
    QuickMoves();
    auto* services = GameObject::Create("StoryTimeManager")->AddComponent<EndCounter>();
    engine::Service<StoryTimeServices>::Set(services);
    for (const std::string& key : catalogue->Keys()) {
        if (!catalogue->GetStoryTime(key)) continue;
        // At the start (the cover still closing), early, in the middle and near the end.
        for (double at : {0.0, 4.0, 17.0, 29.0}) {
            SCOPED_TRACE(key + " skipped at " + std::to_string(at) + " s");
            // Each moment gets a new graph from the start. The last one, 29 seconds, lies just
            // under the 30 that the playing test demands as a minimum, so the story must still be
            // running.
            Played played = Instantiate(key);
            ASSERT_TRUE(played.graph);
            services->ends = 0;
            services->hung.clear();
            log.Clear();
            played.graph->Start();
            StepSeconds(at);
            ASSERT_EQ(services->ends, 0) << "the story ended before its skip";
            // Nothing is stepped between the event and the check, so the skip branch has to reach
            // EndStoryTime inside this call.
            played.graph->TriggerCustomEvent("SkipStoryTime");
            EXPECT_EQ(services->ends, 1) << "the skip ends the story at once";
            // The runner removes the graph of an ended story; nothing it left running breaks.
            const std::vector<Animal*> creatures = [&] {
                // The variables go away with the graph, so the creatures are collected before it
                // is released.
                std::vector<Animal*> found;
                for (FlowVariable& variable : played.graph->variables())
                    found.push_back(dynamic_cast<Animal*>(variable.value.AsObject()));
                return found;
            }();
            // The graph is released before its owner is destroyed. The three seconds that follow
            // let timers and moves come due and find the graph gone.
            played.graph.reset();
            DestroyImmediate(played.owner);
            StepSeconds(3);
            EXPECT_EQ(services->ends, 1);
            EXPECT_EQ(log.CountContaining("Flow graph"), 0) << log.Dump();
            // Skipped or watched, the drawing goes up.
            if (key == "5_NurseryDrawing") EXPECT_FALSE(services->hung.empty());
            // The creatures would otherwise pile up over all stories and moments. The cleanup is
            // called again for objects that appeared after the one in EndStoryTime.
            for (Animal* creature : creatures) DestroyImmediate(creature->gameObject());
            services->CleanUpStoryObjects();
        }
    }
}

TEST_F(AuthoredStoriesTest, EachStoryHasItsOwnSoundsAndEverySoundIsInTheCatalogue) {
    ASSERT_TRUE(catalogue);
    ASSERT_TRUE(sounds);
    std::map<std::string, std::set<std::string>> storiesOf;
    for (const std::string& key : catalogue->Keys()) {
        auto story = catalogue->GetStoryTime(key);
        if (!story) continue;
        auto text = Resources::Load<TextAsset>("Story Flows/" + story->flowAssetName);
        ASSERT_TRUE(text) << key;
        auto parsed = platform::Json::Parse(text->text);
        ASSERT_TRUE(parsed) << key;
        int own = 0;
        for (const auto& unit : parsed.value()["units"]) {
            if (!unit.contains("values") || !unit["values"].contains("Sound")) continue;
            const nlohmann::json& sound = unit["values"]["Sound"];
            // A sound is written either as a plain string or as an object, whose "name" is then
            // taken.
            const std::string name = sound.is_string() ? sound.get<std::string>() : sound.value("name", "");
            EXPECT_TRUE(sounds->GetClip(name)) << key << " plays " << name << ", which no clip has";
            storiesOf[name].insert(key);
            // Adds one for each unit whose sound is outside the common set, while storiesOf keeps
            // a story once however often it plays the sound.
            own += kCommonStorySounds.count(name) == 0;
        }
        EXPECT_GE(own, 5) << key << " has few sounds of its own";
    }
    // Whether a sound belongs to one story can be judged only after every graph has been read.
    for (const auto& [sound, stories] : storiesOf)
        if (kCommonStorySounds.count(sound) == 0) EXPECT_EQ(stories.size(), 1u) << sound << " is played by more than one story";
}

TEST_F(AuthoredStoriesTest, DamagedStoryGraphsAreRefusedOrRunWithoutCrashing) {
    auto text = Resources::Load<TextAsset>("Story Flows/4_LivingRoomToys");
    ASSERT_TRUE(text);
    auto* services = GameObject::Create("StoryTimeManager")->AddComponent<EndCounter>();
    engine::Service<StoryTimeServices>::Set(services);
    std::vector<std::string> damaged;
    // Nine texts keep the first tenth up to the first nine tenths: of 1000 characters, cut 3
    // leaves 300. None has its closing brace, so none can be parsed.
    for (std::size_t cut = 1; cut < 10; ++cut) damaged.push_back(text->text.substr(0, text->text.size() * cut / 10));
    auto parsed = platform::Json::Parse(text->text);
    ASSERT_TRUE(parsed);
    const nlohmann::json& whole = parsed.value();
    // Each unit left out in turn (its connections then name a missing unit), and each connection.
    for (std::size_t i = 0; i < whole["units"].size(); i += 3) {
        // Each copy lacks a single unit, taken at index 0, 3, 6 and so on, which keeps the number
        // of runs down.
        nlohmann::json copy = whole;
        copy["units"].erase(i);
        damaged.push_back(copy.dump());
    }
    for (std::size_t i = 0; i < whole["control"].size(); i += 2) {
        nlohmann::json copy = whole;
        copy["control"].erase(i);
        damaged.push_back(copy.dump());
    }
    // The first variable gets another type: a known one that is no creature, a list instead of one
    // creature, and a name that is no type.
    for (const char* type : {"float", "list<Animal>", "no such type"}) {
        nlohmann::json copy = whole;
        copy["variables"][0]["type"] = type;
        damaged.push_back(copy.dump());
    }
    int refused = 0;
    for (const std::string& document : damaged) {
        log.Clear();
        // The log was cleared for this document, so a message with this path must come from its
        // own refusal.
        auto asset = FlowGraphAsset::FromText("Story Flows/Damaged", document);
        if (!asset) {
            ++refused;
            EXPECT_TRUE(log.HasContaining("Story Flows/Damaged")) << "a refusal names the file";
            continue;
        }
        // Unbound variables and missing links: the units that lack what they need go on or stop
        // their branch, and nothing crashes.
        GameObject* owner = GameObject::Create("StoryGraph");
        // No variable is bound and no result is checked from here on; the run passes if starting,
        // three seconds of stepping and the removal go through without a crash.
        auto graph = FlowGraph::Instantiate(asset->graph, owner);
        graph->Start();
        StepSeconds(3);
        graph.reset();
        DestroyImmediate(owner);
        services->CleanUpStoryObjects();
    }
    // The nine cut texts alone reach this number. It is a minimum because the other damaged graphs
    // may be refused as well.
    EXPECT_GE(refused, 9) << "every cut text is refused";
}
