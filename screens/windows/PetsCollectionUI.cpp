/*
 * Shows one cell for each entry of the animal data, with a picture that follows the pet's stage
 * and a question mark while it is locked. The window's Start builds the grid once and keeps the
 * eggs by animal key, so that one or all can be redrawn. Each egg also listens for stage changes
 * itself. A tap on a cell asks the house service for that animal, scrolls the camera to it and
 * closes the window; Open works as a toggle.
 */
#include "screens/windows/PetsCollectionUI.h"

#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/sound/SoundManager.h"
#include "kit/analytics/GoogleAnalytics.h"
#include "screens/windows/WindowParts.h"

namespace {
constexpr float kPicture = 190;
}

// ---- EggUI ------------------------------------------------------------------------------------

void EggUI::Awake() {
    // Only a fallback: an image that was assigned from outside is kept.
    if (!mainImage) mainImage = GetComponent<engine::Image>();
}

void EggUI::Start() {
    // The arguments are ignored, so a change of any animal redraws every listening egg.
    stageToken_ = AnimalManager::OnAnimalStateChanged.Add(
        this, [this](const std::string&, AnimalManager::AnimalStage) { UpdateEggSprite(); });
}

void EggUI::OnDestroy() {
    if (stageToken_) AnimalManager::OnAnimalStateChanged.Remove(stageToken_);
}

void EggUI::UpdateEggSprite() {
    if (!mainImage) return;
    AnimalManager* animals = AnimalManager::Instance.get();
    // Without a manager nothing is known about the animal, and it is shown as locked.
    const bool locked = !animals || animals->IsAnimalLocked(animalKey);
    std::string stage = "egg";
    float margin = 110;
    if (!locked) {
        // Stages not named here keep the egg art and its margin, the same look a locked animal has
        // before tinting.
        switch (AnimalManager::GetAnimalStage(animalKey)) {
            case AnimalManager::AnimalStage::Baby:
            case AnimalManager::AnimalStage::Kid:
                stage = "baby";
                margin = 70;
                break;
            case AnimalManager::AnimalStage::Adult:
                stage = "adult";
                margin = 0;
                break;
            default:
                break;
        }
    }
    shownArt = "creatures/" + animalKey + "/" + stage;
    shownMargin = margin;
    // The creatures' art shares one canvas for every stage; the margin frames the smaller ones.
    const float side = kPicture + margin * 0.5f;
    // The side is 190 + 110 / 2 = 245 for an egg, 225 for a baby or kid and 190 for an adult.
    // Sprite and rect both take this side and have to change together.
    mainImage->SetSprite(engine::Sprite::Create(shownArt, nullptr, {0, 0, side, side}));
    // The locked tint belongs to the window, so an egg without one stays white even when locked.
    mainImage->SetColor(locked && petsCollectionUI ? petsCollectionUI->lockedEggColor : engine::Color{1, 1, 1, 1});
    mainImage->rectTransform()->SetSizeDelta({side, side});
    if (questionMarkObject) questionMarkObject->SetActive(locked);
}

// ---- PetsCollectionUI -------------------------------------------------------------------------

void PetsCollectionUI::Awake() {
    UserInterfaceBase::Awake();
    Instance = this;
}

void PetsCollectionUI::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
    UserInterfaceBase::OnDestroy();
}

void PetsCollectionUI::Start() {
    // Built while the window is still active; afterwards it is scaled to zero and switched off
    // until it is opened.
    BuildGrid();
    transform()->SetLocalScale({0, 0, 1});
    if (content) content->SetAnchoredPosition({0, 0});
    gameObject()->SetActive(false);
}

void PetsCollectionUI::BuildGrid() {
    // With no manager alive the data's own instance still supplies the entries, so the grid can be
    // built; its eggs then all appear locked.
    AnimalManagerData* data = AnimalManager::Instance ? AnimalManager::Instance->Data() : AnimalManagerData::Instance();
    if (!data || !content) return;
    engine::Ref<PetsCollectionUI> self(this);
    for (const auto& entry : data->animalDict()) {
        const std::string key = entry.Key;
        engine::GameObject* cell = engine::GameObject::Create(key + "Cell", content->transform());
        windowparts::Rect(cell, {240, 240});
        auto* back = cell->AddComponent<engine::Image>();
        back->SetSprite(engine::Sprite::Create("ui/inventory_cell", nullptr, {0, 0, 240, 240}));
        back->SetRaycastTarget(true);
        auto* button = cell->AddComponent<engine::Button>();
        // The key is captured by value because the local string ends with this loop pass, while
        // the click comes much later.
        button->onClick.AddListener(this, [self, key] {
            if (self) self->InternalOnClickEgg(key);
        });
        engine::Image* picture = windowparts::Picture("Picture", cell->transform(), "", {kPicture, kPicture});
        auto* egg = picture->gameObject()->AddComponent<EggUI>();
        egg->animalKey = key;
        egg->petsCollectionUI = this;
        egg->mainImage = picture;
        egg->questionMarkObject =
            windowparts::Label("QuestionMark", cell->transform(), "?", 110, {200, 200})->gameObject();
        animalEggs[key] = egg;
        // Has to follow the assignments above: it reads the key, the window's tint, the picture
        // and the question mark. Without this call the cell would have no art until the next
        // refresh or stage change.
        egg->UpdateEggSprite();
    }
}

void PetsCollectionUI::RefreshAll() {
    for (auto& [key, egg] : animalEggs)
        if (egg) egg->UpdateEggSprite();
}

void PetsCollectionUI::UpdateEgg(const std::string& animalKey) {
    // A lookup with find leaves the map as it is for an unknown key, where operator[] would add an
    // empty entry.
    auto found = animalEggs.find(animalKey);
    if (found != animalEggs.end() && found->second) found->second->UpdateEggSprite();
}

void PetsCollectionUI::PlayUIClickSound() { SoundManager::Play(&uiClickSound); }

void PetsCollectionUI::Open() {
    // Counted only when this call is really going to open the window, not when it closes it or
    // comes in the middle of a tween.
    if (!isOpen() && !isMoving()) Plumora::GoogleAnalytics::TrackPageview("Pets Collection");
    // A call during a tween is dropped completely, without events and without a refresh.
    if (isMoving()) return;
    if (isOpen()) {
        OnClose.Invoke();
        TweenClose();
        Plumora::GoogleAnalytics::TrackPageview("House");
    } else {
        OnOpen.Invoke();
        TweenOpen();
    }
    // Reached after opening and after closing alike, so the pictures match the current stages
    // either way.
    RefreshAll();
}

void PetsCollectionUI::Close() {
    UserInterfaceBase::Close();
    OnClose.Invoke();
    Plumora::GoogleAnalytics::TrackPageview("House");
}

void PetsCollectionUI::InternalOnClickEgg(const std::string& animalKey) {
    IPetsCollectionHouse* house = engine::Service<IPetsCollectionHouse>::Get();
    engine::Transform* animal = house ? house->AnimalInHouse(animalKey) : nullptr;
    // Also covers a missing house, since `animal` is null then; that makes the use of `house`
    // below valid. A tap on a pet that is not in the house leaves the window open.
    if (!animal) return;
    house->ScrollCameraTo(animal, SCROLL_TIME);
    Close();
}

PetsCollectionUI* BuildPetsCollectionWindow(engine::Transform* canvas) {
    using namespace windowparts;
    if (!canvas) return nullptr;
    engine::GameObject* root = engine::GameObject::Create("PetsCollectionUI", canvas);
    // The root becomes active only at the end, when `content` has been set; BuildGrid returns
    // without making any cells if it is missing.
    root->SetActive(false);
    engine::RectTransform* rootRect = Rect(root, {0, 0});
    rootRect->SetAnchors({0, 0}, {1, 1});
    auto* window = root->AddComponent<PetsCollectionUI>();
    window->uiClickSound = SoundItem("ButtonClick");
    engine::Ref<PetsCollectionUI> ref(window);
    Backdrop(root->transform());
    engine::Image* panel = Picture("Panel", root->transform(), "ui/window_panel", {1600, 1000}, {}, true);
    MakeButton("Close", panel->transform(), "ui/close_button", {120, 120}, {740, 440}, [ref] {
        if (ref) ref->Close();
    });
    Label("Title", panel->transform(), "My Fluffins", 72, {900, 100}, {0, 420});
    engine::GameObject* grid = engine::GameObject::Create("Content", panel->transform());
    window->content = Rect(grid, {1440, 780}, {0, -50});
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    layout->SetCellSize({240, 240});
    layout->SetSpacing({24, 24});
    layout->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    // Five columns need 5 * 240 + 4 * 24 = 1296 of the 1440 width, and three rows need 768 of the
    // 780 height. The area therefore holds fifteen cells; a fourth row would reach past its edge.
    layout->SetConstraintCount(5);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    root->SetActive(true);
    return window;
}
