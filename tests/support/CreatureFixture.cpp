/*
 * Builds a small creature world in memory for tests. A skeleton document is put together as JSON,
 * parsed and registered in SkeletonLibrary under a path, and the catalogue entries then name
 * skeletons by that same path. Objects made later look the body skeleton up again, so registration
 * has to come before the object; MakeSkeletonObject makes a one-creature catalogue itself when
 * nothing is registered yet.
 */
#include "tests/support/CreatureFixture.h"

#include <nlohmann/json.hpp>

std::string CreatureFixture::SkeletonJson(const std::vector<std::string>& keys, bool bird) {
    using nlohmann::json;
    json skins = json::array();
    // Appends one skin that fills the body and eyes slots, with `look` as the path prefix of its
    // three attachments. The eyes slot gets both an open and a closed attachment under one skin,
    // so a blink can swap them without changing skin.
    auto skin = [&](const std::string& name, const std::string& look) {
        skins.push_back({{"name", name},
                         {"attachments",
                          {{{"slot", "body"}, {"name", "body"}, {"path", look + "/body"}},
                           {{"slot", "eyes"}, {"name", "eyesOpen"}, {"path", look + "/eyesOpen"}},
                           {{"slot", "eyes"}, {"name", "eyesClosed"}, {"path", look + "/eyesClosed"}}}}});
    };
    const std::string folder = bird ? "birds/" : "animals/";
    skin("default", "default");
    // Each key yields three skins. For "cat" with `bird` false they are "animals/cat" drawing from
    // "cat/adult", "animals/cat baby" from "cat/baby" and "eggs/cat egg" from "cat/egg". The bird
    // flag changes the folder of the first two only.
    for (const std::string& key : keys) {
        skin(folder + key, key + "/adult");
        skin(folder + key + " baby", key + "/baby");
        skin("eggs/" + key + " egg", key + "/egg");
    }
    skins.push_back({{"name", "egg basket"}, {"attachments", {{{"slot", "prop"}, {"name", "basket"}, {"path", "basket"}}}}});
    skins.push_back({{"name", "food"},
                     {"attachments",
                      {{{"slot", "food"}, {"name", "food"}, {"path", "food/none"}},
                       {{"slot", "food"}, {"name", "Apple"}, {"path", "food/Apple"}},
                       {{"slot", "food"}, {"name", "Carrot"}, {"path", "food/Carrot"}}}}});
    // Leaves "events" out of the clip when there are none. An event list needs its own outer
    // braces even for one event: without them the time and name pairs would form a single object
    // instead of an array holding one.
    auto clip = [](const std::string& name, double duration, json events = json::array()) {
        json a = {{"name", name}, {"duration", duration}};
        if (!events.empty()) a["events"] = events;
        return a;
    };
    // Every event name raised by these clips is also declared in the document's event list below.
    // The two landings differ on purpose: "jump/endStrict" raises only groundHit at 0, while
    // "jump/endSlide" adds slideStart at 0.1.
    json animations = json::array({
        clip("idle/bodyFrontIdle01", 1.0), clip("idle/bodyFrontIdle02", 1.5), clip("idle/bodyRightIdle01", 1.0),
        clip("idle/bodyLeftIdle01", 1.0), clip("zero", 0.0),
        clip("movement/bodyRightWalk01", 0.5, {{{"time", 0.25}, {"name", "step"}}}),
        clip("movement/bodyRightRun01", 0.5, {{{"time", 0.25}, {"name", "birdstep"}}}),
        clip("jump/start", 0.2), clip("jump/fly", 0.4),
        clip("jump/endStrict", 0.3, {{{"time", 0.0}, {"name", "groundHit"}}}),
        clip("jump/endSlide", 0.5, {{{"time", 0.0}, {"name", "groundHit"}}, {{"time", 0.1}, {"name", "slideStart"}}}),
        clip("jump/bounce", 0.5), clip("face/talk", 0.6), clip("face/neutral", 1.0), clip("face/empty", 1.0),
        clip("sleep/start", 0.5), clip("sleep/loop", 1.0), clip("sleep/stop", 0.5), clip("sleep/action", 0.5),
        clip("sleep/turn", 0.5), clip("food/start", 0.5), clip("food/eat", 1.0), clip("food/end", 0.5),
        clip("storytime/bodyBackSwing01", 1.0), clip("interactions/bodyBackLeftPickUp01", 0.8),
        clip("interactions/bodyRightItemExchange01", 0.6), clip("interactions/bodyFrontBabyPlay01", 1.0),
        clip("interactions/bodyFrontBabyPlay02", 1.0), clip("interactions/bodyFrontBabyPlay03", 1.0),
        clip("interactions/bodyFrontBabyPlay04", 1.0), clip("interactions/bodyFrontAdultPlay01", 1.0),
        clip("interactions/bodyLeftAdultPlay01", 1.0),
    });
    // Bones are listed parent first, and each slot names one of them. The default attachments of
    // the food and prop slots are found only in the "food" and "egg basket" skins, not in the
    // creature skins.
    json doc = {{"name", "fixture"},
                {"bones", {{{"name", "root"}}, {{"name", "body"}, {"parent", "root"}, {"y", 1}},
                           {{"name", "eyeControl"}, {"parent", "body"}, {"y", 0.5}}}},
                {"slots",
                 {{{"name", "body"}, {"bone", "body"}, {"attachment", "body"}},
                  {{"name", "eyes"}, {"bone", "eyeControl"}, {"attachment", "eyesOpen"}},
                  {{"name", "food"}, {"bone", "body"}, {"attachment", "food"}},
                  {{"name", "prop"}, {"bone", "body"}, {"attachment", "basket"}}}},
                {"skins", skins},
                {"events", {{{"name", "step"}}, {{"name", "birdstep"}}, {{"name", "slide"}}, {{"name", "slideStart"}},
                            {{"name", "groundHit"}}}},
                {"animations", animations}};
    return doc.dump();
}

std::shared_ptr<AnimalManagerData> CreatureFixture::MakeCatalogue(const std::vector<std::string>& keys,
                                                                  const std::vector<std::string>& birds) {
    std::vector<std::string> all = keys;
    // Two documents are needed because the bird flag holds for a whole skeleton, not for a single
    // key.
    auto body = engine::SkeletonData::Parse(SkeletonJson(keys), kSkeletonPath);
    auto birdBody = engine::SkeletonData::Parse(SkeletonJson(birds, true), "test/skeletons/bird");
    if (!body) ADD_FAILURE() << body.errorText();
    if (!birdBody) ADD_FAILURE() << birdBody.errorText();
    SkeletonLibrary::Register(kSkeletonPath, body.value());
    SkeletonLibrary::Register("test/skeletons/bird", birdBody.value());
    // One egg skeleton serves both groups: keys {"cat"} and birds {"owl"} give it "eggs/cat egg"
    // and "eggs/owl egg".
    std::vector<std::string> eggKeys = keys;
    eggKeys.insert(eggKeys.end(), birds.begin(), birds.end());
    SkeletonLibrary::Register(kEggSkeletonPath, engine::SkeletonData::Parse(SkeletonJson(eggKeys), kEggSkeletonPath).value());
    std::vector<AnimalManagerData::Entry> entries;
    for (const std::string& key : keys) {
        AnimalData data;
        data.skeleton = kSkeletonPath;
        data.eggSkeleton = kEggSkeletonPath;
        entries.emplace_back(key, data);
    }
    // Birds differ from the entries above in their type and body skeleton; the egg path is shared.
    for (const std::string& key : birds) {
        AnimalData data;
        data.type = AnimalData::AnimalType::Bird;
        data.skeleton = "test/skeletons/bird";
        data.eggSkeleton = kEggSkeletonPath;
        entries.emplace_back(key, data);
    }
    catalogue = AnimalManagerData::Create(std::move(entries));
    return catalogue;
}

engine::GameObject* CreatureFixture::MakeSkeletonObject(const std::string& name, const std::string& skin) {
    // The fallback knows only "cat", so a test wanting another creature's skin must call
    // MakeCatalogue first.
    if (!SkeletonLibrary::Get(kSkeletonPath)) MakeCatalogue({"cat"});
    engine::GameObject* object = engine::GameObject::Create(name);
    auto* skeleton = object->AddComponent<engine::SkeletonAnimation>(SkeletonLibrary::Get(kSkeletonPath));
    // The skin name is set before Initialize so that it is already in place when the component
    // sets itself up.
    skeleton->initialSkinName = skin;
    skeleton->Initialize(true);
    return object;
}
