/*
 * Builds the colouring screen and runs it: a picture list and a painting face. BuildDrawingUI
 * creates the objects and listeners, Start fills the palettes from the catalogue, and
 * SetUpPictureButtons fills the list. A press on a picture, brush or palette item updates the
 * screen and is passed on to the ColoringController, which is looked up afresh each time and may
 * be null. Palette items are named by group and item as in the catalogue, while the swatch lists
 * are flat; GetPaletteIndex turns one into the other, so both must keep the same order.
 */
#include "minigames/drawing/DrawingUI.h"

#include <algorithm>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "foundation/scene/GameManager.h"
#include "foundation/sound/SoundManager.h"
#include "minigames/drawing/ColoringController.h"
#include "platform/Log.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

// Null until the controller exists, and the scene creates it after this screen, so callers look it
// up at the moment of use and test the result.
ColoringController* Controller() { return ColoringController::Instance.get(); }

// Both anchors sit on one point, so the size delta is the real size and the position runs from
// that anchor point to the object's centre.
RectTransform* Rect(GameObject* object, Vec2 anchor, Vec2 size, Vec2 position) {
    RectTransform* rect = RectTransform::Ensure(object);
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// The sprite's rectangle is given the same size as the element. Pass false for raycast on marks
// and icons that lie over a button, so that they do not take the press meant for it.
engine::Image* Picture(const std::string& name, engine::Transform* parent, const std::string& art, Vec2 anchor,
                       Vec2 size, Vec2 position, bool raycast) {
    GameObject* object = GameObject::Create(name, parent);
    Rect(object, anchor, size, position);
    auto* image = object->AddComponent<engine::Image>();
    image->SetSprite(engine::Sprite::Create(art, nullptr, {0, 0, size.x, size.y}));
    image->SetRaycastTarget(raycast);
    return image;
}

// The listeners given here hold a Ref to the screen and test it before use, since a raw pointer
// could outlive the screen.
engine::Button* Pressable(engine::Image* image, std::function<void()> onClick, const engine::Object* owner) {
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    button->onClick.AddListener(owner, std::move(onClick));
    return button;
}

// Anchored to opposite corners with no extra size, the object follows its parent's size when that
// changes.
void Fill(GameObject* object) {
    RectTransform* rect = RectTransform::Ensure(object);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
}

// The painting face's geometry, in canvas pixels of the 2048 x 1536 reference.
constexpr Vec2 kSwatch{118, 118};
constexpr float kSwatchGap = 18;
constexpr Vec2 kBrush{150, 150};
constexpr Vec2 kTab{150, 96};

}  // namespace

// Indexes used in this class refer to the catalogue returned here. The palettes are built from it
// once, so a controller with its own catalogue must have it set before Start for swatches and
// picks to agree.
const DrawingCatalogue& DrawingUI::Catalogue() const {
    ColoringController* controller = Controller();
    return controller && controller->catalogue ? *controller->catalogue : DrawingCatalogue::Shared();
}

void DrawingUI::Start() {
    // A second run would append another set of swatches to the lists and break the match between
    // list place and palette index.
    if (started_) return;
    started_ = true;
    engine::Camera* main = engine::Camera::main();
    // Squarer screens scale by width alone: 2048 x 1536 has an aspect of 1.33 and takes this
    // branch, while a 16:9 screen, at 1.78, keeps the scaler's own setting.
    if (canvasScaler && main && main->aspect() <= 1.5f) canvasScaler->SetMatchWidthOrHeight(0);
    BuildPalettes();
    clickedBrush = -1;
    OnClickBrush(static_cast<int>(ColoringController::BrushType::Large));
    // Must come after BuildPalettes, since the mark is placed under a swatch from the list built
    // there.
    OnClickPaletteItem(PaletteType::Color, 0, 0, true);
    if (GameUI) GameUI->SetActive(false);
    if (SelectionUI) SelectionUI->SetActive(true);
}

void DrawingUI::BuildPalettes() {
    const DrawingCatalogue& catalogue = Catalogue();
    engine::Ref<DrawingUI> self(this);
    // Swatches step by 118 + 18 = 136, so the first three stand at x -700, -564 and -428. The
    // holder argument plays no part in the result.
    auto place = [](engine::Transform* holder, int index) {
        // Swatches stand in one row along the palette.
        return Vec2{-700 + index * (kSwatch.x + kSwatchGap), 0};
    };
    // The three holders are indexed directly below, so with fewer of them no palette is built at
    // all.
    if (ButtonsHolder.size() < 3) return;
    // Counts on across groups, so a swatch's place in the row and in colorButtonTransforms equals
    // what GetPaletteIndex returns for it.
    int running = 0;
    for (size_t j = 0; j < catalogue.colorGroups.size(); ++j)
        for (size_t k = 0; k < catalogue.colorGroups[j].size(); ++k) {
            engine::Image* swatch = Picture("Colour", ButtonsHolder[0]->transform(), "drawing/swatch", {0.5f, 0.5f}, kSwatch,
                                            place(nullptr, running++), true);
            swatch->SetColor(catalogue.colorGroups[j][k]);
            // Copied for the listener to capture by value; the loop counters will have moved on by
            // the time of a press.
            const int group = static_cast<int>(j), item = static_cast<int>(k);
            Pressable(swatch, [self, group, item] {
                if (self) self->OnClickPaletteItem(PaletteType::Color, group, item, true);
            }, this);
            colorButtonTransforms.push_back(swatch->transform());
        }
    // Effects have their own row and their own list, so the count starts again at zero.
    running = 0;
    for (size_t i = 0; i < catalogue.effectGroups.size(); ++i)
        for (size_t k = 0; k < catalogue.effectGroups[i].size(); ++k) {
            GameObject* object = GameObject::Create("Effect", ButtonsHolder[1]->transform());
            Rect(object, {0.5f, 0.5f}, kSwatch, place(nullptr, running++));
            auto* image = object->AddComponent<engine::RawImage>();
            image->SetTexture(catalogue.effectGroups[i][k].Tile());
            image->SetRaycastTarget(true);
            const int group = static_cast<int>(i), item = static_cast<int>(k);
            object->AddComponent<engine::Button>()->onClick.AddListener(this, [self, group, item] {
                if (self) self->OnClickPaletteItem(PaletteType::Effect, group, item, true);
            });
            effectsButtonTransforms.push_back(object->transform());
        }
    for (size_t a = 0; a < catalogue.frames.size(); ++a) {
        GameObject* object = GameObject::Create("Frame", ButtonsHolder[2]->transform());
        Rect(object, {0.5f, 0.5f}, kSwatch, place(nullptr, static_cast<int>(a)));
        auto* image = object->AddComponent<engine::RawImage>();
        // The swatch shows the real frame around a tiny canvas. With the default width of 48 the
        // picture is 60 + 2 * 48 = 156 pixels a side, scaled down to the swatch.
        image->SetTexture(catalogue.frames[a].Around({60, 60}));
        image->SetRaycastTarget(true);
        const int item = static_cast<int>(a);
        object->AddComponent<engine::Button>()->onClick.AddListener(this, [self, item] {
            // Frames have no groups, so the item number fills both places. The last argument is
            // false: the palette mark stays under the colour or effect it was on.
            if (self) self->OnClickPaletteItem(PaletteType::Frame, item, item, false);
        });
        framesButtonTransforms.push_back(object->transform());
    }
    ActivateButton(0, false);
}

// The tab images, item holders and tab backs are parallel lists in PaletteType order, each checked
// for length and null by itself. A type outside the list switches every tab off.
void DrawingUI::ActivateButton(int type, bool playSound) {
    for (size_t i = 0; i < PaletteButtons.size(); ++i) {
        const bool on = static_cast<int>(i) == type;
        if (engine::Image* tab = PaletteButtons[i].get())
            tab->SetSprite(engine::Sprite::Create(on ? "drawing/tab_on" : "drawing/tab_off", nullptr, {0, 0, kTab.x, kTab.y}));
        if (i < ButtonsHolder.size() && ButtonsHolder[i]) ButtonsHolder[i]->SetActive(on);
        if (i < tabs.size() && tabs[i]) tabs[i]->SetActive(on);
    }
    if (playSound) SoundManager::Play(&ButtonClick);
}

// Moves the mark and remembers the index, but does not tell the controller; the brush button's own
// listener does that with SetBrush. Start uses this method alone to show the large brush as
// chosen.
void DrawingUI::OnClickBrush(int index) {
    SoundManager::Play(&ButtonClick);
    clickedBrush = index;
    engine::Transform* mark = brushMark.get();
    if (!mark) return;
    // An index without a button hides the mark instead of leaving it on the former brush.
    if (index < 0 || index >= static_cast<int>(brushButtonGO.size()) || !brushButtonGO[index]) {
        mark->gameObject()->SetActive(false);
        return;
    }
    mark->gameObject()->SetActive(true);
    // The mark becomes a child of the brush, drawn last so that it lies on top. Its local position
    // and scale are then reset, because those it had belonged to another parent.
    mark->SetParent(brushButtonGO[index]->transform(), false);
    mark->SetAsLastSibling();
    mark->SetLocalPosition({0, 0, 0});
    mark->SetLocalScale({1, 1, 1});
}

// Adds up the sizes of the groups before the chosen one. With groups of 4 and 6 colours, group 1
// item 2 gives 4 + 2 = 6. The item itself is not checked against its group, so callers must test
// the result against the button list. Frames give 0.
int DrawingUI::GetPaletteIndex(PaletteType type, int itemListIndex, int itemIndex) const {
    const DrawingCatalogue& catalogue = Catalogue();
    int index = 0;
    if (type == PaletteType::Color) {
        for (int j = 0; j < itemListIndex && j < static_cast<int>(catalogue.colorGroups.size()); ++j)
            index += static_cast<int>(catalogue.colorGroups[j].size());
        return index + itemIndex;
    }
    if (type == PaletteType::Effect) {
        for (int j = 0; j < itemListIndex && j < static_cast<int>(catalogue.effectGroups.size()); ++j)
            index += static_cast<int>(catalogue.effectGroups[j].size());
        return index + itemIndex;
    }
    return 0;
}

void DrawingUI::OnClickPaletteItem(PaletteType type, int group, int item, bool setMarkParent) {
    ColoringController* controller = Controller();
    const DrawingCatalogue& catalogue = Catalogue();
    // The selection is stored first, so it is already current when OnSetEffect, which takes no
    // arguments, is called below.
    if (controller) {
        controller->selectedPaletteType = type;
        controller->selectedDrawingItemIndex = item;
        controller->selectedDrawingItemGroupIndex = group;
    }
    const int running = GetPaletteIndex(type, group, item);
    engine::Transform* mark = paletteMark.get();
    // Does nothing unless the caller asked for it and the swatch exists. As a child of the swatch,
    // the mark also disappears when that palette's holder is switched off.
    auto markUnder = [&](const std::vector<engine::Ref<engine::Transform>>& buttons) {
        if (!setMarkParent || !mark || running < 0 || running >= static_cast<int>(buttons.size()) || !buttons[running]) return;
        mark->SetParent(buttons[running].get(), false);
        mark->SetAsLastSibling();
    };
    if (type == PaletteType::Frame) {
        if (controller) controller->SetFrame(item);
    } else if (type == PaletteType::Effect) {
        markUnder(effectsButtonTransforms);
        if (controller) controller->OnSetEffect();
    } else {
        markUnder(colorButtonTransforms);
        // Start and OpenPicture ask for colour 0 of group 0 without knowing that there is one;
        // with an empty palette the controller's colour is left as it was.
        if (controller && group >= 0 && group < static_cast<int>(catalogue.colorGroups.size()) && item >= 0 &&
            item < static_cast<int>(catalogue.colorGroups[group].size()))
            controller->SetDrawColor(catalogue.colorGroups[group][item]);
    }
    if (mark) {
        // Set again after the change of parent. The mark is 70 wide, so at 1.9 it measures 133 and
        // stands out about 7 beyond each edge of a 118 swatch.
        mark->SetLocalScale({paletteMarkSizeMulti, paletteMarkSizeMulti, paletteMarkSizeMulti});
        mark->SetLocalPosition({0, 0, 0});
    }
    SoundManager::Play(&ButtonClick);
}

// Takes catalogue indexes in the order they are to be offered. It can be called again: the former
// buttons are destroyed first. Each button remembers both its place in this list and its catalogue
// index.
void DrawingUI::SetUpPictureButtons(const std::vector<int>& spawnedTemplatesIndex) {
    for (auto& button : pictureButtons)
        if (button) engine::Destroy(button.get());
    pictureButtons.clear();
    if (!gridLayoutGroup) return;
    const DrawingCatalogue& catalogue = Catalogue();
    engine::Ref<DrawingUI> self(this);
    const int columns = 3;
    const Vec2 card{520, 420};
    for (size_t i = 0; i < spawnedTemplatesIndex.size(); ++i) {
        const int t = spawnedTemplatesIndex[i];
        // An index outside the catalogue is passed over, and since places are worked out from i,
        // its spot in the grid stays empty.
        if (t < 0 || t >= static_cast<int>(catalogue.templates.size())) continue;
        // Three to a row, centred on the middle column. Entry 4 falls in column 1, row 1, so its
        // card stands at x 0 and y 230 - 460 = -230.
        const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        engine::Image* background = Picture("PictureButton", gridLayoutGroup->transform(), "drawing/picture_card",
                                            {0.5f, 0.5f}, card,
                                            {(column - 1) * (card.x + 40), 230 - row * (card.y + 40)}, true);
        // Child 0 the picture, child 1 the corner badge (unused: every picture is open).
        GameObject* art = GameObject::Create("Picture", background->transform());
        const DrawingTemplate& chosen = catalogue.templates[t];
        // The largest scale that keeps the line art's proportions and leaves 30 free on each side.
        // A 1024 x 768 canvas gets min(460 / 1024, 360 / 768) = 0.449, which makes it 460 x 345.
        const float fit = std::min((card.x - 60) / chosen.canvasSize.x, (card.y - 60) / chosen.canvasSize.y);
        Rect(art, {0.5f, 0.5f}, {chosen.canvasSize.x * fit, chosen.canvasSize.y * fit}, {0, 0});
        art->AddComponent<engine::RawImage>()->SetTexture(chosen.LineArt());
        GameObject* badge = GameObject::Create("Badge", background->transform());
        Rect(badge, {1, 1}, {80, 80}, {-40, -40});
        badge->SetActive(false);
        const int index = static_cast<int>(i);
        auto* button = background->gameObject()->AddComponent<engine::Button>();
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(this, [self, index, t] {
            if (self) self->ClickPicture(index, t);
        });
        pictureButtons.push_back(background->gameObject());
    }
}

// The screen is switched to the painting face first, then the controller opens the picture. Only
// the catalogue index goes to the controller; the place in the list stays here as pictureIndex.
void DrawingUI::ClickPicture(int index, int templateIndex) {
    SoundManager::Play(&ButtonClick);
    OpenPicture(index, templateIndex);
    if (ColoringController* controller = Controller()) controller->OpenPicture(templateIndex, true);
}

void DrawingUI::SetUpPaletteButtons(bool frameActive) {
    if (PaletteButtons.size() > 2 && PaletteButtons[2]) PaletteButtons[2]->gameObject()->SetActive(frameActive);
}

void DrawingUI::OpenPicture(int index, int templateIndex) {
    pictureIndex = index;
    const DrawingCatalogue& catalogue = Catalogue();
    // The frame tab is offered only if the picture asks for a frame and the catalogue has at least
    // one. A bad template index counts as no frame.
    const bool frame = templateIndex >= 0 && templateIndex < static_cast<int>(catalogue.templates.size()) &&
                       catalogue.templates[templateIndex].needsFrame && !catalogue.frames.empty();
    SetUpPaletteButtons(frame);
    if (GameUI) GameUI->SetActive(true);
    if (SelectionUI) SelectionUI->SetActive(false);
    engine::Ref<DrawingUI> self(this);
    // The first colour is chosen again for every picture, through a delayed call; the Ref covers
    // the screen being destroyed before that call runs.
    DelayedCall(0, [self] {
        if (self) self->OnClickPaletteItem(PaletteType::Color, 0, 0, true);
    });
}

// Finds the camera size, half the visible height in world units, at which the picture fits the
// place. On a 2048 x 1536 screen with a place of 1500 x 1020 pixels, a 10.24 x 7.68 picture needs
// 3.84 / 0.732 = 5.24 for its width and 3.84 / 0.664 = 5.78 for its height; the larger is used.
engine::Vec3 DrawingUI::CalculatePicturePos(engine::Vec2 imageSize) {
    const float screenW = static_cast<float>(std::max(1, engine::Screen::width()));
    const float screenH = static_cast<float>(std::max(1, engine::Screen::height()));
    float placeW = screenW, placeH = screenH;
    engine::Vec3 centre{screenW / 2, screenH / 2, 0};
    if (RectTransform* place = PicturePlace.get()) {
        // Corner 0 is the lower left and corner 2 the upper right, read here as screen pixels. The
        // floor of 1 keeps a place not yet laid out from causing a division by zero.
        auto corners = place->GetWorldCorners();
        placeW = std::max(1.0f, corners[2].x - corners[0].x);
        placeH = std::max(1.0f, corners[2].y - corners[0].y);
        centre = (corners[0] + corners[2]) * 0.5f;
    }
    float size = imageSize.x * screenH / screenW * 0.5f / (placeW / screenW);
    // Tall pictures keep their height inside the place too, clear of the palette.
    size = std::max(size, imageSize.y * 0.5f / (placeH / screenH));
    // Done before the conversion below, because where a screen point falls in the world depends on
    // the camera's size.
    if (ColoringController* controller = Controller()) controller->SetGameCameraSize(size);
    engine::Camera* camera = Controller() && Controller()->gameCamera ? Controller()->gameCamera.get() : engine::Camera::main();
    if (!camera) return {0, 0, 0};
    engine::Vec3 world = camera->ScreenToWorldPoint({centre.x, centre.y, 10});
    // Only x and y are kept; the picture lies on the plane z = 0 whatever depth was used for the
    // conversion.
    return {world.x, world.y, 0};
}

void DrawingUI::ExitMinigame() {
    if (exiting_) return;
    // Comes before the manager check, so multi-touch is on again even if the scene cannot be
    // changed.
    engine::Input::SetMultiTouchEnabled(true);
    SoundManager::Play(&ButtonClick);
    GameManager* game = GameManager::Instance.get();
    if (!game) {
        platform::Log::Error("DrawingUI: no game manager to go back to the house");
        return;
    }
    // Keeps the result of the request: once it is accepted further presses are ignored, and if it
    // is refused the home button can be tried again.
    exiting_ = game->ChangeScene("House");
}

void DrawingUI::SetGameUIActive(bool active) {
    if (GameUI) GameUI->SetActive(active);
}

// ---- building ----

DrawingUI* BuildDrawingUI(engine::Transform* canvas) {
    if (!canvas) return nullptr;
    GameObject* root = GameObject::Create("DrawingUI", canvas);
    Fill(root);
    auto* ui = root->AddComponent<DrawingUI>();
    ui->ButtonClick = SoundItem("ButtonClick");
    ui->canvasScaler = canvas->gameObject()->GetComponent<engine::CanvasScaler>();
    // Captured by the listeners below in place of the raw pointer.
    engine::Ref<DrawingUI> self(ui);

    // The picture list.
    GameObject* selection = GameObject::Create("SelectionUI", root->transform());
    Fill(selection);
    ui->SelectionUI = selection;
    GameObject* grid = GameObject::Create("Pictures", selection->transform());
    ui->gridLayoutGroup = Rect(grid, {0.5f, 0.5f}, {1700, 900}, {0, -40});
    Pressable(Picture("Home", selection->transform(), "drawing/home_button", {0, 1}, {170, 170}, {130, -130}, true),
              [self] {
                  if (self) self->ExitMinigameViaHomeButton();
              },
              ui);

    // The painting face.
    GameObject* game = GameObject::Create("GameUI", root->transform());
    Fill(game);
    ui->GameUI = game;
    GameObject* place = GameObject::Create("PicturePlace", game->transform());
    // Leaves room for the tools. On the 2048 x 1536 reference it spans x 314 to 1814 and y 408 to
    // 1428, while the brushes end at x 205 and the palette tabs at y 310.
    ui->PicturePlace = Rect(place, {0.5f, 0.5f}, {1500, 1020}, {40, 150});
    Pressable(Picture("Home", game->transform(), "drawing/home_button", {0, 1}, {170, 170}, {130, -130}, true),
              [self] {
                  if (self) self->ExitMinigameViaHomeButton();
              },
              ui);
    // BuildDrawingScene looks this object up by the name "Done" under GameUI.
    engine::Image* done = Picture("Done", game->transform(), "drawing/done_button", {1, 1}, {210, 210}, {-150, -150}, true);
    Pressable(done, [] {
        if (ColoringController* controller = Controller()) controller->Done();
    }, ui);

    // Brushes down the left side, in BrushType order.
    const char* brushArt[4] = {"drawing/brush_small", "drawing/brush_medium", "drawing/brush_large", "drawing/eraser"};
    // The loop number is the brush index given to SetBrush, so the order of the art must follow
    // BrushType. The buttons stand 180 apart, at y 360, 180, 0 and -180.
    for (int i = 0; i < 4; ++i) {
        engine::Image* brush = Picture("Brush", game->transform(), brushArt[i], {0, 0.5f}, kBrush,
                                       {130, 360 - i * (kBrush.y + 30)}, true);
        Pressable(brush, [self, i] {
            if (!self) return;
            self->OnClickBrush(i);
            if (ColoringController* controller = Controller()) controller->SetBrush(i);
        }, ui);
        ui->brushButtonGO.push_back(brush->gameObject());
    }
    engine::Image* brushMark = Picture("BrushMark", game->transform(), "drawing/brush_mark", {0.5f, 0.5f}, kBrush, {0, 0}, false);
    ui->brushMark = brushMark->transform();

    // The palette along the bottom: three tabs over their rows of items.
    engine::Image* palette = Picture("Palette", game->transform(), "drawing/palette_back", {0.5f, 0}, {1640, 190}, {40, 120}, true);
    ui->paletteBackground = palette->rectTransform();
    const char* tabArt[3] = {"drawing/tab_colours", "drawing/tab_effects", "drawing/tab_frames"};
    // Each pass adds one entry to PaletteButtons, ButtonsHolder and tabs, which keeps the three
    // lists in step; entry i belongs to PaletteType i.
    for (int i = 0; i < 3; ++i) {
        engine::Image* tab = Picture("Tab", game->transform(), "drawing/tab_off", {0.5f, 0}, kTab,
                                     {-620 + i * (kTab.x + 20), 262}, true);
        Picture("Icon", tab->transform(), tabArt[i], {0.5f, 0.5f}, {72, 72}, {0, 0}, false);
        Pressable(tab, [self, i] {
            if (self) self->OnClickTopButton(i);
        }, ui);
        ui->PaletteButtons.push_back(tab);
        // The three holders cover the same area of the palette, so ActivateButton must leave only
        // one of them active.
        GameObject* holder = GameObject::Create("Items", palette->transform());
        Rect(holder, {0.5f, 0.5f}, {1600, 150}, {0, 0});
        ui->ButtonsHolder.push_back(holder);
        GameObject* background = GameObject::Create("TabBack", palette->transform());
        Rect(background, {0.5f, 0.5f}, {1600, 150}, {0, 0});
        ui->tabs.push_back(background);
    }
    // Starts on the palette itself and is moved under a swatch by the first colour choice in
    // Start.
    engine::Image* mark = Picture("PaletteMark", palette->transform(), "drawing/palette_mark", {0.5f, 0.5f}, {70, 70}, {0, 0}, false);
    ui->paletteMark = mark->transform();
    return ui;
}
