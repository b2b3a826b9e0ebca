/*
 * Runs the hat minigame from the choice of a hat to the stored picture. LoadHatCatalogue fills the
 * hat and sticker lists, and positions in those lists are the indexes used afterwards. OnClickHat
 * shows a hat, gives it an outline and has Save frame it; CreateStamp then adds stickers to
 * activeStickers, whose order is the stacking order. HatUI::Send starts the ending: Done requests
 * a picture, Save::LateUpdate takes and stores it, and OnDoneCallBack pays the reward and leaves
 * for the house. Save needs a framed hat, so a hat has to be picked before anything is sent.
 */
#include "minigames/hats/HatDecoration.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "foundation/scene/GameManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/touch/TouchControls.h"
#include "items/store/CraftedItemBase.h"
#include "items/store/CraftedItemsManager.h"
#include "kit/analytics/GoogleAnalytics.h"
#include "minigames/drawing/TextureExtension.h"
#include "minigames/frame/MinigameManager.h"
#include "minigames/hats/Stickers.h"
#include "platform/Log.h"
#include "platform/codec/Json.h"

namespace HatDecoration {

using engine::Vec2;
using engine::Vec3;

namespace {

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// An absent key and a malformed pair look the same to the caller, which skips the entry in both
// cases.
std::optional<Vec2> Pair(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
        return std::nullopt;
    return Vec2{(*it)[0].get<float>(), (*it)[1].get<float>()};
}

}  // namespace

// Appends to both lists and returns false only when the file as a whole cannot be used. A bad
// entry is logged and left out, and the entries after it move up by one index; an absent list
// counts as empty.
bool LoadHatCatalogue(std::vector<HatInfo>& hats, std::vector<StickerInfo>& stickers, const std::string& path) {
    auto asset = engine::Resources::Load<engine::TextAsset>(path);
    // The empty parse only gives both branches the same type. The test for the asset below decides
    // the case of a missing file.
    auto parsed = asset ? platform::Json::Parse(asset->text) : platform::Json::Parse("");
    if (!asset || !parsed || !parsed.value().is_object()) {
        platform::Log::Error("HatDecoration: the catalogue " + path + " is missing or damaged");
        return false;
    }
    const nlohmann::json& doc = parsed.value();
    for (const auto& entry : doc.value("hats", nlohmann::json::array())) {
        auto size = entry.is_object() ? Pair(entry, "size") : std::nullopt;
        if (!entry.is_object() || !entry.contains("sprite") || !entry["sprite"].is_string() || !size) {
            platform::Log::Error("HatDecoration: " + path + ": a hat needs a \"sprite\" and a \"size\"; it is skipped");
            continue;
        }
        HatInfo hat;
        hat.sprite = entry["sprite"].get<std::string>();
        hat.size = *size;
        // Optional: without exactly three values the hat keeps its default offset.
        if (auto offset = entry.find("offset"); offset != entry.end() && offset->is_array() && offset->size() == 3)
            hat.offset = {(*offset)[0].get<float>(), (*offset)[1].get<float>(), (*offset)[2].get<float>()};
        // Points that are not pairs are dropped. If fewer than three remain, OnClickHat uses the
        // picture's rectangle instead.
        for (const auto& point : entry.value("outline", nlohmann::json::array()))
            if (point.is_array() && point.size() == 2) hat.outline.push_back({point[0].get<float>(), point[1].get<float>()});
        hats.push_back(hat);
    }
    for (const auto& entry : doc.value("stickers", nlohmann::json::array())) {
        auto size = entry.is_object() ? Pair(entry, "size") : std::nullopt;
        if (!entry.is_object() || !entry.contains("sprite") || !entry["sprite"].is_string() || !size) {
            platform::Log::Error("HatDecoration: " + path + ": a sticker needs a \"sprite\" and a \"size\"; it is skipped");
            continue;
        }
        stickers.push_back({entry["sprite"].get<std::string>(), *size, entry.value("adLocked", false)});
    }
    return true;
}

// ---- the controller ----

void GameController::Awake() {
    Instance = this;
    activeStickers.clear();
    doneButtonBlinking = false;
    isGamePlay = false;
    // HatUI sets its Instance in its own Awake, which may not have run yet, so a search of the
    // scene stands in for it.
    hatUI = HatUI::Instance ? HatUI::Instance.get() : engine::FindObjectOfType<HatUI>(true);
}

void GameController::OnDestroy() {
    // Clears the pointer only if it still means this object, so a controller that has already
    // taken over is not lost.
    if (Instance.get() == this) Instance.reset();
}

void GameController::Start() {
    if (TouchControls* hub = TouchControls::Instance.get()) hub->SetInterface(std::make_shared<StampControls>());
    // A single finger works this game. HatUI::ExitMinigame turns multi-touch on again for the rest
    // of the app.
    engine::Input::SetMultiTouchEnabled(false);
    if (hatUI) hatUI->HatSelectionStart();
    if (MinigameManager* frame = MinigameManager::Instance.get())
        if (!frame->IsMinigameBeenPlayed(Minigame::HatDecoration)) frame->SetMinigameIsPlayed(Minigame::HatDecoration, true);
    Plumora::GoogleAnalytics::TrackPageview("Hats Decoration");
}

std::pair<int, int> GameController::CaptureSize(Vec2 pictureSize, Vec2 scale) {
    // The picture is taken a little larger than the hat, by 0.2 of its unscaled size, which leaves
    // room for stickers over the edge. A 500 by 400 hat at scale 1 gives 600 by 480 pixels.
    return {RoundEven(pictureSize.x * (scale.x + 0.2)), RoundEven(pictureSize.y * (scale.y + 0.2))};
}

// Keeps one sprite per path and size, so repeated stickers share a texture. A sprite made without
// a texture is kept as well, so a picture that failed to load is not tried again by this
// controller.
std::shared_ptr<engine::Sprite> GameController::ArtSprite(const std::string& path, Vec2 size) {
    const std::string key = path + "@" + std::to_string(size.x) + "x" + std::to_string(size.y);
    if (auto found = artSprites_.find(key); found != artSprites_.end()) return found->second;
    auto texture = engine::ArtLibrary::Content().MakeTexture(path, static_cast<int>(std::lround(size.x)),
                                                              static_cast<int>(std::lround(size.y)));
    // A picture file of another size keeps the sprite's size in the world.
    std::shared_ptr<engine::Sprite> sprite =
        texture && size.x > 0
            ? engine::Sprite::Create(path, texture,
                                     {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
                                     {0.5f, 0.5f}, 100.0f * static_cast<float>(texture->width()) / size.x)
            : engine::Sprite::Create(path, nullptr, {0, 0, size.x, size.y});
    artSprites_.emplace(key, sprite);
    return sprite;
}

void GameController::OnClickHat(int index) {
    if (index < 0 || index >= static_cast<int>(hatSO.size()) || !displayHat) return;
    SoundManager::Play(&ButtonClick);
    const HatInfo& hat = hatSO[static_cast<size_t>(index)];
    displayHat->SetSprite(ArtSprite(hat.sprite, hat.size));
    // A new outline for the new hat: stickers stay only on the hat itself.
    engine::GameObject* shown = displayHat->gameObject();
    // Removed at once, so that the hat does not carry the old outline beside the new one.
    if (auto* old = shown->GetComponent<engine::PolygonCollider2D>()) engine::DestroyImmediate(old);
    auto* outline = shown->AddComponent<engine::PolygonCollider2D>();
    std::vector<Vec2> points;
    const Vec2 half = hat.size * 0.5f;
    // Outline points are in picture pixels counted from a corner, while the collider wants units
    // around the centre. On a 400 by 300 hat the point (400, 300) becomes ((400 - 200) / 100, (300
    // - 150) / 100) = (2, 1.5). Fewer than three points enclose no area, so the full rectangle is
    // used then.
    if (hat.outline.size() >= 3)
        for (Vec2 p : hat.outline) points.push_back({(p.x - half.x) / 100, (p.y - half.y) / 100});
    else
        points = {{-half.x / 100, -half.y / 100}, {half.x / 100, -half.y / 100}, {half.x / 100, half.y / 100}, {-half.x / 100, half.y / 100}};
    outline->SetPoints(points);
    activeHat = index;
    if (hatUI) hatUI->GameplayStart();
    const Vec3 scale = shown->transform()->localScale();
    const auto [width, height] = CaptureSize(hat.size, {scale.x, scale.y});
    // Needs the scale and position of the hat as shown, because the capture camera is sized and
    // placed from them.
    if (save) save->CameraSetup(width, height, shown->transform()->position());
    isGamePlay = true;
    // Each hat starts its own count towards the blinking button.
    usedItems = 0;
    gameTimer = 0;
}

void GameController::Update() {
    if (!isGamePlay) return;
    gameTimer += engine::Time::deltaTime();
    // Time and stickers add up: ten seconds weigh as much as one sticker. With 10 stickers placed
    // the button starts blinking shortly after 50 seconds; without any it takes a little over 150.
    if (gameTimer / 10 + usedItems > 15 && !doneButtonBlinking) BlinkDoneButton();
}

void GameController::BlinkDoneButton() {
    if (doneButtonBlinking || !doneButton) return;
    // Set before the tween starts, so the endless animation is begun only once although Update
    // asks every frame.
    doneButtonBlinking = true;
    blinkTween = engine::Tweens().Scale(doneButton->transform(), {1.2f, 1.2f, 1},
                                        {.duration = 0.8f, .loops = engine::TweenDef::kInfiniteLoops, .pingPong = true,
                                         .target = doneButton.get()});
}

// A locked sticker goes to StickerUnlock and makes no stamp. The index is checked against the
// buttons here and again against the catalogue in CreateStamp, as these are two separate lists.
void GameController::OnClickSticker(int index, Vec3 screenPos) {
    if (index < 0 || index >= static_cast<int>(stickers.size())) return;
    if (stickers[static_cast<size_t>(index)] && stickers[static_cast<size_t>(index)]->IsLocked()) return StickerUnlock(index);
    CreateStamp(index, screenPos);
}

void GameController::StickerUnlock(int index) {
    adStickerIndex = index;
    watchingAd = true;
}

void GameController::CreateStamp(int index, Vec3 screenPos) {
    if (static_cast<int>(activeStickers.size()) >= MAX_STAMPS) return;
    if (index < 0 || index >= static_cast<int>(stickerSO.size())) return;
    engine::Camera* camera = gameCam ? gameCam.get() : engine::Camera::main();
    Vec3 world = camera ? camera->ScreenToWorldPoint({screenPos.x, screenPos.y, 0}) : screenPos;
    const StickerInfo& info = stickerSO[static_cast<size_t>(index)];
    engine::GameObject* object = engine::GameObject::Create("Sticker_" + std::to_string(index));
    if (stickersHolder) object->transform()->SetParent(stickersHolder.get(), false);
    // This depth lasts only until SortStamps below gives the sticker its place in the stack.
    object->transform()->SetPosition({world.x, world.y, -6});
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(ArtSprite(info.sprite, info.size));
    renderer->SetSortingOrder(decorationSortingOrder);
    auto* sticker = object->AddComponent<Sticker>();
    auto* collider = object->AddComponent<engine::PolygonCollider2D>();
    // Half the size at 100 pixels per unit: a sticker 200 pixels wide reaches from -1 to 1,
    // matching the sprite from ArtSprite.
    const Vec2 half = info.size * 0.005f;
    collider->SetPoints({{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}});
    sticker->myCollider = collider;
    activeStickers.emplace_back(sticker);
    // Must follow the insertion into activeStickers, since only stickers in that list receive a
    // depth.
    SortStamps(sticker);
    if (hatUI) {
        hatUI->DisableScroll();
        hatUI->EnableScroll();
    }
    SoundManager::Play(&ButtonClick);
    // Hands the new sticker to the finger nearest the press, so the same touch can go on dragging
    // it. If that touch has already ended, the sticker stays where it was made.
    if (TouchControls* hub = TouchControls::Instance.get())
        if (auto touch = hub->GetClosestTouch({screenPos.x, screenPos.y})) hub->AssignDragObjectToTouch(*touch, object->transform());
    ++usedItems;
}

// Moves the given sticker to the end of the list, which is the top of the stack, then numbers all
// depths afresh.
void GameController::SortStamps(Sticker* stamp) {
    auto found = std::find_if(activeStickers.begin(), activeStickers.end(), [stamp](const auto& s) { return s.get() == stamp; });
    if (found != activeStickers.end()) {
        // Copied before the erase, which would leave the iterator pointing at a removed entry.
        engine::Ref<Sticker> kept = *found;
        activeStickers.erase(found);
        activeStickers.push_back(kept);
    }
    if (stamp) stamp->transform()->SetAsLastSibling();
    int k = 0;
    for (auto& sticker : activeStickers) {
        if (!sticker) continue;
        ++k;
        // The capture camera stands at a lower z than the hat, so a smaller z is nearer to it. Of
        // three stickers the first gets -0.01 and the top one -0.03. Entries whose sticker is gone
        // use up no step.
        const float z = -0.01f * static_cast<float>(k);
        const Vec3 at = sticker->transform()->position();
        sticker->transform()->SetPosition({at.x, at.y, z});
        sticker->forceZ = z;
    }
}

// Refuses while a sticker is still held, so the picture is not taken in the middle of a drag.
bool GameController::CanSend() const {
    for (const auto& sticker : activeStickers)
        if (sticker && sticker->IsDragging()) {
            platform::Log::Info("_stamp " + sticker->gameObject()->name() + " has touch _canSend = false");
            return false;
        }
    return true;
}

void GameController::Done() {
    SoundManager::Play(&ButtonClick);
    // This only asks for the picture. It is taken in Save::LateUpdate, which also leads on to
    // OnDoneCallBack.
    if (save) save->RenderImage();
    goBack = true;
}

void GameController::Back() {
    SoundManager::Play(&ButtonClick);
    goBack = true;
}

void GameController::BackButtonClick() {
    SoundManager::Play(&ButtonClick);
    if (hatUI) hatUI->HatSelectionStart();
}

// Called by Save::ConvertToImage once the attempt to store is over, also when it failed. A missing
// currency manager costs the reward but does not keep the player in the scene.
void GameController::OnDoneCallBack() {
    if (CurrencyManager* currencies = CurrencyManager::Instance.get())
        currencies->ChangeCurrency(rewardCurrency, rewardAmmount, false);
    else platform::Log::Error("HatDecoration: no currency manager to pay the hat's reward");
    if (hatUI) hatUI->ExitMinigame();
}

void GameController::Clear() {
    // Entries can be empty when a sticker was destroyed elsewhere, hence the test before each one.
    for (auto& sticker : activeStickers)
        if (sticker) engine::Destroy(sticker->gameObject());
    activeStickers.clear();
}

void GameController::DisplayHetSetActive(bool active) {
    if (displayHat) displayHat->gameObject()->SetActive(active);
}

// ---- the picture ----

void Save::Awake() {
    if (!cam) cam = GetComponent<engine::Camera>();
    // The camera stays off until a picture is requested, so it does not draw its target every
    // frame.
    if (cam) cam->SetEnabled(false);
}

void Save::CameraSetup(int width, int height, Vec3 hatPos) {
    engine::Camera* camera = cam.get();
    if (!camera || width < 1 || height < 1) return;
    imageWidth = width;
    imageHeight = height;
    camera->targetTexture = std::make_shared<engine::RenderTexture>("(runtime) render texture hat save", width, height);
    // The orthographic size is half the visible height in units. An image 480 pixels high gives
    // 480 / 100 / 2 = 2.4, so one pixel covers 0.01 units, the same measure the sprites use.
    const float size = static_cast<float>(imageHeight) / 100.0f / 2.0f;
    platform::Log::Info("pries pos: " + std::to_string(camera->orthographicSize) + " turi but: " + std::to_string(size));
    camera->orthographicSize = size;
    platform::Log::Info("po pos: " + std::to_string(camera->orthographicSize));
    // Ten units in front of the hat, which keeps the hat and the stacked stickers on the visible
    // side of the camera.
    camera->transform()->SetPosition({hatPos.x, hatPos.y, hatPos.z - 10});
}

void Save::RenderImage() {
    if (cam) cam->SetEnabled(true);
    // The picture as this frame ends, stickers and all.
    shouldRender = true;
}

void Save::LateUpdate() {
    if (!shouldRender) return;
    // Cleared before the work, so one request gives one picture and one reward.
    shouldRender = false;
    ConvertToImage();
}

// Returns the id of the stored hat, or -1 when there is none. The steps depend on each other:
// render into the target, read its pixels back, scale them, then store the result.
int Save::ConvertToImage() {
    engine::Camera* camera = cam.get();
    GameController* game = GameController::Instance.get();
    if (!camera || !camera->targetTexture || imageWidth < 1 || imageHeight < 1 || !game) {
        platform::Log::Error("HatDecoration: no hat framed to save");
        return -1;
    }
    camera->Render();
    camera->SetEnabled(false);
    engine::Texture2D image("hat", imageWidth, imageHeight, engine::TextureFormat::ARGB32);
    image.ReadPixels({0, 0, imageWidth, imageHeight}, 0, 0, camera->targetTexture.get());
    image.Apply();
    // Keeps the proportions at the fixed height. If maxHeight were 240, a 600 by 480 picture would
    // become 300 wide. The cast to double prevents an integer division from cutting off the
    // fraction before rounding.
    const int width = RoundEven(static_cast<double>(imageWidth) * maxHeight / imageHeight);
    auto scaled = TextureExtension::ScaleTexture(image, width, maxHeight);
    CraftedItemsManager* store = CraftedItemsManager::Instance.get();
    // Stays -1 when the scaling fails or there is no store, so those cases join a refusal by the
    // store in the check below.
    int id = -1;
    if (scaled && store) {
        auto hat = std::make_shared<CraftedHat>();
        hat->SetItemTexture(scaled);
        // This is the hat's position in hatSO, so reordering the catalogue changes which hat the
        // number stands for.
        hat->baseItemID = game->activeHat;
        hat->SetItemType(ItemType::Hat);
        if (game->activeHat >= 0 && game->activeHat < static_cast<int>(game->hatSO.size()))
            hat->hatOffset = game->hatSO[static_cast<size_t>(game->activeHat)].offset;
        id = store->AddCraftedItem(hat, true);
    }
    if (id < 0) {
        // Nothing stored: no creature is handed a hat that does not exist.
        platform::Log::Error("HatDecoration: the hat could not be stored");
    } else {
        savedId = id;
        // Only the first of the travelling Fluffins gets the hat, and the test for an empty list
        // has to come before front().
        if (MinigameManager* frame = MinigameManager::Instance.get(); frame && !frame->GetTravellingFluffins().empty())
            SavedData::SetInt(CraftedItemsManager::HAT_KEY_PREFIX + frame->GetTravellingFluffins().front(), id);
    }
    game->OnDoneCallBack();
    return id;
}

// ---- the screen ----

void HatUI::Awake() { Instance = this; }

void HatUI::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

// Returns to the choice of hats, both at the start and from the back button. The stickers go
// first, so none of them is left over for the next hat.
void HatUI::HatSelectionStart() {
    if (GameController* game = GameController::Instance.get()) {
        game->Clear();
        game->DisplayHetSetActive(false);
    }
    if (hatScrollView) hatScrollView->SetActive(true);
    if (gameUI) gameUI->SetActive(false);
}

void HatUI::GameplayStart() {
    if (hatScrollView) hatScrollView->SetActive(false);
    if (gameUI) gameUI->SetActive(true);
    if (GameController* game = GameController::Instance.get()) game->DisplayHetSetActive(true);
}

void HatUI::DisableScroll() {
    if (stickerScrollRect) stickerScrollRect->StopMovement();
}

// DisableScroll halts the list's motion without switching it off, so there is nothing to turn back
// on.
void HatUI::EnableScroll() {}

void HatUI::Send() {
    GameController* game = GameController::Instance.get();
    // The check comes before any panel is hidden, so a refused send leaves the screen as it was.
    if (!game || !game->CanSend()) return;
    SoundManager::Play(&ButtonClick);
    if (homeButton) homeButton->SetActive(false);
    if (hatScrollView) hatScrollView->SetActive(false);
    if (gameUI) gameUI->SetActive(false);
    game->Done();
}

void HatUI::ExitMinigame() {
    // Lets the scene change be requested only once, however often this is called.
    if (leaving_) return;
    leaving_ = true;
    engine::Input::SetMultiTouchEnabled(true);
    if (::GameManager* manager = ::GameManager::Instance.get()) manager->ChangeScene("House");
}

}  // namespace HatDecoration
