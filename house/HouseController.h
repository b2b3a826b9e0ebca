#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "foundation/common/HouseFloor.h"
#include "foundation/currency/CurrencyItem.h"
#include "foundation/sound/SoundItem.h"
#include "creatures/GrownAnimalServices.h"
#include "creatures/IHouseForCreatures.h"
#include "creatures/dialog/EmoticonItem.h"
#include "creatures/registry/AnimalManager.h"
#include "house/CollectibleData.h"
#include "house/camera/IHouseCameraArea.h"
#include "items/HouseItemsBuilder.h"
#include "items/registry/HouseItemData.h"
#include "screens/IHatchingHouse.h"
#include "screens/IStoryPriceWorld.h"
#include "screens/ITutorialHouse.h"

namespace engine {
class Collider;
class GameObject;
struct Sprite;
}  // namespace engine
class Animal;
class BabyAnimal;
class Egg;
class Baby;
class GrownAnimal;
class Kid;
class Adult;
class BabyFoodMachine;
class Food;
class ItemBase;
class ItemBox;
class RoomData;
class ActiveAreaConfinerController;
class ConfinerController;
class SlotHint;
class MinigameDoor;
class ObjectOfInterest;
class HouseCreatureServices;
class CollectibleReward;
struct JumperDropEventSO;

/// The controller of the "House" scene, reached through `Instance`: the floor rule, the rooms,
/// the active area, the creature objects by key, the currencies and the drag flags the items read.
/// While it lives it is the house the hatching window and the tutorial's hints ask, and what
/// creatures and items ask of the house (HouseCreatureServices).
class HouseController : public engine::Behaviour,
                        public IHouseCameraArea,
                        public IHatchingHouse,
                        public ITutorialHouse,
                        public IHouseItemTemplates, public IStoryPriceHouse, public ICurrencyPickups {
public:
    /// tan 20°, the tilt of the house floor (the floor rule is housefloor's).
    static constexpr float FLOOR_TANGENT = housefloor::TANGENT;
    static constexpr float ROTATION_FLOOR = housefloor::TILT_DEGREES;
    static constexpr float Y_POS_MULTIPLIER_VALUE = housefloor::TANGENT;
    static constexpr float Z_POS_MULTIPLIER_VALUE = housefloor::COTANGENT;
    static constexpr float LIMIT_DRAG_FRONT_Z = housefloor::DRAG_FRONT_Z;
    static constexpr float LIMIT_DRAG_BACK_Z = housefloor::DRAG_BACK_Z;
    static constexpr float LIMIT_BOUNDS_FRONT_Z = housefloor::BOUNDS_FRONT_Z;
    static constexpr float LIMIT_BOUNDS_BACK_Z = housefloor::BOUNDS_BACK_Z;
    static constexpr float CAMERA_CONFINER_BUFFER_X = 2.0f;
    /// Where a grown creature's path-finding agent stops short of its destination.
    static constexpr float GROWN_STOPPING_DISTANCE = 0.3f;
    static constexpr float CAMERA_CONFINER_ST_HINT_BUFFER_X = 2.5f;
    static constexpr int BOX_COUNT_AFFECTING_CONFINER = 2;
    static constexpr const char* FIRST_TIME_PLAYING_STRING = "FirstTimePlaying";

    static inline engine::Ref<HouseController> Instance;
    /// The first creature, hatched in the intro.
    static inline const std::string FirstAnimalKey = "cat";
    static constexpr int ITEM_HINT_INITIAL_SPAWN_COUNT = 3;
    /// Where a kid or adult without a house record appears (declared with the creatures' view of
    /// the house, which needs it without a house).
    static inline engine::Vec3& defaultAnimalSpawnPos = IHouseForCreatures::defaultAnimalSpawnPos;

    /// The house's events, declared low (HouseEvents) for the creatures and items that listen.
    /// OnLoadAnimal: raised by LoadAnimals once per restored creature (the controller's own
    /// handler first); OnSpawnAnimal: after every restored creature, whatever its stage.
    static inline engine::Event<const std::string&, AnimalManager::AnimalStage>& OnLoadAnimal = HouseEvents::OnLoadAnimal;
    static inline engine::Event<const std::string&, AnimalManager::AnimalStage>& OnSpawnAnimal = HouseEvents::OnSpawnAnimal;
    static inline engine::Event<>& OnHouseControllerLoad = HouseEvents::OnHouseControllerLoad;
    static inline engine::Event<> OnCollectiblesSpawned{true};

    /// Builds a creature object of a stage at a position (the scene's templates); the creature
    /// rigs when unset.
    std::function<engine::GameObject*(const std::string&, AnimalManager::AnimalStage, engine::Vec3)> creatureBuilder;
    /// Where the first frame's steps are told, in order (kept for checks and the trace).
    std::vector<std::string> startLog;
    /// The first frame has run up to OnHouseControllerLoad.
    bool houseLoaded = false;

    /// The instance rule's multiplier (its last digit differs from the constant's).
    float Y_POS_MULTIPLIER = housefloor::LIVE_HOUSE_TANGENT;

    /// The reachable house area; its bounds keep falling creatures inside.
    engine::Ref<engine::Collider> activeAreaConfiner;
    /// The whole house, every room.
    engine::Ref<engine::Collider> houseTotalConfiner;
    /// The camera rig's polygons of the two areas; rebuilt whenever the areas change (none: no rig).
    engine::Ref<ActiveAreaConfinerController> activeAreaConfinerController;
    engine::Ref<ConfinerController> totalAreaConfinerController;

    /// The reward currency paid into boxes and stories, and the star currency of the pickups.
    CurrencyItem rewardCurrency{"reward"};
    CurrencyItem rewardStarCurrency{"star"};
    /// The scene object of each creature in the house, by key (kept by whoever spawns them).
    std::map<std::string, engine::Ref<engine::GameObject>> animalObjects;
    /// Every room of the scene in scene order, gathered when the controller starts.
    std::vector<RoomData*> rooms;
    /// Set by the nursery bed when it is created.
    engine::Ref<ItemBase> nurseryBed;
    /// Set by the baby-food machine when it is created.
    engine::Ref<::BabyFoodMachine> babyFoodMachine;
    /// The need bubbles the creature AI shows.
    EmoticonItem sleepEmoticon{"sleepy"}, hungerEmoticonKid{"hungry"}, hungerEmoticonAdult{"hungry"};
    /// The item-box template and the box pictures by box type.
    std::optional<engine::Template> itemBoxPrefab;
    std::vector<std::shared_ptr<engine::Sprite>> itemBoxSprites;
    /// Builds the pieces of floor food restored from the save (a bare piece when unset).
    std::optional<engine::Template> foodTemplate;

    /// A pickup or food on the floor with its saved record.
    struct FloorThing {
        engine::Ref<engine::GameObject> object;
        std::shared_ptr<CollectibleData> record;
    };
    /// Currency pickups and food on the floor.
    std::vector<FloorThing> collectibleRewards;
    std::vector<FloorThing> foodItems;
    /// Raised whenever the last currency pickup on the floor is gone.
    static inline engine::Event<> OnIntroCurrencyPickedUp{true};
    /// Floor food the list keeps; older pieces drop out of the list, not off the floor.
    static constexpr std::size_t MAX_LISTED_FOOD = 100;
    /// The currency whose first pickup is marked once ("Egg_Currency_Received").
    static inline const std::string analytics_EggCurrencyKey = "egg";
    /// The floor pickup template (a plain token when unset).
    std::optional<engine::Template> collectibleRewardPrefab;
    /// Plays looped while the house is open.
    SoundItem backgroundMusic{"IntroSoundtrackLoop"};
    /// The first-run funnel step of every first frame ("opened_house" when unset).
    std::shared_ptr<const JumperDropEventSO> openedHouseEventSO;

    /// A new pickup at a point: recorded and saved at once, listed; `StartDropAnimation` drops it.
    CollectibleReward* SpawnCollectableReward(engine::Vec3 position, const std::string& currencyName, int amount,
                                              bool startInvisible, engine::Vec3 dropForce, bool showHintIfNotPickedUp,
                                              const std::string& id, bool expires, bool dropAnimated);
    /// A saved pickup back at its saved place.
    CollectibleReward* SpawnCollectableReward(const std::shared_ptr<CollectibleData>& saved);
    /// Drops the pickup from the list.
    void DeleteCollectable(CollectibleReward* pickup);
    /// A listed pickup carries that id.
    bool CheckIfCollectibleExists(const std::string& id) const;
    /// The pickups on the floor that are not on their way out.
    std::vector<CollectibleReward*> LivePickups() const;
    /// Every creature grown, no story left and every item out: analytics hear how many days it took.
    void CheckForCompletedGame() override;
    bool IsGameCompleted() const;

    // What creatures hand out.
    engine::GameObject* SpawnCurrencyPickup(const std::string& currency, int amount, engine::Vec3 dropForce,
                                            bool showHint) override;
    void StartPickupDrop(engine::GameObject* pickup) override;
    engine::GameObject* SpawnGrowthPickup(engine::Vec3 position, const std::string& currency, engine::Vec3 dropForce,
                                          bool showHint) override;

    std::vector<engine::Ref<GrownAnimal>> draggedAnimals;
    bool isFluffinBeingDragged = false;
    bool isKidBeingDragged = false;
    bool isAdultBeingDragged = false;
    bool isAnimalBeingDragged = false;
    bool isBirdBeingDragged = false;

    /// The slot-hint template (unset: the house's own marker).
    std::optional<engine::Template> slotHintPrefab;
    /// The pool of slot hints; it grows on demand and never shrinks.
    std::vector<engine::Ref<SlotHint>> slotHints;

    /// A creature's drag started: it joins `draggedAnimals` and sets the flags of its stage and
    /// kind. The touch controller recomputes every flag when a drag ends.
    void TrackAnimalDrag(GrownAnimal* animal);
    /// At least one dragged creature has ENERGY below 90.
    bool DraggedAnimalsWantToSleep() const;
    /// May the creature go to the point: always in the tutorial; a finger- or code-moved creature
    /// always, after idle creatures at the goal made room; otherwise only inside the active area
    /// (2.25 from its edges), in an open room its stage may use, and not under a dragged creature.
    bool CheckHouseAreaAccessibility(GrownAnimal* animal, engine::Vec3 target);
    /// The first pooled slot hint that is not showing, or a new one.
    SlotHint* GetItemHint();
    /// A new slot hint under the controller, added to the pool.
    SlotHint* SpawnNewHint();
    /// Every pooled hint attached to `item` hides.
    void HideHints(engine::Transform* item);

    /// Minigame doors that registered themselves, each once.
    std::vector<engine::Ref<MinigameDoor>> minigameDoors;
    /// Called by each minigame door when it is created; its unlocked door widens the active area.
    void RegisterMinigameDoor(MinigameDoor* door);
    /// The active area of a story that starts: every open room, and a locked one that holds the
    /// story's hint or waits for this story. It stays until the next rebuild after the story.
    void CalculateSTBounds(const std::string& storyKey);
    /// The height of the active area's centre.
    float GetRoomHeigthMiddle() const;
    /// A random point one unit above the floor, up to 5 aside and 3 in depth from `point`.
    static engine::Vec3 GetRandomPosFromPoint(engine::Vec3 point);
    /// The registered item of exactly that class nearest to the point; null when none is registered.
    ItemBase* GetItemAtPos(engine::Vec3 point, const std::type_info& itemClass) const;
    /// The nearest object with creature actions that a circle of 1.25 at the point's x and y
    /// meets (the first found wins ties); null when none.
    ObjectOfInterest* GetClosestObjectOfInterest(engine::Vec3 point) const;

    /// The creature's scene object, or null.
    engine::GameObject* GetAnimalObject(const std::string& animalKey) const;

    /// Floor height at depth z, and the depth of a floor height (clamped to the house's band).
    static float GetFloorYFromZStatic(float z) { return housefloor::GetFloorYFromZ(z); }
    static float GetFloorZFromYStatic(float y) { return housefloor::GetFloorZFromY(y); }
    float GetFloorYFromZ(float z) const { return z * Y_POS_MULTIPLIER; }

    /// Gathers the rooms of the scene (they may be inactive).
    void CollectRooms();
    /// The first room whose x-extent strictly contains the item's x, or null.
    RoomData* GetRoomDataOfItem(const ItemBase* item) const;
    /// Shows every room with the key.
    void EnableRoom(const std::string& roomKey);
    /// Makes every room with the key usable (and shown).
    void SetRoomActive(const std::string& roomKey);

    /// Rebuilds the active area from the tagged items, the first boxes in active rooms and the
    /// nursery bed with a screen around it.
    void RecalculateActiveArea() override;
    /// Stretches the active area to the camera view's height (+0.1 above and below); the camera
    /// rig calls it at its first fit to the screen.
    void AddVerticalPadding() override;
    /// Rebuilds the whole-house area from the rooms.
    void CalculateHouseTotalAreaBounds();
    /// The active area's current box (empty without a confiner).
    engine::Bounds ActiveArea() const;
    /// `x` lies more than `buffer` inside both x edges of the active area.
    bool CheckPointWithinBufferedConfiner(float x, float buffer) const;
    /// Launch velocity of a thrown object from `start` landing at `target`.
    static engine::Vec3 CalculateVelocityTowardsPoint(engine::Vec3 start, engine::Vec3 target, float gravity);

    /// A new box from the box template with the type's picture (picture 0 beyond the list).
    ItemBox* SpawnItemBox(BoxType variant);

    /// A saved piece of floor food back on the floor, from the food template.
    Food* SpawnFood(const std::shared_ptr<CollectibleData>& data);
    /// Drops the record's pickup or food from the floor lists.
    void ForgetCollectable(const std::shared_ptr<CollectibleData>& record);
    /// Copies the live positions of pickups and food into their records.
    void UpdateCollectablesData();
    /// When no pickup is left: the intro currency counts as collected.
    void CheckForIntroCurrency();
    /// Raises the saved tutorial stage to `stage` (never lowers it).
    static void CompleteTutorialStage(int stage);

    Egg* SpawnEgg(const std::string& animalKey, engine::Vec3 position);
    Baby* SpawnBaby(const std::string& animalKey, engine::Vec3 position);
    /// Avoidance priority of the next spawned kid or adult; one more per spawn, for the whole run.
    static inline int priority = 50;
    Kid* SpawnKid(const std::string& animalKey, engine::Vec3 position);
    /// Also makes or refreshes the adult's house record.
    Adult* SpawnAdult(const std::string& animalKey, engine::Vec3 position);
    /// Eggs and babies through the nursery bed, kids and adults at the position.
    Animal* SpawnAnimal(const std::string& animalKey, AnimalManager::AnimalStage stage, engine::Vec3 position);
    /// Stores the new object under the key, destroying the old one (and emptying its bed slot).
    void ChangeAnimalObject(const std::string& animalKey, engine::GameObject* object, bool destroyExisting);
    /// Restores every unlocked creature (the first one waits for the intro on the first play).
    void LoadAnimals();
    /// The first play: the first creature as an egg, straight into the hatching window, three bottles.
    void PlayStartAnimation();
    /// Every pickup and food on the floor goes, with its record.
    void DeleteAllCollectables();

    bool IsFirstTimePlaying() const;
    /// The first food on the floor that kids and babies eat (destroyed food counts as absent), or null.
    engine::Transform* GetBabyFoodOnGround() const;
    /// Whether the milk machine is registered and its object is active.
    bool IsMilkMachineUnlocked() const;

    // The hatching window's house.
    engine::GameObject* GetAnimalObject(const std::string& animalKey) override;
    bool IsFirstTimePlaying() override;
    void SetDepthScaling(engine::GameObject* animal, bool enabled) override;
    void ShowHouseUI() override;
    void SetOpeningItem(bool opening) override;
    /// The house's interface, shown again when the hatching window lets go (may be unset).
    engine::Ref<engine::GameObject> houseUI;

    // The tutorial's house.
    engine::Transform* FirstAnimal() override;
    engine::Transform* BabyFoodMachine() override;
    bool MachineHasBottles() override;
    engine::Transform* BabyFoodOnGround() override { return GetBabyFoodOnGround(); }

    // What the item sections' builder hands the house.
    void SetItemBoxTemplate(engine::Template box, std::vector<std::shared_ptr<engine::Sprite>> pictures) override;
    void SetFoodTemplate(engine::Template food) override;
    engine::Transform* RoomTransform(const std::string& key) override;

    HouseController();
    ~HouseController() override;

    // The story price window's house.
    bool IsFluffinBeingDragged() const override { return isFluffinBeingDragged; }

    void Awake() override;
    void Start() override;
    /// Keeps the floor-food list to its cap.
    void Update() override;
    void OnDestroy() override;

private:
    CollectibleReward* MakePickup(engine::Vec3 position);
    /// The saved floor records back as pickups and food, in their saved order.
    void SpawnSavedCollectables();
    /// A later visit still at the hatch with no star on the floor gets the intro stars again.
    void DropIntroStarsAgain();
    void OnCurrencyUpdatedHouse(std::string key, int amount);
    void OnAnimalStateChangedHouse(const std::string& animalKey, AnimalManager::AnimalStage stage);
    /// Page view, no panel ad, the funnel step.
    void AnnounceHouseOpened();
    void PlayBackgroundMusic();
    int currencyToken_ = 0;
    /// What creatures and items ask of the house, registered while the house lives.
    std::unique_ptr<HouseCreatureServices> creatureServices_;
    /// Active-area steps: unlocked minigame doors widen it; the stories waiting in locked rooms
    /// cut it at those rooms.
    void TakeInDoors(float& min, float& max) const;
    void ApplyStoryLimits(float& min, float& max);
    /// The story, room and currency events that change the areas.
    void SubscribeAreaEvents();
    void UnsubscribeAreaEvents();
    void OnStoryTimeStartedArea(std::string storyKey);
    void OnStoryTimeFinishedArea(std::string storyKey);
    void OnStoryTimeUnlockedArea(std::string storyKey);
    void OnRoomUnlockArea(const std::string& roomKey);
    engine::Routine WaitForBabyFoodMachineReference();
    void OnLoadAnimalHouse(const std::string& animalKey, AnimalManager::AnimalStage stage);
    /// A kid or adult back at its recorded spot with its recorded needs.
    void RestoreGrownAnimal(const std::string& animalKey, AnimalManager::AnimalStage stage);
    /// Builds the stage's object under the key and names it; null when it cannot be built.
    template <class Stage>
    Stage* SpawnGrown(const std::string& animalKey, AnimalManager::AnimalStage stage, const char* suffix,
                      engine::Vec3 position);
    engine::GameObject* BuildCreature(const std::string& animalKey, AnimalManager::AnimalStage stage, engine::Vec3 position);
    /// Takes one box's bounds into [min, max].
    static void Widen(const engine::Bounds& bounds, float& min, float& max);
    void SetConfinerX(engine::Collider* confiner, float min, float max);
};
