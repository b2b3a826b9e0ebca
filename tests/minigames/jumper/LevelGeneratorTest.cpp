/*
 * Checks the level generator: the height formula, the grid's geometry, and rules that must hold
 * for many seeds and levels. Most tests build a level for a fixed seed, walk through its tiles and
 * compare each with its neighbours, with the same tile of a twin level, or with the draw that
 * decided it. The last two move the camera instead, and check what is kept when tiles leave the
 * view and that a fall releases nothing.
 */
#include <set>
#include <tuple>

#include "tests/minigames/jumper/JumperFixture.h"

using namespace JumperV3;
using jumpertest::FakeHost;
using jumpertest::JumperTest;

TEST(JumperLevelHeight, GrowsWithCompletedLevelsInStepsOfFive) {
    // Heights are counted in rows and are multiples of five. Neighbouring levels may share one, as
    // 8 and 9 do, and growth slows: the first level completed adds 10 rows, while the fifty from
    // 50 to 100 add only 20.
    const std::vector<std::pair<int, int>> table = {{0, 10}, {1, 20},  {2, 30},  {3, 35},   {4, 45},  {5, 50},
                                                    {8, 65}, {9, 65},  {10, 70}, {20, 95},  {50, 125}, {100, 145}};
    for (auto [completed, height] : table) EXPECT_EQ(LevelHeight(completed), height) << "after " << completed;
}

TEST(JumperGrid, StaggeredGeometryAndNeighbours) {
    // Columns are 5 units apart, and odd rows stand at their plain x, so {0, 0} lies at -2.5 while
    // {5, 3} lies at 5.
    EXPECT_EQ(PlatformPos({0, 0}).x, -2.5f);  // even rows stand half a column left
    EXPECT_EQ(PlatformPos({5, 3}).x, 5.0f);
    // Each neighbour above is 2.5 units to its side.
    for (GridPos p : {GridPos{0, 0}, GridPos{5, 3}, GridPos{-10, 6}, GridPos{15, 9}}) {
        // The second argument picks the side, 0 for left and 1 for right. A step up to one side is
        // undone by a step down to the other.
        EXPECT_FLOAT_EQ(PlatformPos(NeighbourAbove(p, 0)).x - PlatformPos(p).x, -2.5f);
        EXPECT_FLOAT_EQ(PlatformPos(NeighbourAbove(p, 1)).x - PlatformPos(p).x, 2.5f);
        EXPECT_EQ(NeighbourBelow(NeighbourAbove(p, 0), 1), p);
        EXPECT_EQ(NeighbourBelow(NeighbourAbove(p, 1), 0), p);
    }
    EXPECT_EQ(GetGridPos(-2.5f, 0), (GridPos{0, 0}));
    // A position snaps to the nearest row and column: y = 10 belongs to the row at 9, and 7.4 is
    // 2.4 from column 5 but 2.6 from column 10. The next line mirrors this below zero.
    EXPECT_EQ(GetGridPos(7.4f, 10), (GridPos{5, 9}));
    EXPECT_EQ(GetGridPos(-7.4f, -4), (GridPos{-5, -3}));
}

namespace {

// A level generated in a single pass, as wide as the test asks. The host is declared before the
// world that is built on it.
struct Built {
    FakeHost host;
    JumperWorld world{host};
    Built(int completed, std::uint64_t seed, float halfWidth) {
        world.UseDefaultCatalogues();
        world.Init(completed, seed);
        // Reaching 6 units above the finish brings in rows that must stay empty, so the tests can
        // check those too.
        const float top = static_cast<float>(world.currentLevelHeight * ROW_HEIGHT + 6);
        world.levelGenerator.GeneratePlatforms({-halfWidth, -3}, {halfWidth, top});
    }
    // What a tile holds: -1 empty, else type * 10 + item (9 for none).
    int Content(GridPos p) {
        GridTile* tile = world.levelGenerator.GetTile(p);
        if (!tile) return -2;
        if (tile->state == GridTile::State::Empty) return -1;
        return static_cast<int>(tile->platformInfo->type) * 10 +
               (tile->platformItem ? static_cast<int>(tile->platformItem->type) : 9);
    }
};

}  // namespace

// Every level is climbable by the jump rules: the bottom row is whole, every platform above it
// has a platform under one of its feet (so it can be reached by jumping up from row 0), and every
// platform below the finish has one above (so the finish can be reached from anywhere).
TEST(JumperLevelProperty, EveryLevelCanBeClimbedAndEveryPlatformReached) {
    for (int completed : {0, 1, 3, 9, 20, 100}) {
        for (std::uint64_t seed = 1; seed <= 15; ++seed) {
            Built level(completed, seed, 55);
            LevelGenerator& generator = level.world.levelGenerator;
            const int h = level.world.currentLevelHeight;
            int checked = 0;
            for (const auto& [pos, tile] : generator.Tiles()) {
                // The level is built 55 units to each side but only checked to 45, so that the
                // neighbours of every checked tile, at most one column away, have been made.
                if (pos.x < -45 || pos.x > 45) continue;
                const int row = pos.row();
                const bool occupied = tile->state == GridTile::State::Occupied;
                SCOPED_TRACE(testing::Message() << "L " << completed << " seed " << seed << " at " << pos.x << ","
                                                << pos.y);
                if (row > h) {
                    ASSERT_FALSE(occupied);
                    continue;
                }
                if (row == 0 || row == h) {
                    ASSERT_TRUE(occupied);
                    ASSERT_EQ(tile->platformInfo->type, row == 0 ? PlatformType::Normal : PlatformType::Finish);
                }
                if (!occupied) continue;
                ++checked;
                // Row 0 has no platforms below to be reached from, and the finish needs none
                // above, so each is left out of one of the two checks.
                if (row >= 1) {
                    GridTile* a = generator.GetTile(NeighbourBelow(pos, 0));
                    GridTile* b = generator.GetTile(NeighbourBelow(pos, 1));
                    ASSERT_TRUE((a && a->state == GridTile::State::Occupied) || (b && b->state == GridTile::State::Occupied));
                }
                if (row < h) {
                    GridTile* a = generator.GetTile(NeighbourAbove(pos, 0));
                    GridTile* b = generator.GetTile(NeighbourAbove(pos, 1));
                    ASSERT_TRUE((a && a->state == GridTile::State::Occupied) || (b && b->state == GridTile::State::Occupied));
                    // The links the player follows point at those neighbours.
                    ASSERT_EQ(tile->left, a);
                    ASSERT_EQ(tile->right, b);
                }
            }
            // Nineteen columns are looked at, from -45 to 45 in fives. Needing more than 14
            // platforms a row on average keeps the test from passing on a nearly empty level.
            ASSERT_GT(checked, 14 * (h + 1));
        }
    }
}

TEST(JumperLevelProperty, ItemsKeepOffTheBottomAndTheRowsBelowTheFinish) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Built level(5, seed, 40);
        const int h = level.world.currentLevelHeight;
        int items = 0;
        for (const auto& [pos, tile] : level.world.levelGenerator.Tiles()) {
            const int row = pos.row();
            if (!tile->platformItem) continue;
            ++items;
            // The finish row carries only the final reward, so its items are checked here and skip
            // the row limits below.
            if (row == h) {
                auto* reward = dynamic_cast<CurrencyItem*>(tile->platformItem);
                ASSERT_NE(reward, nullptr);
                EXPECT_EQ(reward->amount, 3);
                EXPECT_EQ(reward->currencyReward, level.world.finalReward);
                EXPECT_TRUE(reward->immuneToMagnet);
                continue;
            }
            EXPECT_GE(row, 2) << pos.x << "," << pos.y;
            // After five completed levels the finish is row 50, so ordinary items may stand on
            // rows 2 to 47.
            EXPECT_LT(row, h - 2) << pos.x << "," << pos.y;
            EXPECT_NE(tile->platformItem->type, PlatformItemType::AdForBooster);
        }
        EXPECT_GT(items, 0);
    }
}

TEST(JumperLevelProperty, ASeedGivesTheSameLevelWhateverWayTheViewTravels) {
    for (std::uint64_t seed : {3ull, 11ull, 12345ull}) {
        Built once(20, seed, 50);
        // The same level met in bands from the top down, with the view sliding sideways.
        FakeHost host;
        JumperWorld again(host);
        again.UseDefaultCatalogues();
        again.Init(20, seed);
        for (int top = again.currentLevelHeight * ROW_HEIGHT + 6; top > -20; top -= 20) {
            // The shift is 0, 5 or 10, so every band covers at least -40 to 50. That is why the
            // comparison below stops at 40 on both sides.
            const float shift = static_cast<float>((top / 20) % 3) * 5;
            again.levelGenerator.GeneratePlatforms({-50 + shift, static_cast<float>(top - 20)},
                                                   {50 + shift, static_cast<float>(top)});
        }
        Built other(20, seed + 1, 50);
        int differences = 0;
        for (const auto& [pos, tile] : once.world.levelGenerator.Tiles()) {
            if (pos.x < -40 || pos.x > 40) continue;
            GridTile* twin = again.levelGenerator.GetTile(pos);
            ASSERT_NE(twin, nullptr);
            ASSERT_EQ(tile->state, twin->state) << pos.x << "," << pos.y;
            ASSERT_EQ(tile->platformInfo->type, twin->platformInfo->type);
            // The saved item is compared, not the live one, because a tile that has left the view
            // gives up its live item but keeps this record.
            ASSERT_EQ(tile->platformInfo->savedPlatformItem, twin->platformInfo->savedPlatformItem);
            if (once.Content(pos) != other.Content(pos)) ++differences;
        }
        // Guards the equality checks above: a generator that ignored its seed would pass those but
        // fail here.
        EXPECT_GT(differences, 50) << "another seed gives another level";
    }
}

TEST(JumperLevelProperty, LevelWindowsAndChancesPickTheKind) {
    // With chances 50 and 50, draws 1..50 give the first kind and 51..99 the second; 0 is Normal.
    FakeHost host;
    JumperWorld world(host);
    // Each entry opens at level 1, which is already reached with nothing completed, and ends with
    // its chance.
    world.levelGenerator.platforms = {{PlatformType::OnOff, 1, 0, false, 50}, {PlatformType::Collapsing, 1, 0, false, 50}};
    world.Init(0, 99);
    world.levelGenerator.GeneratePlatforms({-60, -3}, {60, 40});
    std::map<PlatformType, int> seen;
    for (const auto& [pos, tile] : world.levelGenerator.Tiles()) {
        if (tile->state != GridTile::State::Occupied || pos.y == 0 || pos.row() >= world.currentLevelHeight) continue;
        // The draw depends only on the seed and the position, so the test can repeat it and work
        // out the expected kind without asking the generator. Row 0 and the finish are skipped
        // because their kinds are fixed.
        const int draw = DrawTile(99, pos).typeDraw;
        const PlatformType expected = draw == 0 ? PlatformType::Normal : draw <= 50 ? PlatformType::OnOff : PlatformType::Collapsing;
        ASSERT_EQ(tile->platformInfo->type, expected) << "draw " << draw;
        ++seen[expected];
    }
    EXPECT_GT(seen[PlatformType::OnOff], 10);
    EXPECT_GT(seen[PlatformType::Collapsing], 10);

    // A kind outside its level window falls back to Normal, never to the next entry.
    FakeHost host2;
    JumperWorld early(host2);
    // With nothing completed, the first entry's window from level 5 is still closed. It keeps its
    // share of the draws all the same: 1 to 60 give Normal, and Collapsing still starts at 61.
    early.levelGenerator.platforms = {{PlatformType::OnOff, 5, 0, false, 60}, {PlatformType::Collapsing, 1, 0, false, 40}};
    early.Init(0, 99);
    early.levelGenerator.GeneratePlatforms({-60, -3}, {60, 40});
    for (const auto& [pos, tile] : early.levelGenerator.Tiles()) {
        if (tile->state != GridTile::State::Occupied || pos.y == 0 || pos.row() >= early.currentLevelHeight) continue;
        const int draw = DrawTile(99, pos).typeDraw;
        ASSERT_EQ(tile->platformInfo->type, draw > 60 ? PlatformType::Collapsing : PlatformType::Normal);
    }
}

TEST_F(JumperTest, ATileScrolledAwayAndBackKeepsItsKindBreakStateAndItem) {
    Start(5, 21);
    Step(0.2f);
    // Find a collapsing leaf and an item in view, and mark the leaf half broken.
    GridTile* leaf = nullptr;
    GridTile* withItem = nullptr;
    for (const auto& [pos, tile] : world.levelGenerator.Tiles()) {
        if (!tile->Platform()) continue;
        if (!leaf && tile->platformInfo->type == PlatformType::Collapsing) leaf = tile.get();
        if (!withItem && tile->platformItem && pos.row() > 1) withItem = tile.get();
    }
    ASSERT_NE(leaf, nullptr);
    ASSERT_NE(withItem, nullptr);
    // Written to the info, not the platform, because the info stays with the tile when its
    // platform is released.
    leaf->platformInfo->platformBreakState = 1;
    const auto itemType = withItem->platformItem->type;
    // Positions and the item type are copied now, since the platform and the item are about to be
    // taken from their tiles.
    const GridPos leafAt = leaf->gridPos, itemAt = withItem->gridPos;

    // Following is switched off so that the camera stays where the test puts it and does not
    // return to the player.
    world.cameraFollows = false;
    world.cameraPos = {400, 3};
    Step(0.3f);
    EXPECT_EQ(Tile(leafAt.x, leafAt.y)->Platform(), nullptr) << "released when out of view";
    EXPECT_EQ(Tile(itemAt.x, itemAt.y)->platformItem, nullptr);

    world.cameraPos = {0, 3};
    Step(0.3f);
    auto* back = dynamic_cast<CollapsingPlatform*>(Tile(leafAt.x, leafAt.y)->Platform());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->spriteIndex, 1);
    // State 1 of 3 puts the timer at a third. It has not run on, because nobody stands on the
    // leaf.
    EXPECT_NEAR(back->timer, 1.0f / 3, 0.01f) << "breaking goes on from where it stopped";
    ASSERT_NE(Tile(itemAt.x, itemAt.y)->platformItem, nullptr);
    EXPECT_EQ(Tile(itemAt.x, itemAt.y)->platformItem->type, itemType);
}

TEST_F(JumperTest, RowsAboveTheFinishHoldOnlyEmptyTilesAndNothingIsReleasedDuringAFall) {
    Start(0);
    world.cameraFollows = false;
    // The finish is row 10 at height 30, so this view is centred above it.
    world.cameraPos = {0, 33};
    world.levelGenerator.GeneratePlatforms();
    for (const auto& [pos, tile] : world.levelGenerator.Tiles())
        if (pos.row() > world.currentLevelHeight) EXPECT_EQ(tile->state, GridTile::State::Empty);

    world.player.playerState = PlayerState::Falling;
    int live = 0;
    for (BasePlatform* p : world.levelGenerator.AllPlatforms()) live += p->poolState == ObjectState::Active;
    world.cameraPos = {500, 500};
    world.levelGenerator.GeneratePlatforms();
    int after = 0;
    // From {500, 500} all earlier platforms are out of view and would normally be released.
    // Counting only those that still have a tile shows that each kept its place during the fall.
    for (BasePlatform* p : world.levelGenerator.AllPlatforms()) after += p->poolState == ObjectState::Active && p->tile;
    EXPECT_EQ(after, live);
}
