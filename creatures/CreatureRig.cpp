/*
 * Reads the creature rigs from a JSON file and assembles creatures from them. Get loads the file
 * on first use and keeps the result; FromJson checks the shape of the text and has Check compare
 * the animation names with each rig's skeleton, reporting problems without refusing the rig. Build
 * then picks a rig by stage and animal type, creates the object with its skeleton and collider,
 * and adds a controller for each section the rig contains. Missing data falls back to empty lists
 * or default numbers, so a faulty file yields a poorer creature and a logged error where it was
 * detected.
 */
#include "creatures/CreatureRig.h"

#include "creatures/animation/EatingController.h"
#include "creatures/animation/EmotionController.h"
#include "creatures/animation/EyeController.h"
#include "creatures/animation/JumpingController.h"
#include "creatures/animation/LookController.h"
#include "creatures/animation/SkeletonLibrary.h"
#include "creatures/animation/SleepController.h"
#include "creatures/animation/WalkController.h"
#include "creatures/dialog/DialogBubble.h"
#include "creatures/dialog/DialogClick.h"
#include "creatures/dialog/DialogController.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/core/Layers.h"
#include "engine/render/SortingGroup.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonUtilityBone.h"
#include "platform/codec/Json.h"
#include "platform/Log.h"

namespace {

// Returned by reference, so that Get can fill the one shared instance and ResetForTests can empty
// it.
std::unique_ptr<CreatureRig>& Loaded() {
    static std::unique_ptr<CreatureRig> rig;
    return rig;
}

// An entry is either a plain animation name or an object with `asset`, `weight` and `sounds`.
// "walk01" and {"asset": "walk01"} both name the same animation; the object form gets weight 1
// when it gives none. Any other kind of entry, such as a number, makes value() throw.
WeightedAssetSound ReadRef(const nlohmann::json& json) {
    WeightedAssetSound ref;
    if (json.is_string()) {
        ref.asset = json.get<std::string>();
        return ref;
    }
    ref.asset = json.value("asset", std::string());
    ref.weight = json.value("weight", 1);
    if (json.contains("sounds")) ref.sounds = json.at("sounds").get<std::vector<SoundItem>>();
    return ref;
}

// Each entry is converted to a plain WeightedAsset here; lists whose entries need their sounds go
// through SoundRefs instead. A list the section lacks comes back empty.
std::vector<WeightedAsset> Refs(const nlohmann::json& section, const char* list) {
    std::vector<WeightedAsset> refs;
    if (section.contains(list))
        for (const auto& item : section.at(list)) refs.push_back(ReadRef(item));
    return refs;
}

std::vector<WeightedAssetSound> SoundRefs(const nlohmann::json& section, const char* list) {
    std::vector<WeightedAssetSound> refs;
    if (section.contains(list))
        for (const auto& item : section.at(list)) refs.push_back(ReadRef(item));
    return refs;
}

// Unlike value(), which throws when a key holds the wrong type, this also returns the fallback for
// a value that is not a number.
float Number(const nlohmann::json& section, const char* key, float fallback) {
    auto found = section.find(key);
    return found != section.end() && found->is_number() ? found->get<float>() : fallback;
}

}  // namespace

// The result is never null, and it stays owned by this file's static pointer.
const CreatureRig* CreatureRig::Get() {
    if (!Loaded()) {
        auto text = engine::Resources::Load<engine::TextAsset>(DEFAULT_PATH);
        if (!text) {
            platform::Log::Error(std::string(DEFAULT_PATH) + ": the creature rigs file does not exist");
            // An empty set is stored, so later calls do not look for the file again. It passes the
            // shape check in FromJson, so the missing file shows up in the log but not in
            // `errors_`.
            Loaded() = FromJson("{\"rigs\": {}}", DEFAULT_PATH);
        } else {
            Loaded() = FromJson(text->text, DEFAULT_PATH);
        }
    }
    return Loaded().get();
}

// Pointers obtained from Get earlier dangle after this; the next Get reads the file anew.
void CreatureRig::ResetForTests() { Loaded().reset(); }

// Start values again after every test: the test base resets each tracked class.
static const bool resetTracked = (engine::ServiceRegistry::Track(&CreatureRig::ResetForTests), true);

// Keeps the message in `errors_` as well as logging it, with the source in front so that it can be
// traced to its file.
void CreatureRig::Report(const std::string& message) {
    errors_.push_back(source_ + ": " + message);
    platform::Log::Error(errors_.back());
}

// Returns an object even for unusable text: the problem goes to Report and the rig set is left
// empty.
std::unique_ptr<CreatureRig> CreatureRig::FromJson(const std::string& text, const std::string& source) {
    auto rig = std::make_unique<CreatureRig>();
    rig->source_ = source;
    auto parsed = platform::Json::Parse(text);
    // The order matters: the text must have parsed and be an object holding "rigs" before that key
    // may be indexed.
    if (!parsed || !parsed.value().is_object() || !parsed.value().contains("rigs") || !parsed.value()["rigs"].is_object()) {
        rig->Report("not a rigs file ({\"rigs\": {...}})");
        rig->rigs_ = nlohmann::json::object();
        return rig;
    }
    rig->rigs_ = parsed.value()["rigs"];
    // Check only reports. A rig with a wrong name in it stays in the set, and Build will still use
    // it.
    for (const auto& [name, body] : rig->rigs_.items()) rig->Check(name, body);
    return rig;
}

// Compares against the rig's own skeleton. Build prefers the one from the catalogue, so a rig that
// passes here can still name an animation which a particular animal's skeleton lacks.
void CreatureRig::Check(const std::string& rigName, const nlohmann::json& rig) {
    const std::string skeletonPath = rig.value("skeleton", std::string());
    auto data = SkeletonLibrary::Get(skeletonPath);
    if (!data) {
        Report("rig \"" + rigName + "\" names the skeleton \"" + skeletonPath + "\", which is missing or unreadable");
        // Without a skeleton there is nothing to compare with, and going on would report every
        // name in the rig.
        return;
    }
    auto checkName = [&](const std::string& where, const std::string& name) {
        if (!data->FindAnimation(name))
            Report("rig \"" + rigName + "\" " + where + " names the animation \"" + name + "\", which the skeleton \"" +
                   skeletonPath + "\" lacks");
    };
    checkName("idle", rig.value("idle", std::string()));
    for (const auto& [section, lists] : rig.items()) {
        // Skips the rig's plain values, such as "skeleton" and "idle", which are strings and not
        // sections.
        if (!lists.is_object()) continue;
        for (const auto& [list, entries] : lists.items()) {
            // Numbers such as "runSpeed" are no lists, and "footStepSounds" holds sound items
            // instead of animation names. What remains is reported by its place: an entry of
            // `runRightRefs` in `walk` appears as "walk.runRightRefs".
            if (!entries.is_array() || list == "footStepSounds") continue;
            for (const auto& entry : entries) checkName(section + "." + list, ReadRef(entry).asset);
        }
    }
}

// The stage is tested first, so eggs share one rig whatever their type. In later stages any type
// other than Bird gets "fourlegged".
std::string CreatureRig::RigName(const std::string& animalKey, AnimalManager::AnimalStage stage) {
    if (stage == AnimalManager::AnimalStage::Egg) return "egg";
    return AnimalManager::GetAnimalType(animalKey) == AnimalData::AnimalType::Bird ? "bird" : "fourlegged";
}

// Works in a fixed order: choose the rig and skeleton, create the object, add the controllers the
// rig has sections for, then initialise them. The creature's stage component, such as Baby, is not
// added here.
engine::GameObject* CreatureRig::Build(const std::string& animalKey, AnimalManager::AnimalStage stage,
                                       engine::Vec3 position, engine::Transform* parent) const {
    const std::string rigName = RigName(animalKey, stage);
    // Stands in for a missing rig or section. It has to live as long as the references to it
    // below, so it is a local of the whole function and not a temporary.
    const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json& rig = rigs_.contains(rigName) ? rigs_.at(rigName) : empty;
    // Comparing addresses tells a missing rig from one that is present but has nothing in it,
    // which comparing values would not.
    if (&rig == &empty) platform::Log::Error(source_ + ": there is no rig \"" + rigName + "\" for \"" + animalKey + "\"");

    // The catalogue's skeleton first; the rig's own keeps the creature alive when that one is bad.
    std::string skeletonPath;
    if (AnimalManagerData* catalogue = AnimalManagerData::Instance()) {
        const AnimalData data = catalogue->GetValue(animalKey);
        skeletonPath = stage == AnimalManager::AnimalStage::Egg ? data.eggSkeleton : data.skeleton;
    }
    // An empty path, also the result of having no catalogue, skips the lookup and leads to the
    // fallback below.
    auto skeletonData = skeletonPath.empty() ? nullptr : SkeletonLibrary::Get(skeletonPath);
    if (!skeletonData) {
        const std::string fallback = rig.value("skeleton", std::string());
        platform::Log::Error("CreatureRig: \"" + animalKey + "\" has no usable skeleton (\"" + skeletonPath +
                             "\"); it uses \"" + fallback + "\"");
        // This can fail too; the object is then still built, and the idle animation further down
        // is skipped by the null check.
        skeletonData = SkeletonLibrary::Get(fallback);
    }

    engine::GameObject* object = engine::GameObject::Create(animalKey, parent);
    object->transform()->SetPosition(position);
    const std::string stageName = AnimalManager::StageName(stage);
    std::string scaleKey = stageName;
    // Scales are listed under lower-case stage names, so a stage called "Egg" would be looked up
    // as "egg". The cast to unsigned char is needed because tolower is undefined for negative
    // values.
    for (char& c : scaleKey) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const float scale = rig.contains("scale") ? Number(rig.at("scale"), scaleKey.c_str(), 1) : 1;
    object->transform()->SetLocalScale({scale, scale, scale});
    auto* skeleton = object->AddComponent<engine::SkeletonAnimation>(skeletonData);
    skeleton->initialSkinName = AnimalManager::GetFullSkinName(animalKey);
    skeleton->Initialize(true);
    const std::string idle = rig.value("idle", std::string());
    // The skeleton may be the catalogue's and not the rig's, so the idle name is looked up again
    // before it is set.
    if (skeletonData && skeletonData->FindAnimation(idle)) {
        skeleton->loop = true;
        skeleton->SetAnimationName(idle);
    }
    // A creature is drawn by its skeleton: it sorts as one piece (the hatching window lifts it in front).
    object->AddComponent<engine::SortingGroup>();
    // Drops onto creatures and their landings look for them on the "Animal" layer.
    object->SetLayer(engine::Layers::NameToLayer("Animal"));
    auto* collider = object->AddComponent<engine::BoxCollider>();
    collider->SetIsTrigger(true);
    // In local units the box reaches from the origin up to 2.8 (1.4 plus or minus half of 2.8) and
    // 1.1 to either side, so the object's position lies at the bottom of the box.
    collider->SetCenter({0, 1.4f, 0});
    collider->SetSize({2.2f, 2.8f, 1});

    // Gives a reference into the rig, or `empty` when the section is absent. For "bubble", which
    // is read without a contains check, that means each number takes its default.
    auto section = [&](const char* name) -> const nlohmann::json& { return rig.contains(name) ? rig.at(name) : empty; };
    if (rig.contains("eyes")) {
        // The bone follower sits on a child object of its own, while the controller that uses it
        // goes on the creature itself, where the loop at the end finds it.
        engine::GameObject* eyes = engine::GameObject::Create("eyes", object->transform());
        auto* bone = eyes->AddComponent<engine::SkeletonUtilityBone>();
        bone->skeleton = skeleton;
        bone->boneName = section("eyes").value("bone", std::string("eyeControl"));
        auto* controller = object->AddComponent<EyeController>();
        controller->eyeControl = bone;
        controller->timeToReach = Number(section("eyes"), "timeToReach", 0.3f);
    }
    if (rig.contains("walk")) {
        const auto& s = section("walk");
        auto* walk = object->AddComponent<WalkController>();
        walk->stayRefs = Refs(s, "stayRefs");
        walk->walkRightRefs = Refs(s, "walkRightRefs");
        walk->walkLeftRefs = Refs(s, "walkLeftRefs");
        walk->runRightRefs = Refs(s, "runRightRefs");
        walk->runLeftRefs = Refs(s, "runLeftRefs");
        walk->stopRightRefs = Refs(s, "stopRightRefs");
        walk->stopLeftRefs = Refs(s, "stopLeftRefs");
        walk->startRightRefs = Refs(s, "startRightRefs");
        walk->startLeftRefs = Refs(s, "startLeftRefs");
        walk->turnRightRefs = Refs(s, "turnRightRefs");
        walk->turnLeftRefs = Refs(s, "turnLeftRefs");
        // The component's own current value serves as the fallback, so a number missing from the
        // rig keeps the default set in WalkController. The jump and bubble numbers below work the
        // same way.
        walk->runSpeed = Number(s, "runSpeed", walk->runSpeed);
        walk->stopSpeed = Number(s, "stopSpeed", walk->stopSpeed);
        walk->startSpeed = Number(s, "startSpeed", walk->startSpeed);
        walk->minTimeScale = Number(s, "minTimeScale", walk->minTimeScale);
        // at() throws on a missing key, hence the check; without the list the component keeps what
        // it has.
        if (s.contains("footStepSounds")) walk->footStepSounds = s.at("footStepSounds").get<std::vector<SoundItem>>();
        walk->isBird = AnimalManager::GetAnimalType(animalKey) == AnimalData::AnimalType::Bird;
    }
    if (rig.contains("look")) object->AddComponent<LookController>()->bodyTurnRefs = Refs(section("look"), "bodyTurnRefs");
    if (rig.contains("emotion")) {
        auto* emotions = object->AddComponent<EmotionController>();
        emotions->faceNeutralRefs = Refs(section("emotion"), "faceNeutralRefs");
        emotions->facePositiveRefs = Refs(section("emotion"), "facePositiveRefs");
        emotions->faceNegativeRefs = Refs(section("emotion"), "faceNegativeRefs");
        emotions->faceEmptyRefs = Refs(section("emotion"), "faceEmptyRefs");
    }
    if (rig.contains("jump")) {
        const auto& s = section("jump");
        auto* jump = object->AddComponent<JumpingController>();
        jump->jumpStartLeftRefs = Refs(s, "jumpStartLeftRefs");
        jump->jumpStartRightRefs = Refs(s, "jumpStartRightRefs");
        jump->jumpFlyLeftRefs = Refs(s, "jumpFlyLeftRefs");
        jump->jumpFlyRightRefs = Refs(s, "jumpFlyRightRefs");
        jump->jumpEndStrictLeftRefs = Refs(s, "jumpEndStrictLeftRefs");
        jump->jumpEndStrictRightRefs = Refs(s, "jumpEndStrictRightRefs");
        jump->jumpEndLeftRefs = Refs(s, "jumpEndLeftRefs");
        jump->jumpEndRightRefs = Refs(s, "jumpEndRightRefs");
        jump->bounceRefs = Refs(s, "bounceRefs");
        jump->defaultTime = Number(s, "defaultTime", jump->defaultTime);
        jump->defaultHeight = Number(s, "defaultHeight", jump->defaultHeight);
        jump->slideDistancePerSecond = Number(s, "slideDistancePerSecond", jump->slideDistancePerSecond);
    }
    if (rig.contains("sleep")) {
        const auto& s = section("sleep");
        auto* sleep = object->AddComponent<SleepController>();
        // The sleep lists are read with SoundRefs because their entries carry sounds along with
        // the animations.
        sleep->sleepStartRightRefs = SoundRefs(s, "sleepStartRightRefs");
        sleep->sleepStartLeftRefs = SoundRefs(s, "sleepStartLeftRefs");
        sleep->sleepRightRefs = SoundRefs(s, "sleepRightRefs");
        sleep->sleepLeftRefs = SoundRefs(s, "sleepLeftRefs");
        sleep->sleepStopRightRefs = SoundRefs(s, "sleepStopRightRefs");
        sleep->sleepStopLeftRefs = SoundRefs(s, "sleepStopLeftRefs");
        sleep->sleepActionRightRefs = SoundRefs(s, "sleepActionRightRefs");
        sleep->sleepActionLeftRefs = SoundRefs(s, "sleepActionLeftRefs");
        sleep->sleepTurnRightRefs = SoundRefs(s, "sleepTurnRightRefs");
        sleep->sleepTurnLeftRefs = SoundRefs(s, "sleepTurnLeftRefs");
    }
    if (rig.contains("eating")) {
        auto* eating = object->AddComponent<EatingController>();
        eating->bodyFrontEatStartRefs = Refs(section("eating"), "bodyFrontEatStartRefs");
        eating->bodyFrontEatRefs = Refs(section("eating"), "bodyFrontEatRefs");
        eating->bodyFrontEatEndRefs = Refs(section("eating"), "bodyFrontEatEndRefs");
    }
    if (rig.contains("dialog")) {
        const auto& s = section("dialog");
        auto* dialog = object->AddComponent<DialogController>();
        dialog->faceTalkNeutralRefs = Refs(s, "faceTalkNeutralRefs");
        dialog->faceTalkPositiveRefs = Refs(s, "faceTalkPositiveRefs");
        dialog->faceTalkNegativeRefs = Refs(s, "faceTalkNegativeRefs");
        dialog->bodyIdleRightRefs = Refs(s, "bodyIdleRightRefs");
        dialog->bodyIdleLeftRefs = Refs(s, "bodyIdleLeftRefs");
        const auto& b = section("bubble");
        // The bubble is a child of the creature and so moves and scales with it. Its shape and
        // picture are separate children, each with its own sprite renderer and transform.
        engine::GameObject* bubbleObject = engine::GameObject::Create("bubble", object->transform());
        bubbleObject->transform()->SetLocalPosition({Number(b, "x", 0.9f), Number(b, "y", 3.4f), -0.01f});
        engine::GameObject* shape = engine::GameObject::Create("shape", bubbleObject->transform());
        engine::GameObject* picture = engine::GameObject::Create("picture", bubbleObject->transform());
        auto* bubble = bubbleObject->AddComponent<DialogBubble>();
        bubble->bubbleImage = shape->AddComponent<engine::SpriteRenderer>();
        bubble->image = picture->AddComponent<engine::SpriteRenderer>();
        bubble->timeToAnimate = Number(b, "timeToAnimate", bubble->timeToAnimate);
        bubble->emojiSize = Number(b, "emojiSize", bubble->emojiSize);
        // Taken while the shape still has the scale it was created with, before anything can
        // animate it.
        bubble->bubleStartScale = shape->transform()->localScale();
        auto* click = bubbleObject->AddComponent<DialogClick>();
        auto* bubbleCollider = bubbleObject->AddComponent<engine::BoxCollider>();
        bubbleCollider->SetIsTrigger(true);
        // Baby::Init goes through this link to listen for clicks on the bubble; without it a click
        // there would not reach GrowTap.
        bubble->dialogClick = click;
        dialog->bubble = bubble;
    }
    // Comes last, so that each Init finds its lists filled and the other controllers already in
    // place. A controller added after this loop would go without its Init. The dialog controller
    // is left out by the cast.
    for (auto* controller : object->GetComponents<BaseAnimationController>())
        if (!dynamic_cast<DialogController*>(controller)) controller->Init();
    return object;
}
