/*
 * Builds the intro scene from its layout: the program-lifetime managers first, then the canvas
 * with the animated intro, the progress bar and the Loader that drives both. The transition and
 * the loader each have their layout section read and checked before their first object is created,
 * so a refused section leaves nothing half-built. Wherever the loader cannot be built, a scene
 * load is started directly through Loader::LoadNextScene, so the player is not left in an empty
 * intro. The objects are created inside one engine batch, and the pointers handed from step to
 * step are wired into component fields before that batch ends.
 */
#include "foundation/scene/IntroScene.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Resources.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/audio/SoundManifest.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "foundation/common/NumberLabelStyle.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/scene/GameManager.h"
#include "foundation/scene/JumperDropEventSO.h"
#include "foundation/scene/Loader.h"
#include "foundation/screen/OrientationFix.h"
#include "foundation/scene/ProgressBar.h"
#include "foundation/scene/SceneFoundation.h"
#include "foundation/scene/SceneLayout.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/window/UIManager.h"
#include "platform/codec/Json.h"
#include "platform/Log.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

// Creates a UI object under `parent` and places it. With equal anchors on an axis, `size` is the
// real size there; with different anchors the rect stretches with its parent and `size` is added
// to the stretched length. So anchors {0, 0} to {1, 1} with size {0, 0} fill the parent exactly,
// while {0.5, 0.5} twice with {600, 600} gives a centred 600 by 600 box.
RectTransform* MakeRect(const std::string& name, engine::Transform* parent, Vec2 anchorMin, Vec2 anchorMax,
                        Vec2 pivot, Vec2 size, Vec2 position = {0, 0}) {
    GameObject* object = GameObject::Create(name, parent);
    RectTransform* rect = RectTransform::Ensure(object);
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// Adds a tinted image that does not take part in raycasts, as these pictures are only there to be
// seen. The image is returned so that the caller can still give it a sprite or a fill mode.
engine::Image* AddImage(RectTransform* rect, engine::Color color) {
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

// Gives null when the mixer cannot be loaded; BuildLoader hands the result to the audio source
// without a check of its own.
std::shared_ptr<engine::AudioMixerGroup> EffectsGroup() {
    auto mixer = engine::AudioMixer::Load("Main");
    return mixer ? mixer->FindGroup("SFX") : nullptr;
}

// A funnel step is optional: a name that is unreadable, absent or empty gives null without a
// lookup, so JumperDropEventSO::Load logs its error only for a name that was really given.
std::shared_ptr<const JumperDropEventSO> ReadFunnelStep(const SceneLayout& layout, const nlohmann::json& section,
                                                        const std::string& key) {
    auto name = layout.Text(section, key, "");
    return name && !name->empty() ? JumperDropEventSO::Load(*name) : nullptr;
}

// The cover: an overlay canvas in canvas units of one pixel (the borders are sized from the
// screen's pixels), the logo in the middle and a black border on each screen edge.
bool BuildTransition(const SceneLayout& layout, const nlohmann::json& section) {
    const nlohmann::json* logoSection = layout.Section(section, "logo");
    auto sortingOrder = layout.Number(section, "sortingOrder", 1000);
    auto startScale = layout.Number(section, "startScale", 1);
    auto animationTime = layout.Number(section, "animationTime", 0.6f);
    auto curve = layout.Curve(section, "curve", engine::AnimationCurve::EaseInOut(0, 0, 1, 1));
    auto borderColor = layout.Colour(section, "borderColor", engine::Color::black());
    auto startSound = layout.Sound(section, "transitionStartSound");
    auto endSound = layout.Sound(section, "transitionEndSound");
    // Declared outside the block so that a missing logo section and an unreadable logo value both
    // end in the single check below.
    std::optional<std::string> spriteName;
    std::optional<float> logoWidth, logoHeight;
    if (logoSection) {
        spriteName = layout.Text(*logoSection, "sprite", "");
        logoWidth = layout.Number(*logoSection, "width", 512);
        logoHeight = layout.Number(*logoSection, "height", 512);
    }
    // Tests whether each value could be read, not what it is: a sortingOrder of 0 passes, because
    // an optional holding 0 still counts as present.
    if (!logoSection || !sortingOrder || !startScale || !animationTime || !curve || !borderColor || !startSound ||
        !endSound || !spriteName || !logoWidth || !logoHeight) {
        platform::Log::Error("Scene layout " + layout.source() + ": the scene transition is not built");
        return false;
    }
    // Values that were read can still be unusable: the duration, the scale and both logo sides
    // must be above zero. This comes after the presence check because the optionals are
    // dereferenced here.
    if (*animationTime <= 0 || *startScale <= 0 || *logoWidth <= 0 || *logoHeight <= 0) {
        layout.Error("transition", "needs a positive animationTime, startScale and logo size; not built");
        return false;
    }

    GameObject* root = GameObject::Create("SceneTransitionManager");
    RectTransform::Ensure(root);
    // The layout number is a float, so the cast drops a fraction: 1000.7 becomes 1000.
    root->AddComponent<engine::Canvas>()->SetSortingOrder(static_cast<int>(*sortingOrder));
    engine::Transform* parent = root->transform();
    RectTransform* logo = MakeRect("Logo", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {*logoWidth, *logoHeight});
    AddImage(logo, engine::Color::white());
    // Each border is stretched along its own screen edge by its anchors and has no thickness yet.
    // The pivot lies on that same edge, so a border that is given a thickness grows inwards: Top
    // has pivot y 1 and extends downwards, Left has pivot x 0 and extends to the right.
    RectTransform* top = MakeRect("Top", parent, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0});
    RectTransform* bottom = MakeRect("Bottom", parent, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0});
    RectTransform* left = MakeRect("Left", parent, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0});
    RectTransform* right = MakeRect("Right", parent, {1, 0}, {1, 1}, {1, 0.5f}, {0, 0});
    for (RectTransform* border : {top, bottom, left, right}) AddImage(border, *borderColor);

    auto* transition = root->AddComponent<SceneTransitionManager>();
    // The sprite's rectangle takes the logo size from the layout, so it matches the rect created
    // for the logo above.
    transition->v2 = engine::Sprite::Create(*spriteName, nullptr, {0, 0, *logoWidth, *logoHeight});
    transition->logo = logo;
    transition->top = top;
    transition->bottom = bottom;
    transition->left = left;
    transition->right = right;
    transition->animationTime = *animationTime;
    transition->curve = *curve;
    transition->startScale = *startScale;
    transition->transitionStartSound = *startSound;
    transition->transitionEndSound = *endSound;
    // These three may be null; a missing funnel step does not stop the transition from being
    // built.
    transition->gotAdEventSO = ReadFunnelStep(layout, section, "gotAdEvent");
    transition->didNotGetAdEventSO = ReadFunnelStep(layout, section, "didNotGetAdEvent");
    transition->finishedAdEventSO = ReadFunnelStep(layout, section, "finishedAdEvent");
    // Uncovered until the first change.
    transition->SetActive(false);
    return true;
}

// The checked values of the loader section, in plain form so that BuildLoader needs no further
// tests for absence. ReadLoader fills it by position, so the order of the members is part of the
// contract: two strings swapped here would still compile and land in the wrong fields.
struct LoaderLayout {
    std::string sceneToLoad, skeletonPath, startAnimation, loopAnimation, introSound, backSprite, fillSprite;
    Vec2 reference, skeletonPosition, barPosition, barSize;
    float match = 1, fontSize = 36;
    engine::Color background, backColor, fillColor, textColor;
};

// Reads the loader section as all or nothing: a missing "canvas" or "progressBar" section, or one
// value that cannot be read, gives nullopt and BuildLoader falls back. Most values have a default
// here, so a sparse layout can still succeed.
std::optional<LoaderLayout> ReadLoader(const SceneLayout& layout, const nlohmann::json& section) {
    const nlohmann::json* canvas = layout.Section(section, "canvas");
    const nlohmann::json* bar = layout.Section(section, "progressBar");
    if (!canvas || !bar) return std::nullopt;
    auto sceneToLoad = layout.Text(section, "sceneToLoad", "");
    auto skeleton = layout.Text(section, "skeleton", "");
    auto start = layout.Text(section, "startAnimation", "");
    auto loop = layout.Text(section, "loopAnimation", "introLoop");
    auto sound = layout.Text(section, "introSound", "");
    auto reference = layout.Vector2(*canvas, "referenceResolution", {2048, 1536});
    auto match = layout.Number(*canvas, "matchWidthOrHeight", 1);
    auto background = layout.Colour(section, "background", engine::Color::white());
    auto skeletonPosition = layout.Vector2(section, "skeletonPosition", {0, 0});
    auto barPosition = layout.Vector2(*bar, "position", {0, -500});
    auto barSize = layout.Vector2(*bar, "size", {900, 44});
    auto backColor = layout.Colour(*bar, "backColor", {0.85f, 0.85f, 0.85f, 1});
    auto fillColor = layout.Colour(*bar, "fillColor", {0.3f, 0.6f, 1, 1});
    auto textColor = layout.Colour(*bar, "textColor", engine::Color::black());
    auto fontSize = layout.Number(*bar, "fontSize", 36);
    auto backSprite = layout.Text(*bar, "backSprite", "");
    auto fillSprite = layout.Text(*bar, "fillSprite", "");
    if (!sceneToLoad || !skeleton || !start || !loop || !sound || !reference || !match || !background ||
        !skeletonPosition || !barPosition || !barSize || !backColor || !fillColor || !textColor || !fontSize ||
        !backSprite || !fillSprite)
        return std::nullopt;
    // Only these three names must not be empty, because the intro cannot play without them. The
    // others have a meaning when empty: no sceneToLoad selects build index 1, no introSound leaves
    // the intro silent, and no sprite name leaves the bar in its plain colours.
    if (skeleton->empty() || start->empty() || loop->empty()) {
        layout.Error("loader", "needs \"skeleton\", \"startAnimation\" and \"loopAnimation\"");
        return std::nullopt;
    }
    return LoaderLayout{*sceneToLoad, *skeleton,   *start,    *loop,         *sound,     *backSprite,
                        *fillSprite,  *reference,  *skeletonPosition, *barPosition, *barSize, *match,
                        *fontSize,    *background, *backColor, *fillColor,  *textColor};
}

// The skeleton data of the intro, checked for what the loader relies on.
std::shared_ptr<const engine::SkeletonData> LoadIntroSkeleton(const SceneLayout& layout, const LoaderLayout& loader) {
    auto text = engine::Resources::Load<engine::TextAsset>(loader.skeletonPath);
    if (!text) {
        layout.Error("skeleton", "names \"" + loader.skeletonPath + "\", which does not exist");
        return nullptr;
    }
    auto data = engine::SkeletonData::Parse(text->text, loader.skeletonPath);
    if (!data) return nullptr;  // the parser logged why
    // Both animations are checked up front because they are used at different times: the first
    // starts with the graphic, the second is set only when the first completes. A wrong loop name
    // would otherwise show up in the middle of the intro.
    for (const std::string& animation : {loader.startAnimation, loader.loopAnimation})
        if (!data.value()->FindAnimation(animation)) {
            layout.Error("loader", "names the animation \"" + animation + "\", which " + loader.skeletonPath +
                                       " does not have");
            return nullptr;
        }
    return data.value();
}

// Creates the canvas, the intro, the bar and the Loader component, or starts a scene load at once
// when the layout or the skeleton is unusable. There are two fallbacks: without readable settings
// the scene name is unknown, so an empty name is passed; with a broken skeleton the configured
// scene is still used.
void BuildLoader(const SceneLayout& layout, const nlohmann::json& section) {
    auto read = ReadLoader(layout, section);
    if (!read) {
        platform::Log::Error("Scene layout " + layout.source() + ": the loader is not built; loading the start scene");
        // The returned operation is dropped and its activation is not held back here, unlike in
        // Loader::LoadRoutine, as there is no intro to wait for.
        Loader::LoadNextScene("");
        return;
    }
    const LoaderLayout& loader = *read;
    // Without its animation the loader would wait for a loop that never comes; then the start
    // screen is loaded straight away instead.
    auto skeleton = LoadIntroSkeleton(layout, loader);
    if (!skeleton) {
        platform::Log::Error("Loader: the intro animation cannot be shown; loading the start screen directly");
        Loader::LoadNextScene(loader.sceneToLoad);
        return;
    }

    GameObject* canvasObject = GameObject::Create("Loader Canvas");
    RectTransform::Ensure(canvasObject);
    canvasObject->AddComponent<engine::Canvas>();
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(loader.reference);
    scaler->SetMatchWidthOrHeight(loader.match);
    engine::Transform* canvas = canvasObject->transform();
    AddImage(MakeRect("Background", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}), loader.background);

    RectTransform* introRect =
        MakeRect("Intro", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 600}, loader.skeletonPosition);
    auto* intro = introRect->gameObject()->AddComponent<engine::SkeletonGraphic>(skeleton);
    // The first animation must not repeat: its completion is the signal on which
    // Loader::OnAnimationComplete switches to the loop animation.
    intro->loop = false;
    intro->SetAnimationName(loader.startAnimation);
    introRect->gameObject()->AddComponent<OrientationFix>()->owl = introRect->transform();

    // The holder carries the bar's background and the fill is its child, so Loader shows or hides
    // the whole bar by switching this one object.
    RectTransform* holder =
        MakeRect("ProgressBarHolder", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, loader.barSize, loader.barPosition);
    // Sprites are named by their art path; without one the bar is drawn in its plain colours.
    auto barSprite = [&](const std::string& name) {
        // The sprite's rectangle is the bar size from the layout, 900 by 44 by default, and is the
        // same for the background and the fill.
        return name.empty() ? nullptr : engine::Sprite::Create(name, nullptr, {0, 0, loader.barSize.x, loader.barSize.y});
    };
    AddImage(holder, loader.backColor)->SetSprite(barSprite(loader.backSprite));
    RectTransform* barRect = MakeRect("ProgressBar", holder->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* fill = AddImage(barRect, loader.fillColor);
    fill->SetSprite(barSprite(loader.fillSprite));
    // The image is revealed from 0 to 1 across its width instead of being resized;
    // ProgressBar::Update sets the amount later, and the bar starts empty.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillAmount(0);
    // The text sits on the same object as the fill image and the ProgressBar, because
    // ProgressBar::FindParts looks for both on its own object.
    auto* label = barRect->gameObject()->AddComponent<engine::Text>();
    label->SetColor(loader.textColor);
    label->SetFontSize(loader.fontSize);
    NumberLabelStyle::Apply(*label);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    auto* bar = barRect->gameObject()->AddComponent<ProgressBar>();

    // The Loader gets an object of its own, outside the bar holder that it switches off in Awake,
    // so hiding the bar does not affect the component that must show it again.
    GameObject* loaderObject = GameObject::Create("Loader");
    auto* audio = loaderObject->AddComponent<engine::AudioSource>();
    // The intro sound has to wait for the animation's "sound" event, where Loader sets the clip
    // and plays it.
    audio->SetPlayOnAwake(false);
    audio->SetOutputAudioMixerGroup(EffectsGroup());
    auto* component = loaderObject->AddComponent<Loader>();
    component->progressBarHolder = holder->gameObject();
    component->progressBar = bar;
    component->sceneToLoad = loader.sceneToLoad;
    component->audioPlayer = audio;
    // Without a sound name the clip stays null, and Loader::OnAnimationEvent then skips playback.
    if (!loader.introSound.empty()) component->intro = engine::AudioClip::Load(loader.introSound);
    component->spine_animation = intro;
    component->loop_animation = loader.loopAnimation;
}

// Kept for the whole run; the transition comes first, as the game manager subscribes to it.
void BuildProgramServices(const SceneLayout& layout) {
    const nlohmann::json* transition = layout.Section(layout.root(), "transition");
    // BuildTransition runs whenever the section exists; the existing Instance counts only when
    // nothing was built here. With neither, the GameManager is left out, while the other managers
    // are created regardless.
    bool haveTransition = (transition && BuildTransition(layout, *transition)) || SceneTransitionManager::Instance;
    if (haveTransition) GameObject::Create("GameManager")->AddComponent<GameManager>();
    GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
    GameObject::Create("UIManager")->AddComponent<UIManager>();
}

}  // namespace

void BuildIntroScene() {
    // Runs before the layout's transition sounds and the intro clip are looked up.
    engine::SoundManifest::Register();
    auto layout = SceneLayout::Load("Plumora_Intro");
    if (!layout) {
        platform::Log::Error("Loader: the intro scene has no layout; loading the start scene");
        Loader::LoadNextScene("");
        return;
    }
    // Nothing wakes until the whole scene exists, so every field set below is seen in Awake.
    engine::Engine& engine = engine::Engine::Current();
    // Must be matched by EndBatch on each path. The missing layout is therefore handled before
    // this line, and the early returns in BuildLoader leave only that function, so control still
    // comes back to EndBatch.
    engine.BeginBatch();
    BuildSceneFoundation(*layout);
    BuildProgramServices(*layout);
    if (const nlohmann::json* loader = layout->Section(layout->root(), "loader")) {
        BuildLoader(*layout, *loader);
    } else {
        platform::Log::Error("Scene layout " + layout->source() + " has no loader; loading the start scene");
        Loader::LoadNextScene("");
    }
    engine.EndBatch();
}
