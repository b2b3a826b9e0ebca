#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "foundation/sound/SoundItem.h"

namespace engine {
class Camera;
class GameObject;
class ScrollRect;
class SpriteRenderer;
class Transform;
struct Sprite;
}  // namespace engine

namespace HatDecoration {

class Sticker;
class StickerUI;
class HatUI;
class Save;

/// A hat of the catalogue: its picture (art name and pixel size) and where it sits on a head.
struct HatInfo {
    std::string sprite;
    engine::Vec2 size{300, 200};
    engine::Vec3 offset;
    /// The hat's outline in its picture's pixels (the whole picture when empty).
    std::vector<engine::Vec2> outline;
};

/// A sticker of the catalogue: its picture and whether its button starts locked.
struct StickerInfo {
    std::string sprite;
    engine::Vec2 size{128, 128};
    bool adLocked = false;
};

/// Reads "catalogues/hats" ({"hats": [...], "stickers": [...]}); entries that do not read are
/// logged and skipped.
bool LoadHatCatalogue(std::vector<HatInfo>& hats, std::vector<StickerInfo>& stickers,
                      const std::string& path = "catalogues/hats");

/// The hat decoration scene's controller: the hat choice, the stickers placed on it, the done
/// button's pulse and the picture that becomes a crafted hat for the creature that came along.
class GameController : public engine::Behaviour {
public:
    static inline engine::Ref<GameController> Instance;
    static constexpr int MAX_STAMPS = 50;

    engine::Ref<engine::Camera> gameCam;
    std::vector<StickerInfo> stickerSO;
    engine::Ref<engine::Transform> stickersUIHolder;
    engine::Ref<engine::Transform> stickersHolder;
    int decorationSortingOrder = 3;
    engine::Ref<engine::SpriteRenderer> displayHat;
    std::vector<HatInfo> hatSO;
    SoundItem ButtonClick{"ButtonClick"};
    std::string rewardCurrency = "star";
    int rewardAmmount = 5;
    engine::Ref<engine::GameObject> doneButton;
    engine::Ref<Save> save;

    std::vector<engine::Ref<StickerUI>> stickers;
    std::vector<engine::Ref<Sticker>> activeStickers;
    int activeHat = -1;
    int adStickerIndex = -1;
    bool watchingAd = false;
    engine::Ref<HatUI> hatUI;
    int usedItems = 0;
    float gameTimer = 0;
    bool doneButtonBlinking = false;
    bool isGamePlay = false;
    bool goBack = false;
    engine::TweenHandle blinkTween;

    void OnClickHat(int index);
    void OnClickSticker(int index, engine::Vec3 screenPos);
    void StickerUnlock(int index);
    void CreateStamp(int index, engine::Vec3 screenPos);
    void SortStamps(Sticker* stamp);
    bool CanSend() const;
    void Done();
    void Back();
    void BackButtonClick();
    void OnDoneCallBack();
    void Clear();
    int GetActiveHatIndex() const { return activeHat; }
    void DisplayHetSetActive(bool active);
    void BlinkDoneButton();
    /// The capture of a picture w × h pixels shown at scale (sx, sy): 0.2 of the picture larger on
    /// each axis, rounded half to even.
    static std::pair<int, int> CaptureSize(engine::Vec2 pictureSize, engine::Vec2 scale);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// The sprite of a hat's or sticker's art at `size` pixels, its pixels in a texture (the save
    /// camera photographs them), made once per picture.
    std::shared_ptr<engine::Sprite> ArtSprite(const std::string& path, engine::Vec2 size);
    std::map<std::string, std::shared_ptr<engine::Sprite>> artSprites_;
};

/// Photographs the decorated hat into a crafted hat `maxHeight` pixels high.
class Save : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> cam;
    int maxHeight = 256;
    int imageWidth = 0, imageHeight = 0;
    bool shouldRender = false;
    /// The stored hat's id, -1 until one is stored.
    int savedId = -1;

    void CameraSetup(int width, int height, engine::Vec3 hatPos);
    void RenderImage();
    /// Reads the camera's picture, stores the hat, gives it to the traveller and pays; the id.
    int ConvertToImage();

    void Awake() override;
    void LateUpdate() override;
};

/// The scene's screen: the hat list, the decorating controls and the sticker strip.
class HatUI : public engine::Behaviour {
public:
    static inline engine::Ref<HatUI> Instance;
    engine::Ref<engine::GameObject> hatScrollView;
    engine::Ref<engine::Transform> hatSelectionContent;
    engine::Ref<engine::GameObject> gameUI;
    engine::Ref<engine::GameObject> homeButton;
    engine::Ref<engine::ScrollRect> stickerScrollRect;
    SoundItem ButtonClick{"ButtonClick"};

    void HatSelectionStart();
    void GameplayStart();
    void DisableScroll();
    void EnableScroll();
    void Send();
    void ExitMinigame();

    void Awake() override;
    void OnDestroy() override;

private:
    bool leaving_ = false;
};

}  // namespace HatDecoration
