/*
 * Gives each variable of a story graph a value found by its name, before the graph runs.
 * SetVariables lower-cases the name and picks one kind of lookup from the words in it; creature
 * names go to TryGetAnimalByName, which settles on a catalogue key and then on the object in the
 * house. One list of used creatures lives for a whole SetVariables call, so a variable's result
 * depends on those declared before it. Keys in `requiredAnimals` are kept out of random picks.
 */
#include "story/StoryVariableBinder.h"

#include <algorithm>
#include <cctype>

#include "creatures/Animal.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/flowgraph/FlowGraph.h"
#include "engine/render/Sprite.h"
#include "platform/Log.h"
#include "story/IStoryHouse.h"

namespace {

using Stage = AnimalManager::AnimalStage;

bool Contains(const std::vector<std::string>& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Searches again from the place of the last cut, so neighbouring matches go too. `part` must not
// be empty, or the loop would never end.
void RemoveAll(std::string& text, const std::string& part) {
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

// Without a house the answer is false, so no baby can be picked at random.
bool HoldsBedPlace(const std::string& key) {
    IStoryHouse* house = engine::Service<IStoryHouse>::Get();
    return house && house->HoldsNurseryBedPlace(key);
}

// Null when there is no house, no object for the key, or no Animal on that object.
Animal* AnimalOf(const std::string& key) {
    IStoryHouse* house = engine::Service<IStoryHouse>::Get();
    engine::GameObject* object = house ? house->AnimalObject(key) : nullptr;
    return object ? object->GetComponent<Animal>() : nullptr;
}

/// The variable's creature, or nullptr with the reason logged.
Animal* Bind(const std::string& key, std::vector<std::string>& addedAnimals) {
    Animal* animal = AnimalOf(key);
    if (!animal) {
        platform::Log::Error("StoryTimeManager: the creature \"" + key + "\" has no object in the house");
        return nullptr;
    }
    // Recorded only once the object is found, so a failed bind does not mark the creature as used.
    addedAnimals.push_back(key);
    return animal;
}

}  // namespace

std::string StoryVariableBinder::GetRandomAnimalOfStage(std::vector<std::string>& addedAnimals, Stage stage) {
    AnimalManagerData* catalogue = AnimalManagerData::Instance();
    if (!catalogue) return "";
    std::vector<std::string> candidates;
    const std::vector<std::string>& keys = catalogue->Keys();
    // The catalogue's key list ends with "any".
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const std::string& key = keys[i];
        // `addedAnimals` serves as the exclusion list here; callers can add keys to it that must
        // merely stay out of the draw.
        if (Contains(addedAnimals, key) || AnimalManager::GetAnimalStage(key) != stage) continue;
        if (stage == Stage::Baby && !HoldsBedPlace(key)) continue;
        candidates.push_back(key);
    }
    // Returning early keeps the draw below from running on an empty range.
    if (candidates.empty()) return "";
    std::string chosen = candidates[static_cast<std::size_t>(engine::Random::Current().Range(0, static_cast<int>(candidates.size())))];
    addedAnimals.push_back(chosen);
    return chosen;
}

// Tries the named creature first and falls back to a random one of the same stage. The random
// picks work on a local copy of the lists, and `addedAnimals` grows only when a creature is really
// bound or spawned.
bool StoryVariableBinder::TryGetAnimalByName(const std::string& animalNameAndStage, Animal*& animal,
                                             std::vector<std::string>& addedAnimals,
                                             const std::vector<std::string>& requiredAnimals, bool isTest) {
    animal = nullptr;
    // The last blank is the separator, because a key may hold blanks itself: "polar_bear 2" and
    // "polar bear 2" both give the key "polar bear" and stage 2.
    const std::size_t blank = animalNameAndStage.rfind(' ');
    const std::string digit = blank == std::string::npos ? "" : animalNameAndStage.substr(blank + 1);
    // Exactly one character from 0 to 4 passes, which keeps the cast to Stage below in range.
    // "cat", "cat 12" and "cat 7" are all refused.
    if (digit.size() != 1 || digit[0] < '0' || digit[0] > '4') {
        platform::Log::Error("StoryTimeManager: the creature variable \"" + animalNameAndStage +
                             "\" does not end in a stage digit");
        return false;
    }
    std::string key = animalNameAndStage.substr(0, blank);
    std::replace(key.begin(), key.end(), '_', ' ');
    const auto stage = static_cast<Stage>(digit[0] - '0');
    std::vector<std::string> taken = addedAnimals;
    // Adding the required keys stops an "any" variable from taking a creature that the story needs
    // by name.
    taken.insert(taken.end(), requiredAnimals.begin(), requiredAnimals.end());

    if (isTest) {
        // In a test only a required key is kept; any other name, like "any", becomes a random
        // creature of the stage, or failing that a locked one, which is then raised to the stage
        // below.
        if (!Contains(requiredAnimals, key) || key == "any") {
            key = GetRandomAnimalOfStage(taken, stage);
            if (key.empty()) key = GetRandomAnimalOfStage(taken, Stage::Locked);
        }
        if (key.empty()) return false;
        const Stage now = AnimalManager::GetAnimalStage(key);
        AnimalManager* animals = AnimalManager::Instance.get();
        // A creature already at the wanted stage skips this and is bound as it stands.
        if ((now == Stage::Locked || now != stage) && animals) {
            // An egg is really unlocked and then bound through Bind below. Other stages are only
            // fake-unlocked, and the creature comes straight from SpawnAnimal, so its key is
            // recorded here instead of in Bind.
            if (stage == Stage::Egg) {
                animals->UnlockAnimal(key, Stage::Egg);
            } else {
                animals->FakeUnlockAnimal(key, stage);
                IStoryHouse* house = engine::Service<IStoryHouse>::Get();
                animal = house ? house->SpawnAnimal(key, stage, TEST_SPAWN_POSITION) : nullptr;
                if (!animal) return false;
                addedAnimals.push_back(key);
                return true;
            }
        }
        animal = Bind(key, addedAnimals);
        return animal != nullptr;
    }

    if (key != "any") {
        // Another variable holds this creature already: take another of the stage.
        if (Contains(taken, key) && !Contains(requiredAnimals, key)) key = GetRandomAnimalOfStage(taken, stage);
        // The key can be empty here when the swap found no free creature.
        if (!key.empty() && AnimalManager::GetAnimalStage(key) == stage) {
            animal = Bind(key, addedAnimals);
            return animal != nullptr;
        }
        // A required creature at the wrong stage fails the variable instead of being replaced. One
        // that is not required falls through: for "cat 2" with the cat at stage 3, a random
        // creature of stage 2 is taken.
        if (Contains(requiredAnimals, key)) {
            platform::Log::Error("StoryTimeManager: the story needs \"" + key + "\" as " +
                                 AnimalManager::StageName(stage) + ", which it is not");
            return false;
        }
    }
    key = GetRandomAnimalOfStage(taken, stage);
    if (key.empty()) {
        platform::Log::Error(std::string("StoryTimeManager: no free creature is a ") + AnimalManager::StageName(stage));
        return false;
    }
    animal = Bind(key, addedAnimals);
    return animal != nullptr;
}

bool StoryVariableBinder::SetVariables(engine::FlowGraph& graph, const std::vector<std::string>& requiredAnimals,
                                       bool isTest, engine::Transform* objectHolder) {
    bool allSet = true;
    std::vector<std::string> usedAnimals;
    // Taken by reference, so the values land in the graph itself.
    for (engine::FlowVariable& variable : graph.variables()) {
        std::string name = Lower(variable.name);
        bool set = false;
        // The first matching word decides: a name with both "animal" and "sprite" is looked up
        // only as a creature.
        if (name.find("animal") != std::string::npos) {
            // Leaves "<key> <digit>" for the lookup: "Animal any 3" arrives as "any 3".
            RemoveAll(name, "animal ");
            Animal* animal = nullptr;
            if (TryGetAnimalByName(name, animal, usedAnimals, requiredAnimals, isTest)) {
                variable.value = engine::FlowValue(static_cast<engine::Object*>(animal));
                set = true;
            }
        } else if (name.find("prefab") != std::string::npos) {
            // The name is lower case by now, so the resource path ends in lower case whatever the
            // graph's spelling.
            if (auto prefab = engine::Resources::Load<engine::Template>(PREFAB_FOLDER + name)) {
                variable.value = engine::FlowValue::Custom(prefab);
                set = true;
            }
        } else if (name.find("sprite") != std::string::npos) {
            if (auto sprite = engine::Resources::Load<engine::Sprite>(SPRITE_FOLDER + name)) {
                variable.value = engine::FlowValue::Custom(sprite);
                set = true;
            }
        } else if (engine::Transform* child = objectHolder ? objectHolder->Find("ST_" + name) : nullptr) {
            // The child was looked up by the lower-cased name too: a variable "Door" needs a child
            // "ST_door". Without a holder nothing matches and the variable counts as unbound.
            if (name.find("gameobject") != std::string::npos)
                variable.value = engine::FlowValue(static_cast<engine::Object*>(child->gameObject()));
            else
                variable.value = engine::FlowValue(static_cast<engine::Object*>(child));
            set = true;
        }
        // The loop goes on after a failure, so one run logs every variable that could not be
        // bound.
        if (!set) {
            platform::Log::Error("StoryTimeManager: the graph '" + graph.path() + "' variable \"" + variable.name +
                                 "\" found nothing to bind to");
            allSet = false;
        }
    }
    return allSet;
}
