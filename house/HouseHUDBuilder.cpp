/*
 * Builds the house's on-screen interface in code: a star bar with its reward slot, a set of
 * round-the-edge buttons, and the windows these open. BuildHouseHUD works from the outside in,
 * making a stretched root, then a safe area, then the pieces inside it, and only then hands the
 * finished pieces to CurrencySlider and HouseUI, which use them afterwards. Small helpers place
 * rectangles, pictures and particle systems the same way each time. Flying stars and landing
 * sparkles are not made here but described as build functions that run when one is wanted. Button
 * handlers look up their window at the moment of the click, so the windows can be created after
 * the buttons.
 */
#include "house/HouseHUDBuilder.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/currency/CurrencySlider.h"
#include "foundation/window/CanvasReferences.h"
#include "house/HouseController.h"
#include "house/HouseUI.h"
#include "house/hints/CreatureHints.h"
#include "platform/Log.h"
#include "screens/InventoryItemUI.h"
#include "screens/windows/DataFolderNotice.h"
#include "screens/windows/ParentalGate.h"
#include "screens/windows/PetsCollectionUI.h"
#include "screens/windows/SettingsPopUpUI.h"
#include "screens/windows/ShopUI.h"
#include "screens/windows/WindowParts.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

// The bar's picture and, below it, the side of the square reward slot. The layout derives from
// both: the whole star bar is 600 + 170 = 770 wide, so a change to either moves its parts
// together.
constexpr Vec2 kBarSize{600, 72};
constexpr float kSlotSize = 170;

// Both anchors are the same point, so the size is the literal size and does not depend on the
// parent. With anchor {0.5, 1} and position {-40, -110} the centre lies 40 left of the middle of
// the parent's top edge and 110 below it.
RectTransform* Rect(GameObject* object, Vec2 size, Vec2 position, Vec2 anchor = {0.5f, 0.5f}) {
    RectTransform* rect = RectTransform::Ensure(object);
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// An empty art name leaves the image without a sprite, as for the reward slot's icon. The size
// serves both as the size on screen and as the sprite's rectangle.
engine::Image* Picture(const std::string& name, engine::Transform* parent, const std::string& art, Vec2 size,
                       Vec2 position = {}) {
    GameObject* object = GameObject::Create(name, parent);
    Rect(object, size, position);
    auto* image = object->AddComponent<engine::Image>();
    if (!art.empty()) image->SetSprite(engine::Sprite::Create(art, nullptr, {0, 0, size.x, size.y}));
    // The HUD shows; the house under it keeps every finger.
    image->SetRaycastTarget(false);
    return image;
}

// The same number of seconds sets the system's duration and the particles' lifetime. Since it does
// not play on awake, it stays still until other code starts it.
engine::ParticleSystem* Sparkle(const char* name, engine::Transform* parent, float seconds, bool loop) {
    GameObject* object = GameObject::Create(name, parent);
    Rect(object, {64, 64}, {});
    auto* system = object->AddComponent<engine::ParticleSystem>();
    system->main().loop = loop;
    system->main().duration = seconds;
    system->main().startLifetime = seconds;
    system->main().playOnAwake = false;
    return system;
}

}  // namespace

void BuildHouseHUD(HouseController& house) {
    CanvasReferences* canvas = engine::FindObjectOfType<CanvasReferences>();
    if (!canvas) {
        platform::Log::Error("House: no main canvas for the star bar; stars are paid without it");
        return;
    }
    GameObject* hud = GameObject::Create("HouseHUD", canvas->transform());
    RectTransform* hudRect = RectTransform::Ensure(hud);
    // Anchors at opposite corners with a zero size delta make the rectangle exactly as large as
    // its parent and keep it so when the parent changes size. The safe area and the fill area use
    // the same pair of settings.
    hudRect->SetAnchors({0, 0}, {1, 1});
    hudRect->SetSizeDelta({0, 0});
    // Everything stands in the safe area, which the HUD fits to the screen every time it changes.
    GameObject* safe = GameObject::Create("SafeArea", hud->transform());
    RectTransform* safeRect = RectTransform::Ensure(safe);
    safeRect->SetAnchors({0, 0}, {1, 1});
    safeRect->SetSizeDelta({0, 0});

    // The bar along the top edge, the reward slot at its right end.
    GameObject* barObject = GameObject::Create("StarBar", safe->transform());
    Rect(barObject, {kBarSize.x + kSlotSize, kSlotSize}, {-40, -110}, {0.5f, 1});
    // The bar is shifted left by half a slot, 85, so it runs from -385 to 215 in the 770 wide
    // parent. The slot below is centred at 300 and runs from 215 to 385, so the two meet without
    // gap or overlap.
    Picture("Back", barObject->transform(), "ui/star_bar_back", kBarSize, {-kSlotSize * 0.5f, 0});
    GameObject* sliderObject = GameObject::Create("Slider", barObject->transform());
    // The slider is 576 by 52, which leaves a margin of 12 at each end of the bar's back and 10
    // above and below.
    Rect(sliderObject, kBarSize - Vec2{24, 20}, {-kSlotSize * 0.5f, 0});
    auto* slider = sliderObject->AddComponent<engine::Slider>();
    GameObject* fillArea = GameObject::Create("FillArea", sliderObject->transform());
    RectTransform* fillAreaRect = RectTransform::Ensure(fillArea);
    fillAreaRect->SetAnchors({0, 0}, {1, 1});
    fillAreaRect->SetSizeDelta({0, 0});
    engine::Image* fill = Picture("Fill", fillArea->transform(), "ui/star_bar_fill", kBarSize);
    RectTransform* fillRect = fill->GetComponent<RectTransform>();
    // Takes back the size Picture has just given. With a zero size delta the extent of the fill
    // comes from its anchors alone; the 600 by 72 would otherwise be added on top.
    fillRect->SetSizeDelta({0, 0});
    slider->SetFillRect(fillRect);
    // The bar only displays a value, so a finger must not be able to drag it.
    slider->SetInteractable(false);
    engine::ParticleSystem* fillParticle = Sparkle("FillParticle", fillArea->transform(), 0.4f, true);
    RectTransform* particleRect = fillParticle->GetComponent<RectTransform>();
    // Moves the anchor from the centre, where Sparkle put it, to the left edge at half height, so
    // positions along the bar are measured from that end.
    particleRect->SetAnchors({0, 0.5f}, {0, 0.5f});

    GameObject* slot = GameObject::Create("RewardSlot", barObject->transform());
    Rect(slot, {kSlotSize, kSlotSize}, {kBarSize.x * 0.5f, 0});
    auto* cellBack = slot->AddComponent<engine::Image>();
    cellBack->SetSprite(engine::Sprite::Create("ui/inventory_cell", nullptr, {0, 0, kSlotSize, kSlotSize}));
    cellBack->SetRaycastTarget(false);
    auto* cell = slot->AddComponent<InventoryItemUI>();
    cell->backgroundImage = cellBack;
    // The icon starts without a picture because this code does not choose one; the cell keeps the
    // image to fill in later.
    cell->itemImage = Picture("Icon", slot->transform(), "", {128, 128});
    // The badge sits over the slot's lower right corner and sticks out a little: 56 + 42 = 98
    // against the slot's edge at 85, and 58 + 32 = 90 against 85 below.
    engine::Image* countBack = Picture("CountBack", slot->transform(), "ui/inventory_count", {84, 64}, {56, -58});
    cell->itemCountImage = countBack;
    GameObject* label = GameObject::Create("Count", countBack->transform());
    Rect(label, {84, 64}, {});
    auto* text = label->AddComponent<engine::Text>();
    text->SetFontSize(44);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    cell->Text = text;
    engine::ParticleSystem* rewardParticle = Sparkle("RewardParticle", slot->transform(), 0.8f, false);

    // Added last, once each part it is given exists. The currency names are read from the house at
    // this point, so the house needs them set before this function is called.
    auto* bar = barObject->AddComponent<CurrencySlider>();
    bar->mainCurrency = CurrencyItem(house.rewardCurrency.name);
    bar->starCurrency = CurrencyItem(house.rewardStarCurrency.name);
    bar->flyingCurrencySortingID = 40;
    bar->currencySlider = slider;
    bar->currencySlot = slot;
    bar->sliderFillParticle = fillParticle;
    bar->rewardCurrencyEarnedParticle = rewardParticle;
    bar->currencyRewardIsGeneratedSound = SoundItem("RewardCurrencyGenerated");
    bar->currencyFliesToBarSound = SoundItem("StarFliesToBar");
    bar->fillRect = fillAreaRect;
    bar->mainCurrencyRect = slot->GetComponent<RectTransform>();
    bar->starUIPrefab.name = "FlyingStar";
    // Captures nothing, so it can run long after this function has returned. Each call makes a new
    // star under the given parent, and the picture takes no touches.
    bar->starUIPrefab.build = [](engine::Transform* parent) {
        GameObject* star = GameObject::Create("FlyingStar", parent);
        Rect(star, {96, 96}, {});
        auto* image = star->AddComponent<engine::Image>();
        image->SetSprite(engine::Sprite::Create("Sprites/Currencies/star", nullptr, {0, 0, 128, 128}));
        image->SetRaycastTarget(false);
        return star;
    };

    // The button columns: eggs and minigames at the top left, shop and settings at the top right,
    // back-to-start low on the left while the settings window is open.
    auto* ui = hud->AddComponent<HouseUI>();
    ui->safeAreaRect = safeRect;
    ui->starBar = barObject;
    ui->uiClickSound = SoundItem("ButtonClick");
    ui->flyingImagePrefab.name = "FlyingCurrency";
    ui->flyingImagePrefab.build = [](engine::Transform* parent) {
        GameObject* image = GameObject::Create("FlyingCurrency", parent);
        Rect(image, {64, 64}, {});
        image->AddComponent<engine::Image>()->SetRaycastTarget(false);
        return image;
    };
    // A sparkle that swells where a flying currency lands, in front of the lock it hits.
    ui->currencySlotFilledParticle.name = "CurrencySlotFilled";
    // The picture grows from 0.4 to 1.8 of its size in 0.5 seconds, the same time the particle
    // system lasts. Its sorting order of 45 puts it above the 40 given to the flying currency, and
    // the two numbers must keep that order.
    ui->currencySlotFilledParticle.build = [](engine::Transform* parent) {
        GameObject* burst = GameObject::Create("CurrencySlotFilled", parent);
        auto* system = burst->AddComponent<engine::ParticleSystem>();
        system->main().loop = false;
        system->main().duration = 0.5f;
        system->main().startLifetime = 0.5f;
        system->main().playOnAwake = false;
        auto* picture = burst->AddComponent<engine::SpriteRenderer>();
        picture->SetSprite(engine::Sprite::Create("effects/sparkle", nullptr, {0, 0, 128, 128}));
        picture->SetSortingOrder(45);
        burst->transform()->SetLocalScale({0.4f, 0.4f, 0.4f});
        engine::Tweens().Scale(burst->transform(), {1.8f, 1.8f, 1.8f}, {.duration = 0.5f, .target = burst});
        return burst;
    };
    // The click handlers below keep this reference and test it first, so a click that arrives
    // after the interface is gone does nothing.
    engine::Ref<HouseUI> hudRef(ui);
    using windowparts::MakeButton;
    constexpr Vec2 kButton{190, 190};
    // The anchor {0, 1} is the top left corner. A button 190 wide centred at 130 covers 35 to 225,
    // and its neighbour at 340 covers 245 to 435, which leaves a gap of 20. The right-hand pair
    // mirrors these numbers.
    ui->eggsButton = MakeButton("EggsButton", safe->transform(), "hud/eggs_button", kButton, {130, -130}, [] {
                         if (PetsCollectionUI* pets = PetsCollectionUI::Instance.get()) pets->Open();
                     }, {0, 1})->gameObject();
    ui->minigamesButton = MakeButton("MinigamesButton", safe->transform(), "hud/minigames_button", kButton, {340, -130},
                                     [hudRef] {
                                         if (hudRef) hudRef->OpenMinigames();
                                     }, {0, 1})->gameObject();
    // The eggs button's badges: a new creature can be had, and the pulsing reminder of it.
    Picture("NewPetHint", ui->eggsButton->transform(), "hud/badge_new", {70, 70}, {68, 68})
        ->gameObject()->AddComponent<NewPetHint>();
    Picture("PetsHint", ui->eggsButton->transform(), "hud/badge_egg", {80, 80}, {-68, -68})
        ->gameObject()->AddComponent<PetsHint>();
    // Made without a click handler on purpose: the one it gets is attached further down by
    // GuardWithParentalGate. A handler given here would open the settings without asking.
    engine::Button* settings = MakeButton("SettingsButton", safe->transform(), "start_screen/settings_button", kButton,
                                          {-130, -130}, nullptr, {1, 1});
    ui->settingsButton = settings->gameObject();
    engine::Button* shop = MakeButton("ShopButton", safe->transform(), "hud/shop_button", kButton, {-340, -130}, [] {
                               if (ShopUI* window = ShopUI::Instance.get()) window->Open();
                           }, {1, 1});
    ui->shopButton = shop->gameObject();
    ui->backToStartButton = MakeButton("BackToStartButton", safe->transform(), "hud/home_button", kButton, {130, 130},
                                       [hudRef] {
                                           if (hudRef) hudRef->StartScene();
                                       }, {0, 0})->gameObject();

    // The windows the buttons open, over the HUD; the parental gate over everything. Settings
    // are for grown-ups: the gear asks the gate first.
    engine::Transform* canvasTransform = canvas->transform();
    BuildPetsCollectionWindow(canvasTransform);
    // The shop window is also given the star bar's rectangle, so the bar has to be built before
    // this call.
    BuildShopWindow(canvasTransform, barObject->GetComponent<RectTransform>());
    BuildSettingsWindow(canvasTransform);
    GuardWithParentalGate(settings, [] {
        if (SettingsPopUpUI* window = SettingsPopUpUI::Instance.get()) window->Open();
    });
    BuildParentalGate(canvasTransform);
    BuildDataFolderNotice(canvasTransform);
    // The house gets the root object, so hiding it hides the bar and buttons together. The windows
    // hang on the canvas beside it and are not its children. If there was no canvas, this line is
    // not reached and the house's field stays as it was.
    house.houseUI = hud;
}
