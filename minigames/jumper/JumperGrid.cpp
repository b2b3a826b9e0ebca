/*
 * Computes level heights and per-tile draws purely from their arguments, keeping no state between
 * calls.
 */
#include "minigames/jumper/JumperGrid.h"

namespace JumperV3 {

int LevelHeight(int completedLevels) {
    const float root = std::sqrt(static_cast<float>(completedLevels) + 9.0f);
    // No wins give 200 - 570 / 3 = 10; one win gives 19, which the next line rounds up to 20.
    int h = static_cast<int>(std::floor(200.0f - 570.0f / root));
    if (h % 5 != 0) h = h - h % 5 + 5;
    return h;
}

namespace {
std::uint64_t Mix(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

TileDraws DrawTile(std::uint64_t seed, GridPos p) {
    // Going through 32 bits unsigned stops a negative y from spreading its sign over x's half.
    std::uint64_t state = Mix(seed ^ Mix((static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) |
                                         static_cast<std::uint32_t>(p.y)));
    auto next = [&state] { return state = Mix(state); };
    TileDraws draws;
    // The draws share one chain, so reordering them changes every level.
    draws.emptyDraw = static_cast<int>(next() % 10);
    draws.typeDraw = static_cast<int>(next() % 100);
    draws.itemDraw = static_cast<float>(static_cast<double>(next() >> 11) * (100.0 / 9007199254740992.0));
    draws.boosterDraw = static_cast<int>(next() & 1);
    return draws;
}

}  // namespace JumperV3
