/*
 * Simulates the race without drawing it: levels, rafts, runners, contacts, rewards and the
 * camera's place. SetUpGame comes first and lays out the level and the player; after that Tick
 * advances everything in a fixed order, with rafts moving before runners, then contacts, finish
 * and coins, new rafts, and the camera last. spawnedPlatforms is the main list of rafts, sorted_
 * holds the same rafts by lane and x, and spans_ is a snapshot of their extents that is thrown
 * away whenever a raft is added or removed. Sounds, windows, currency and saving go out through
 * the host.
 */
#include "minigames/racing/RacingWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace PetsRacing {

// Automatic difficulty replaces a hand-made curve with one rising from 0 at the start to 100 at
// levelLength. LevelGenerate divides the value by 100, so it works with 0 to 1.
void LevelData::Validate() {
    if (!automaticDifficulty) return;
    LevelLengthDifficulty = engine::AnimationCurve({engine::Keyframe{0, 0, 0, 1}, engine::Keyframe{levelLength, 100, 0, 0}});
}

// Places are offsets from podium.position, which SetUpLevel fills in once the level's length is
// known. The step tops follow from the foot: -0.6 + 2.2 = 1.6, -0.6 + 1.6 = 1.0 and -0.6 + 1.1 =
// 0.5.
RacingWorld::RacingWorld(IRacingHost& host, std::uint32_t seed) : host(host), random(seed) {
    // The podium's art: the first step's top 2.2 above its foot at (9, -0.6), the second 1.6, the third 1.1.
    podium.podiumPlaces = {{9, 1.6f, 0}, {7.25f, 1.0f, 0}, {10.75f, 0.5f, 0}};
    podium.prizePlaces = {{7.9f, -1.3f, 0}, {7.9f, -1.9f, 0}, {7.9f, -2.5f, 0}};
    podium.jumpOnPlatformCollider = {1.5f, -2.4f, 20, 2.4f};
    podium.jumpOnPodiumCollider = {6.6f, -0.4f, 7.2f, 0.4f};
    podium.winnerPodium = {9, 0.6f, 0};
}

// Turns a bare pointer into an owning one. The pointer is only compared, not followed, so a raft
// no longer in the list simply gives null.
PlatformPtr RacingWorld::Find(const Platform* platform) const {
    if (!platform) return nullptr;
    for (const PlatformPtr& p : spawnedPlatforms)
        if (p.get() == platform) return p;
    return nullptr;
}

// --- level data ---

const LevelData& RacingWorld::GetCurrentLevelData() const {
    // Static, so that the returned reference stays valid when there are no levels at all.
    static const LevelData fallback;
    const int L = static_cast<int>(startingLevelData.size());
    // currentLevel indexes either list, and completedLevels decides which. The clamp keeps a stale
    // index inside the list.
    if (completedLevels >= L && !repeatingLevelData.empty())
        return repeatingLevelData[static_cast<std::size_t>(std::clamp(currentLevel, 0, static_cast<int>(repeatingLevelData.size()) - 1))];
    if (L == 0) return fallback;
    return startingLevelData[static_cast<std::size_t>(std::clamp(currentLevel, 0, L - 1))];
}

// `level` is the number of levels completed. With 5 designed and 3 repeating levels, 4 plays
// designed level 4, while 9 draws a repeating level from 0 to 2.
void RacingWorld::SetCurrentLevel(int level) {
    completedLevels = level;
    const int L = static_cast<int>(startingLevelData.size());
    const int R = static_cast<int>(repeatingLevelData.size());
    if (level < L) {
        currentLevel = std::max(0, level);
        Log("starting level: " + std::to_string(currentLevel));
    } else if (R == 0) {
        // Without repeating levels the last designed one is played again.
        currentLevel = std::max(0, L - 1);
        Log("no repeating level: starting level " + std::to_string(currentLevel) + " again");
    } else {
        // A debug choice numbers the repeating levels after the designed ones: with 5 and 3,
        // choice 6 becomes repeating level 1.
        if (debugSelectedLevel == -1) currentLevel = random.Range(0, R);
        else currentLevel = std::clamp(debugSelectedLevel, L, L + R - 1) - L;
        Log("repeating level: " + std::to_string(currentLevel));
    }
    // The debug choice holds for one race only.
    debugSelectedLevel = -1;
    // Has to precede SetUpBackground, which builds its strips from levelLength.
    UpdateLevelData();
    SetUpBackground();
}

void RacingWorld::SetUpBackground() {
    spawnedBackgroundLanes.clear();
    if (!backgroundLanesToggle) return;
    // Strips are placed by their centre, so half the length makes each one run from 0 to
    // levelLength.
    for (int lane = 0; lane < numberOfLanes; ++lane)
        spawnedBackgroundLanes.push_back({{levelLength / 2, LaneY(lane), 0}, levelLength});
}

// Picks the lowest lane's height and the spacing for the lane count. Three lanes start at -2 with
// spacing 2, giving -2, 0 and 2; five start at -3 with 1.5, giving -3 to 3.
void RacingWorld::SetNumberOfLanes(int lanes) {
    numberOfLanes = lanes;
    struct Layout {
        float y, distance;
    };
    static constexpr Layout layouts[] = {{-1, 2}, {-2, 2}, {-3, 2}, {-3, 1.5f}, {-4, 1.5f}};
    // The table covers 2 to 6 lanes; for other counts the previous height and spacing stay in
    // force.
    if (lanes < 2 || lanes > 6) return;
    generatorPosition.y = layouts[lanes - 2].y;
    distanceBetweenLanes = layouts[lanes - 2].distance;
}

// Returns width and height parts of the ratio. For 1920 by 1080 the factor climbs until 1.777... *
// 9 = 16, giving {16, 9}. A zero height gives {0, 0}.
std::pair<float, int> CameraOffset::GetAspectRatio(int x, int y) {
    if (y == 0) return {0, 0};
    const double r = static_cast<double>(x) / static_cast<double>(y);
    // The first multiple of the ratio that is a whole number to two decimals.
    for (int a = 1;; ++a) {
        const double ra = r * a;
        const double twoDecimals = std::round(ra * 100) / 100;
        // The cap of 1000 ensures the loop ends whatever the ratio.
        if (twoDecimals == std::round(ra) || a >= 1000) return {static_cast<float>(twoDecimals), a};
    }
}

void RacingWorld::UpdateLevelData() {
    const LevelData& data = GetCurrentLevelData();
    levelLength = data.levelLength;
    platformSpeed = data.platformSpeed;
}

float RacingWorld::Difficulty(float x) const { return GetCurrentLevelData().LevelLengthDifficulty.Evaluate(x); }

// Gives the nearest lane, and the outermost one for heights beyond the course. With three lanes
// from -2 at spacing 2, y 0.9 gives 1.45, so lane 1; y 5 gives 4, clamped to lane 2.
int RacingWorld::LaneAt(float y) const {
    const int lane = static_cast<int>(std::lround((y - generatorPosition.y) / distanceBetweenLanes));
    return std::clamp(lane, 0, numberOfLanes - 1);
}

// Measured from the camera's left edge, so the camera must already stand where the race begins.
void RacingWorld::CreateStart(float offset) {
    startLine.position = {CameraMinX() + offset, 0, 0};
    startLine.startingPositions = startPositions;
}

void RacingWorld::SetUpLevel() {
    podium.position = {levelLength, 0, 0};
    // The rivals do not exist yet here; GetEnemyCount answers with the number expected.
    podium.SpawnPrizes(GetEnemyCount());
    CreateStartingPlatforms();
}

void RacingWorld::CreateStartingPlatforms() {
    // One standing raft per lane, seven units past the start line, before the drifting ones claim
    // any space.
    for (int lane = 0; lane < numberOfLanes; ++lane) SpawnPlatformAt(-1, lane, 0, startLine.position.x + 7, false);
    for (int lane = 0; lane < numberOfLanes; ++lane) {
        const float s1 = random.Range(1.0f, 1.7f), x1 = random.Range(3.0f, 6.1f);
        // A spawn that would overlap another raft is refused and not repeated, so a lane may begin
        // with fewer than three rafts.
        SpawnPlatformAt(-1, lane, s1, x1, false);
        const float s2 = random.Range(1.0f, 1.7f), x2 = random.Range(1.0f, 8.1f);
        SpawnPlatformAt(-1, lane, s2, x2, false);
    }
}

// Index -1 asks for a random prefab, and posX -999.9 for a place just outside the camera, ahead or
// behind. Null means nothing was added. The returned pointer is owned by spawnedPlatforms and
// lasts only while the raft is listed there.
Platform* RacingWorld::SpawnPlatformBase(int platformIndex, int laneIndex, float speed, bool spawnCoin, bool front,
                                         float posX) {
    if (laneIndex < 0 || laneIndex >= numberOfLanes) return nullptr;
    const std::vector<PlatformPrefab>& prefabs = GetCurrentLevelData().platformPrefabs;
    if (prefabs.empty()) return nullptr;
    int index = platformIndex;
    if (index == -1) {
        int total = 0;
        for (const PlatformPrefab& p : prefabs) total += std::max(0, p.spawnChance);
        if (total <= 0) return nullptr;
        // Weighted draw: with chances 5, 3 and 2 the total is 10, and r = 6 falls into 5 to 7, the
        // second prefab. Negative chances count as zero, and a zero total has been turned away
        // above.
        const int r = random.Range(0, total);
        int sum = 0;
        index = -1;
        for (std::size_t i = 0; i < prefabs.size(); ++i) {
            const int chance = std::max(0, prefabs[i].spawnChance);
            if (r >= sum && r < sum + chance) {
                index = static_cast<int>(i);
                break;
            }
            sum += chance;
        }
        if (index < 0) return nullptr;
    }
    if (index < 0 || index >= static_cast<int>(prefabs.size())) return nullptr;
    const PlatformPrefab& prefab = prefabs[static_cast<std::size_t>(index)];
    const float ext = prefab.width / 2;
    // Half a width beyond the edge, so the raft drifts into view instead of popping up. The exact
    // comparison works because the marker is passed on unchanged.
    if (posX == -999.9f) posX = front ? CameraMaxX() + ext : CameraMinX() - ext;
    const float y = LaneY(laneIndex);
    // No raft may reach the finish line or overlap another.
    if (posX + ext >= levelLength || !IsSpaceFree({posX, y}, ext)) return nullptr;
    auto platform = std::make_shared<Platform>(*this, prefab, nextPlatformId++);
    platform->position = {posX, y, generatorPosition.z};
    platform->SetSpeed(speed, false);
    platform->lane = laneIndex;
    // Higher lanes get lower orders and are drawn behind: lane 0 is -1, lane 2 is -3.
    platform->sortingOrder = -(laneIndex + 1);
    platform->isMoving = true;
    ++numberOfPlatformsSpawned;
    if (spawnCoin) {
        const int n = numberOfPlatformsSpawned, b = std::max(1, platformBatchSize);
        // The raft's place in its batch: the 23rd raft with batches of 10 has place 3. Refused
        // spawns do not count.
        const int rem = n - b * (n / b);
        // Inside the window each raft has one chance in ten until a coin is out. With a window of
        // 3 to 7, places 3 to 7 may roll.
        if (!coinSpawned && platformGeneratedOn.x <= static_cast<float>(rem) && static_cast<float>(rem) <= platformGeneratedOn.y &&
            random.Range(0, 10) == 0) {
            platform->hasCoin = true;
            coinSpawned = true;
        }
        // At the window's last place the coin is certain if none has come yet, provided this spawn
        // asks for coins.
        if (static_cast<float>(rem) == platformGeneratedOn.y && !coinSpawned) {
            platform->hasCoin = true;
            coinSpawned = true;
        }
    }
    // A full batch allows the next coin. Rafts spawned without asking for coins move the count on
    // too.
    if (numberOfPlatformsSpawned % std::max(1, platformBatchSize) == 0) coinSpawned = false;
    spawnedPlatforms.push_back(platform);
    // Appended only if both lists were in step; otherwise DriftPlatforms copies the whole list.
    // The new raft may be out of order at the end, which TakeSpans notices.
    if (sorted_.size() + 1 == spawnedPlatforms.size()) sorted_.push_back(platform);
    // An empty snapshot makes PlatformContacts measure again.
    spans_.clear();
    return platform.get();
}

// Checks a horizontal stretch at one height. Edges that merely touch count as taken.
bool RacingWorld::IsSpaceFree(Vec2 pos, float ext) const {
    for (const PlatformPtr& p : spawnedPlatforms) {
        const Box b = p->Bounds();
        if (pos.y >= b.minY && pos.y <= b.maxY && b.maxX >= pos.x - ext && b.minX <= pos.x + ext) return false;
    }
    return true;
}

// One wave: drop rafts out of view, then try to send one raft per lane from behind the camera and
// one from ahead. Those behind draw speeds above platformSpeed.x so they catch up, those ahead
// mostly lower ones. With speed (2, 1), difficulty 50 and r = 1, the draws are 3 to 3.5 behind and
// 1 to 1.5 ahead.
void RacingWorld::LevelGenerate() {
    CleanupPlatforms(false);
    const float d = Difficulty(player ? player->progression : 0) / 100;
    Platform* players = player ? player->platform() : nullptr;
    const float sx = platformSpeed.x, sy = platformSpeed.y;
    for (int lane = 0; lane < numberOfLanes; ++lane) {
        const float r = random.Range(0.4f, 1.7f);
        float s = std::max(random.Range(sx + r, sx + r + d * sy), 0.3f);
        if (players && players->moveSpeed > s) s = s + (s - players->moveSpeed) + 0.3f;
        SpawnPlatform(-1, lane, s, false, false);
    }
    for (int lane = 0; lane < numberOfLanes; ++lane) {
        const float r = random.Range(0.4f, 1.7f);
        float s = std::max(random.Range(sx - r, sx - r + d * sy), 0.3f);
        if (players && players->moveSpeed < s) s = players->moveSpeed + 0.4f;
        SpawnPlatform(-1, lane, s, true, true);
    }
}

// Removes unoccupied rafts outside the view and, if asked, standing rafts even inside it. Returns
// the lane of the last standing raft removed, or -1.
int RacingWorld::CleanupPlatforms(bool removeStatic) {
    int lane = -1;
    // Works on a copy, because DestroyPlatform erases from the list being walked. The copy also
    // keeps each raft alive until the loop ends.
    const std::vector<PlatformPtr> all = spawnedPlatforms;
    for (const PlatformPtr& p : all) {
        if (p->isStatic && removeStatic) {
            // A runner standing on it would be left on nothing.
            if (p->isFluffinOn || p->dontDestroy) continue;
            lane = p->lane;
            DestroyPlatform(p.get());
            continue;
        }
        const float ext = p->GetExtents();
        const bool outside = CameraMaxX() < p->position.x - ext || CameraMinX() > p->position.x + ext;
        // dontDestroy guards a raft that a runner is still jumping towards.
        if (outside && !p->isFluffinOn && !p->dontDestroy) DestroyPlatform(p.get());
    }
    return lane;
}

// Occupied and guarded rafts stay, so the lane is not necessarily empty afterwards.
void RacingWorld::RemovePlatformsInLane(int lane) {
    const std::vector<PlatformPtr> all = spawnedPlatforms;
    for (const PlatformPtr& p : all)
        if (p->lane == lane && !p->isFluffinOn && !p->dontDestroy) DestroyPlatform(p.get());
}

// The raft is flagged before it leaves the lists, because others may still hold it: lastTouching_,
// for one, keeps it until the next contact pass. Erasing comes last, as `found` is used up to
// then.
void RacingWorld::DestroyPlatform(Platform* platform) {
    auto found = std::find_if(spawnedPlatforms.begin(), spawnedPlatforms.end(),
                              [platform](const PlatformPtr& p) { return p.get() == platform; });
    if (found == spawnedPlatforms.end()) return;
    (*found)->destroyed = true;
    sorted_.erase(std::remove(sorted_.begin(), sorted_.end(), *found), sorted_.end());
    spans_.clear();  // taken again before the next contact pass
    // Drops the links of other rafts to this one, which would outlive it.
    for (const PlatformPtr& other : spawnedPlatforms)
        if (other->switched == platform) other->switched = nullptr;
    spawnedPlatforms.erase(found);
}

// The pointers do not own the rafts and must not be kept past the next removal.
std::vector<Platform*> RacingWorld::GetAllPlatformsInView(bool isStatic) const {
    std::vector<Platform*> result;
    for (const PlatformPtr& p : spawnedPlatforms) {
        const float w = p->GetSize();
        if (p->isStatic == isStatic && CameraMaxX() > p->position.x - w && CameraMinX() < p->position.x + w)
            result.push_back(p.get());
    }
    return result;
}

std::vector<Platform*> RacingWorld::GetPlatformsInLane(int lane) const {
    std::vector<Platform*> result;
    for (const PlatformPtr& p : spawnedPlatforms)
        if (p->lane == lane) result.push_back(p.get());
    return result;
}

void RacingWorld::PauseAllPlatforms(bool pause) {
    for (const PlatformPtr& p : spawnedPlatforms) p->isMoving = !pause;
}

bool RacingWorld::IsSidePlatformInView() const {
    // A side platform counts as ten units wide here.
    for (const SidePlatform& side : spawnedSidePlatforms)
        if (side.position.x - 5 < CameraMaxX() && side.position.x + 5 > CameraMinX()) return true;
    return false;
}

// Allows one side platform in view at a time and none in the last quarter: on a course of 200 they
// stop once the player is past 150. `where` is written only on success.
bool RacingWorld::CreateSidePlatform(Vec3& where) {
    if (IsSidePlatformInView()) return false;
    if (player && player->progression > 0.75f * levelLength) return false;
    where = {CameraMaxX() + 4, CameraMinY(), -1};
    // Lasts 30 seconds, counted down in Tick.
    spawnedSidePlatforms.push_back({where, 30});
    return true;
}

// --- race flow ---

void RacingWorld::SetUpGame(int level, const RacerInfo& playerRacer) {
    // The order of this method matters: the level supplies the data for the rest, the start line
    // gives the player's place, and SetUpLevel measures its first rafts from the start line.
    SetCurrentLevel(debugSelectedLevel != -1 ? debugSelectedLevel : level);
    CreateStart(0);
    host.PlayLoop("music");
    if (const std::string& ambience = GetCurrentLevelData().backgroundSound; !ambience.empty()) host.PlayLoop(ambience);
    collectedCoins = 0;
    host.EnableHUD(true);
    player = std::make_unique<PlayerFluffin>(*this);
    player->animalKey = playerRacer.key;
    player->skin = (playerRacer.bird ? "birds/" : "animals/") + playerRacer.key;
    // Trait 1 gives speed 1, trait 3 gives 2, trait 5 gives 3, the same scale the rivals get.
    // Without a trait the player's default speed stays.
    if (playerRacer.speedTrait > 0) player->runSpeed = 1 + (static_cast<float>(playerRacer.speedTrait) - 1) / 2;
    // The player has the middle slot, 1, and begins five units left of it; rivals take slots 0 and
    // 2.
    player->SetWorldPosition(startLine.GetPosition(1) - Vec3{5, 0, 0});
    player->sortingOrder = 10;
    startLine.SetPlayerFluffin(player.get(), 1);
    SetUpLevel();
}

void RacingWorld::StartGame() {
    if (!buttonsClicked) buttonsPulsing = true;
    startLine.StartRunning();
    Log("start");
}

// Sends a runner from the bridge onto the nearest drifting raft in view. With no raft within 99
// units the runner is queued, and Tick calls this again.
void RacingWorld::OnFluffinReachBridgeEnd(Fluffin* fluffin, bool isPlayer, bool fromStartLine) {
    Platform* nearest = nullptr;
    float best = 99;
    const Vec3 at = fluffin->WorldPosition();
    for (Platform* p : GetAllPlatformsInView(false)) {
        const float dx = p->position.x - at.x, dy = p->position.y - at.y;
        const float dist = std::sqrt(dx * dx + dy * dy);
        if (dist < best) {
            best = dist;
            nearest = p;
        }
    }
    if (!nearest) {
        // Nothing to jump onto yet: try again at the next step.
        pendingBridge_.push_back({fluffin, fromStartLine});
        return;
    }
    Vec3 world = fluffin->WorldPosition();
    world.z = -1.5f;
    fluffin->SetWorldPosition(world);
    // Parenting comes before the jump because the goal is given relative to the raft, x 0 being
    // its centre; the runner then follows the raft while in the air.
    fluffin->SetParent(nearest);
    // Keeps cleanup from removing the raft under a runner still in the air. The landing lifts
    // this.
    nearest->dontDestroy = true;
    PlatformPtr keep = Find(nearest);
    // Held weakly, so the waiting callback does not keep a removed raft alive.
    std::weak_ptr<Platform> target = keep;
    fluffin->JumpTo({0, nearest->GetYOffset(), -0.1f}, 10, true, [this, fluffin, isPlayer, fromStartLine, target] {
        PlatformPtr p = target.lock();
        if (!p) return;
        fluffin->animationUpdates = true;
        fluffin->AttachToPlatform(p.get(), {0, p->GetYOffset()}, false, JumpDirection::DOWN);
        fluffin->canJump = true;
        p->dontDestroy = false;
        // Only the first landing of the race sets the raft's speed. The player's landing also
        // creates the rivals, so they exist only from then on.
        if (fromStartLine) {
            if (isPlayer) {
                p->moveSpeed = 2.5f;
                CreateEnemies();
            } else {
                p->moveSpeed = 3.5f;
            }
        }
        fluffin->shadowShown = true;
    });
}

void RacingWorld::CreateEnemies() {
    // A copy, from which each chosen rival is taken out, so one entry cannot race twice.
    std::vector<RacerInfo> available = rivalPool;
    TryCreateRandomEnemy(available, 0, -4);
    TryCreateRandomEnemy(available, 2, -3);
    // From here Tick sends waves of rafts, and GetEnemyCount reports the actual rivals.
    gameStarted = true;
    Log("race started with " + std::to_string(enemiesCount) + " rivals");
}

// Picks a random rival, sets it up and removes it from `available`. False leaves the race one
// rival short, as when the pool has run out.
bool RacingWorld::TryCreateRandomEnemy(std::vector<RacerInfo>& available, int startPosIndex, float startXOffset) {
    if (available.empty()) return false;
    const int index = random.Range(0, static_cast<int>(available.size()));
    const RacerInfo racer = available[static_cast<std::size_t>(index)];
    if (racer.key.empty()) return false;
    auto rival = std::make_unique<EnemyFluffin>(*this);
    rival->animalKey = racer.key;
    rival->runSpeed = 1;
    if (racer.speedTrait > 0) rival->runSpeed = static_cast<float>(racer.speedTrait) * 0.5f + 0.5f;
    rival->decidionTime = GetCurrentLevelData().enemyDecisionTime;
    rival->skin = (racer.bird ? "birds/" : "animals/") + racer.key;
    rival->sortingOrder = 10;
    rival->SetWorldPosition(startLine.GetPosition(startPosIndex) + Vec3{startXOffset, 0, 10});
    startLine.SetEnemyFluffin(rival.get(), startPosIndex);
    rival->gameEnded = false;
    // Both lists start with one full interval, so decidionTime has to be set before this.
    rival->decisionRoutines.push_back(rival->decidionTime);
    rival->catchUpRoutines.push_back(rival->catchupCheckTime);
    // Moving the owner leaves the runner at its address, so the pointer given to the start line
    // stays good.
    enemies.push_back(std::move(rival));
    ++enemiesCount;
    available.erase(available.begin() + index);
    return true;
}

// Before the race starts this is a forecast, at most two, which SetUpLevel needs for laying out
// the prizes.
int RacingWorld::GetEnemyCount() const {
    if (!gameStarted) return std::min(static_cast<int>(rivalPool.size()), 2);
    return enemiesCount;
}

void RacingWorld::OnPickUpCoin() {
    ++collectedCoins;
    // Each coin is paid out at once, whatever the result of the race.
    host.ChangeCurrency(earnCurrency, 1);
    Log("coin " + std::to_string(collectedCoins));
}

void RacingWorld::OnLoseGame() {
    PauseGame(true);
    host.EnableHUD(false);
    host.OpenLoseWindow();
    playerLost = true;
    Log("lost");
}

// `place` counts from 0. Pays the rewards listed for it and builds a text such as "a,50;b,5"; a
// place without a list pays nothing and sets an empty text.
void RacingWorld::OnWinGame(int place) {
    std::string text;
    if (place >= 0 && place < static_cast<int>(podium.winCurrencies.size())) {
        for (const CurrencyAmount& entry : podium.winCurrencies[static_cast<std::size_t>(place)]) {
            if (entry.currency == earnCurrency) earnCurrencyAmount = entry.amount;
            host.ChangeCurrency(entry.currency, entry.amount);
            if (!text.empty()) text += ";";
            text += entry.currency + "," + std::to_string(entry.amount);
        }
    }
    rewardsText = text;
    host.SetRewardsText(text);
    if (place == 0) {
        const int L = static_cast<int>(startingLevelData.size());
        // Only first place saves. Past the designed levels currentLevel is just an index into the
        // repeating list, so the count goes out instead: with 9 completed and repeating level 1
        // playing, 9 is saved.
        host.SaveLevel(completedLevels < L ? currentLevel : completedLevels);
    }
    playerWon = true;
    playerPlace = place;
    Log("place " + std::to_string(place) + " rewards " + text);
}

// Halts the rafts, the rivals and the waves of new rafts. Time and the other steps of Tick go on.
void RacingWorld::PauseGame(bool pause) {
    PauseAllPlatforms(pause);
    for (auto& enemy : enemies) enemy->Pause(pause);
    gamePaused = pause;
}

// Looks for a raft for the player in widening steps: a new one in the middle lane, then other
// lanes or a raft already there, and at last places further back. Only after one is found does the
// race go on.
void RacingWorld::RespawnPlayer() {
    if (!player) return;
    // Standing rafts, such as those stopped by a life vest, would block the new one.
    CleanupPlatforms(true);
    const int mid = numberOfLanes / 2;
    RemovePlatformsInLane(mid);
    // Each call draws a new prefab, so a repeated try can succeed with a shorter raft where a
    // longer one did not fit.
    auto spawnMid = [&] { return SpawnPlatformAt(-1, mid, 2, player->progression, false); };
    Platform* found = spawnMid();
    for (int r = 0; !found && r < 32; ++r) {
        // Each round clears one more lane; numbers beyond the last lane clear nothing.
        if (r >= 1) RemovePlatformsInLane(r);
        for (int k = 0; k < numberOfLanes && !found; ++k) found = spawnMid();
        // The first eight rounds insist on the middle lane. Later ones try each lane and settle
        // for a random raft in it if nothing new fits.
        if (found || r < 8) continue;
        for (int j = 0; j < numberOfLanes && !found; ++j) {
            found = SpawnPlatformAt(-1, j, 2, player->progression, false);
            if (found) break;
            std::vector<Platform*> lane = GetPlatformsInLane(j);
            if (!lane.empty()) found = lane[static_cast<std::size_t>(random.Range(0, static_cast<int>(lane.size())))];
        }
    }
    // Near the finish nothing may spawn at the runner's x: step back until a platform fits.
    for (float back = 0; !found && back < 60; back += 2)
        for (int j = 0; j < numberOfLanes && !found; ++j)
            found = SpawnPlatformAt(-1, j, 2, std::min(player->progression, levelLength - 5) - back, false);
    // Leaving here keeps the game paused and the lose window open.
    if (!found) {
        Log("respawn found no platform");
        return;
    }
    // The player stands on the raft before anything moves again.
    player->Restart(found);
    host.CloseLoseWindow();
    host.EnableHUD(true);
    PauseGame(false);
    playerLost = false;
    Log("respawned in lane " + std::to_string(found->lane));
}

void RacingWorld::RespawnEnemies() {
    for (auto& enemy : enemies) enemy->Restart();
}

void RacingWorld::SpeedUpEnemies() {
    for (auto& enemy : enemies) enemy->SpeedUp();
}

void RacingWorld::DebugComplete() {
    if (!player || player->didFinish) return;
    debugWin = true;
    player->FinishLevel();
}

// The player comes first, then the rivals in order of creation. RacingView matches its rigs to
// this order.
std::vector<Fluffin*> RacingWorld::Runners() const {
    std::vector<Fluffin*> all;
    if (player) all.push_back(player.get());
    for (const auto& enemy : enemies) all.push_back(enemy.get());
    return all;
}

// --- casts ---

std::vector<RacingWorld::Hit> RacingWorld::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance) const {
    // Moves a circle along the line in steps of at most 0.05 and records, for each raft, the first
    // step that touches it. The hits come back nearest first.
    std::vector<Hit> hits;
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    const Vec2 dir = len > 0 ? Vec2{direction.x / len, direction.y / len} : Vec2{0, 0};
    const float reach = len > 0 ? distance : 0;
    // A distance of 0.52 takes 11 steps of about 0.047. Without a direction or distance only the
    // starting point is tested.
    const int steps = reach > 0 ? std::max(1, static_cast<int>(std::ceil(reach / 0.05f))) : 0;
    // The box around the whole sweep rules out distant rafts before the stepping.
    const Box sweep{std::min(origin.x, origin.x + dir.x * reach) - radius, std::min(origin.y, origin.y + dir.y * reach) - radius,
                    std::max(origin.x, origin.x + dir.x * reach) + radius, std::max(origin.y, origin.y + dir.y * reach) + radius};
    for (const PlatformPtr& p : spawnedPlatforms) {
        const Box box = p->WalkableBounds();
        if (!box.Overlaps(sweep)) continue;
        for (int i = 0; i <= steps; ++i) {
            const float t = steps > 0 ? reach * static_cast<float>(i) / static_cast<float>(steps) : 0;
            const Vec2 c{origin.x + dir.x * t, origin.y + dir.y * t};
            if (box.OverlapsCircle(c, radius)) {
                // The recorded point is the circle's centre at contact, not the spot it touches.
                hits.push_back({p.get(), c, t});
                break;
            }
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.distance < b.distance; });
    return hits;
}

// Clips the ray against each raft's full bounds, axis by axis; what is left between tmin and tmax
// lies inside. From (0, 0) towards +x, a box from x 2 to 4 around y 0 is hit at distance 2. A
// start inside a box hits at 0.
std::vector<RacingWorld::Hit> RacingWorld::Raycast(Vec2 origin, Vec2 direction, float distance) const {
    std::vector<Hit> hits;
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (len <= 0) return hits;
    const Vec2 dir{direction.x / len, direction.y / len};
    for (const PlatformPtr& p : spawnedPlatforms) {
        const Box b = p->Bounds();
        float tmin = 0, tmax = distance;
        bool miss = false;
        const float o[2] = {origin.x, origin.y}, d[2] = {dir.x, dir.y};
        const float lo[2] = {b.minX, b.minY}, hi[2] = {b.maxX, b.maxY};
        for (int axis = 0; axis < 2 && !miss; ++axis) {
            // Parallel to this axis the ray either lies between the two sides all along or misses;
            // dividing by so small a number would be useless.
            if (std::fabs(d[axis]) < 1e-6f) {
                if (o[axis] < lo[axis] || o[axis] > hi[axis]) miss = true;
                continue;
            }
            float t1 = (lo[axis] - o[axis]) / d[axis], t2 = (hi[axis] - o[axis]) / d[axis];
            // A ray in the negative direction meets the upper side first.
            if (t1 > t2) std::swap(t1, t2);
            tmin = std::max(tmin, t1);
            tmax = std::min(tmax, t2);
            if (tmin > tmax) miss = true;
        }
        if (!miss) hits.push_back({p.get(), {origin.x + dir.x * tmin, origin.y + dir.y * tmin}, tmin});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.distance < b.distance; });
    return hits;
}

// --- the frame ---

void RacingWorld::DriftPlatforms(float dt) {
    // Spawning and destroying normally keep both lists in step; after a difference the copy is
    // unsorted until PlatformContacts sorts it.
    if (sorted_.size() != spawnedPlatforms.size()) sorted_ = spawnedPlatforms;
    TakeSpans(dt, true);
}

// With `drift` false it only measures again, so rafts are not moved twice in one step.
void RacingWorld::TakeSpans(float dt, bool drift) {
    // One walk over the rafts in lane and x order: drift each, keep its span for the contact
    // pass, check the order against the one before and note where a contact scan must start
    // (a lane's scan from a raft goes on only while the next one starts before its end).
    // Nothing between the drift and the contact pass moves a raft.
    const std::size_t n = sorted_.size();
    spans_.resize(n);
    contactStarts_.clear();
    const PlatformPtr* rafts = sorted_.data();
    ContactSpan* out = spans_.data();
    const float length = levelLength;
    bool ordered = true;
    // No lane has this number, so the first raft is compared with nothing.
    int prevLane = std::numeric_limits<int>::min();
    float prevX = 0, prevMaxX = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Platform& p = *rafts[i];
        if (drift) p.Tick(dt, length);
        const float x = p.position.x, hw = p.prefab.width / 2;
        const int lane = p.lane;
        out[i] = {x, x - hw, x + hw, lane};
        if (lane == prevLane) {
            // Equal x counts as ordered, in agreement with the strict comparison in the sort.
            ordered = ordered && !(x < prevX);
            // Rafts at 10 and 14 with half width 2.25 overlap, as 11.75 lies before 12.25, and the
            // first of them becomes a start.
            if (x - hw < prevMaxX) contactStarts_.push_back(i - 1);
        } else {
            ordered = ordered && !(lane < prevLane);
        }
        prevLane = lane;
        prevX = x;
        prevMaxX = x + hw;
    }
    spansOrdered_ = ordered;
}

void RacingWorld::PlatformContacts() {
    // Platforms of one lane, by x: only neighbours can touch.
    const std::size_t n = sorted_.size();
    // A raft added or removed since the drift has emptied the snapshot; measure again without
    // moving anything.
    if (spans_.size() != n) TakeSpans(0, false);
    if (!spansOrdered_) {
        // A raft overtook another (rare): insertion sort, the list being nearly sorted.
        auto raftBefore = [](const Platform* a, const Platform* b) {
            return a->lane != b->lane ? a->lane < b->lane : a->position.x < b->position.x;
        };
        for (std::size_t i = 1; i < n; ++i) {
            if (!raftBefore(sorted_[i].get(), sorted_[i - 1].get())) continue;
            PlatformPtr p = std::move(sorted_[i]);
            std::size_t j = i;
            for (; j > 0 && raftBefore(p.get(), sorted_[j - 1].get()); --j) sorted_[j] = std::move(sorted_[j - 1]);
            sorted_[j] = std::move(p);
        }
        // Sorting changed the indexes, so the spans and contact starts have to be taken anew.
        TakeSpans(0, false);
    }
    touching_.clear();
    for (std::size_t i : contactStarts_) {
        const ContactSpan& a = spans_[i];
        for (std::size_t j = i + 1; j < n && spans_[j].lane == a.lane; ++j) {
            const ContactSpan& b = spans_[j];
            // Rafts further on in the lane have larger x, so the scan ends at the first one beyond
            // this raft's end.
            if (b.minX >= a.maxX) break;
            if (a.minX < b.maxX && b.minX < a.maxX && sorted_[i]->Bounds().Overlaps(sorted_[j]->Bounds())) touching_.push_back({i, j});
        }
    }
    // The pairs are indexes into sorted_, so HitPlatform and StayPlatform must not add or remove
    // rafts during this loop.
    for (auto [i, j] : touching_) {
        Platform* a = sorted_[i].get();
        Platform* b = sorted_[j].get();
        // `touching` still holds the ids from the last step: a pair found there is staying in
        // contact, and a new pair is a hit with a sound.
        const bool known = std::find(a->touching.begin(), a->touching.end(), b->id) != a->touching.end();
        if (!known) {
            // Both triggers report the meeting, the one behind first.
            a->HitPlatform(b);
            b->HitPlatform(a);
            host.PlaySound("hit");
        } else {
            a->StayPlatform(b);
            b->StayPlatform(a);
        }
    }
    // Only last frame's pairs have anything to forget.
    for (auto& [a, b] : lastTouching_) {
        if (a) a->touching.clear();
        if (b) b->touching.clear();
    }
    lastTouching_.clear();
    // Written only after the old lists are cleared; a raft in contact in both steps would
    // otherwise lose its new entries.
    for (auto [i, j] : touching_) {
        sorted_[i]->touching.push_back(sorted_[j]->id);
        sorted_[j]->touching.push_back(sorted_[i]->id);
        lastTouching_.push_back({sorted_[i], sorted_[j]});
    }
}

// The podium's camera comes first, then the start line, which holds the view still, and otherwise
// the view follows the player.
void RacingWorld::FollowCamera() {
    const float right = levelLength + 20 - cameraHalfWidth;
    float x = cameraPos.x;
    if (podium.cameraActive) x = podiumCameraPos.x;
    else if (!startLine.cameraActive && player) {
        // On a narrower screen the runner is shown further left, with the same view ahead.
        const float offset = CameraOffset::GetOffset(cameraHalfWidth);
        x = player->WorldPosition().x + offset + 3;
    }
    // The view may end 20 units past the finish: length 200 and half width 9 allow a centre up to
    // 211. The inner max keeps the clamp's limits in order when the course is shorter than the
    // view.
    cameraPos.x = std::clamp(x, cameraMinCentreX, std::max(cameraMinCentreX, right));
}

// Advances the race by dt seconds. The camera edges used for spawning and cleanup during the step
// are those from the end of the previous one.
void RacingWorld::Tick(float dt) {
    time += dt;
    if (!pressedStartTap && !adShowing && player) {
        // Set before starting, so the race starts once, on the first step with a player and no ad
        // showing.
        pressedStartTap = true;
        StartGame();
    }
    startLine.Tick(dt);
    if (!pendingBridge_.empty()) {
        // Taken out first, because a runner that still finds no raft is queued again during this
        // loop.
        auto pending = std::move(pendingBridge_);
        pendingBridge_.clear();
        for (auto& [runner, fromStart] : pending) OnFluffinReachBridgeEnd(runner, runner->isPlayer, fromStart);
    }
    // Rafts move before the runners, who then act on this step's raft positions.
    DriftPlatforms(dt);
    // Bare pointers gathered before the steps, so a rival created during them does not disturb the
    // loops and joins on the next step.
    runners_.clear();
    if (player) runners_.push_back(player.get());
    for (const auto& enemy : enemies) runners_.push_back(enemy.get());
    const std::vector<Fluffin*>& runners = runners_;
    // Two passes: each runner has done its physics before the first frame step begins.
    for (Fluffin* runner : runners) runner->PhysicsStep(dt);
    for (Fluffin* runner : runners) runner->FrameStep(dt);
    PlatformContacts();
    for (Fluffin* runner : runners) {
        const Vec3 at = runner->WorldPosition();
        if (runner->lifeVest) {
            // The life vest stops any platform that drifts into it, for good.
            for (const PlatformPtr& p : spawnedPlatforms)
                if (p->Bounds().OverlapsCircle({at.x, at.y}, 0.5f)) {
                    p->moveSpeed = 0;
                    // Marked as standing, it can be cleared by RespawnPlayer.
                    p->isStatic = true;
                }
        }
        // The three flags keep a runner beyond the line from finishing again on each step.
        if (!runner->didFinish && !runner->crossedTheLine && !runner->onPodium && at.x >= levelLength) runner->FinishLevel();
    }
    // Only the player collects, within 0.7 of the raft's centre; coinTaken is set first so the
    // coin pays once.
    if (player && !player->didFinish) {
        if (Platform* p = player->platform(); p && player->parented && p->hasCoin && !p->coinTaken) {
            const Vec3 at = player->WorldPosition();
            if (std::fabs(at.x - p->position.x) < 0.7f) {
                p->coinTaken = true;
                host.PlaySound("coin");
                OnPickUpCoin();
            }
        }
    }
    podium.Tick(dt);
    // The first wave comes as soon as the wait is used up, later ones after spawnInterval. A pause
    // keeps the time left.
    if (gameStarted && !gamePaused) {
        if (nextSpawnTime <= 0) {
            nextSpawnTime = spawnInterval;
            LevelGenerate();
        } else {
            nextSpawnTime -= dt;
        }
    }
    // Erasing moves the next entry into this index, so the index advances only when nothing was
    // removed.
    for (std::size_t i = 0; i < spawnedSidePlatforms.size();) {
        spawnedSidePlatforms[i].expiresIn -= dt;
        if (spawnedSidePlatforms[i].expiresIn <= 0) spawnedSidePlatforms.erase(spawnedSidePlatforms.begin() + static_cast<long>(i));
        else ++i;
    }
    // Last, so the view follows the positions reached in this step.
    FollowCamera();
}

}  // namespace PetsRacing
