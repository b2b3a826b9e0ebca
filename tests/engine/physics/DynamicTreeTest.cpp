/*
 * Fills a DynamicTree with seeded random boxes and compares its queries and ray casts with a
 * direct test of each live box, after each of four phases: insert, sorted insert, move, and remove
 * with refill. The proxies vector mirrors the tree, and a single random generator feeds both the
 * boxes and the queries. An extra or missing draw therefore changes every later number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/physics/DynamicTree.h"

using namespace engine;

namespace {

struct Proxy {
    int id = -1;
    Bounds box;
};

Bounds RandomBox(std::mt19937& rng) {
    std::uniform_real_distribution<float> at(-100, 100), size(0.01f, 4);
    return Bounds({at(rng), at(rng), at(rng)}, {size(rng), size(rng), size(rng)});
}

// Bounds is built from a centre and a full size, so the corners become their midpoint and their
// difference.
bool Meets(const Bounds& a, Vec3 lo, Vec3 hi) { return a.Intersects(Bounds((lo + hi) * 0.5f, hi - lo)); }

}  // namespace

// The tree may hand back extra proxies (fat boxes), never miss one, and must stay shallow
// through inserts, moves and removals.
TEST(DynamicTree, QueriesFindEveryMeetingBoxAndTheTreeStaysBalanced) {
    std::mt19937 rng(5);
    DynamicTree tree;
    std::vector<Proxy> proxies;
    auto check = [&](const char* phase) {
        SCOPED_TRACE(phase);
        std::uniform_real_distribution<float> at(-100, 100), size(0, 30);
        for (int q = 0; q < 200; ++q) {
            Vec3 lo{at(rng), at(rng), at(rng)};
            Vec3 hi = lo + Vec3{size(rng), size(rng), size(rng)};
            std::vector<int> seen;
            tree.Query(lo, hi, [&](int id) {
                seen.push_back(id);
                return true;
            });
            // Both the query hits and the ray hits are sorted because binary_search needs ordered
            // ids.
            std::sort(seen.begin(), seen.end());
            for (const Proxy& p : proxies)
                if (p.id >= 0 && Meets(p.box, lo, hi)) {
                    EXPECT_TRUE(std::binary_search(seen.begin(), seen.end(), p.id));
                }

            Vec3 origin{at(rng), at(rng), at(rng)};
            Vec3 direction = Vec3{at(rng), at(rng), at(rng)}.Normalized();
            geometry::RayBoxTest ray(origin, direction, 150);
            std::vector<int> crossed;
            tree.RayCast(ray, 0, [&](int id, float) {
                crossed.push_back(id);
                // This equals the length the ray was built with, so no callback asks for a shorter
                // ray that could hide later boxes.
                return 150.0f;
            });
            std::sort(crossed.begin(), crossed.end());
            for (const Proxy& p : proxies)
                if (p.id >= 0 && geometry::RayMeetsBounds(p.box, origin, direction, 150)) {
                    EXPECT_TRUE(std::binary_search(crossed.begin(), crossed.end(), p.id));
                }
        }
        int live = static_cast<int>(std::count_if(proxies.begin(), proxies.end(), [](auto& p) { return p.id >= 0; }));
        EXPECT_EQ(tree.proxyCount(), live);
        // With 2000 live proxies, log2(2002) is about 10.97, times 1.45 gives 15.9, which is cut
        // to 15, so the height may be at most 16.
        EXPECT_LE(tree.height(), static_cast<int>(1.45 * std::log2(live + 2.0)) + 1);
    };

    for (int i = 0; i < 2000; ++i) {
        Proxy p{0, RandomBox(rng)};
        p.id = tree.CreateProxy(p.box, nullptr);
        proxies.push_back(p);
    }
    check("inserted");

    // Sorted inserts are the classic way to unbalance a tree.
    for (int i = 0; i < 500; ++i) {
        Proxy p{0, Bounds({i * 0.5f, 0, 0}, {0.4f, 0.4f, 0.4f})};
        p.id = tree.CreateProxy(p.box, nullptr);
        proxies.push_back(p);
    }
    check("inserted in a row");

    std::uniform_real_distribution<float> nudge(-0.05f, 0.05f), jump(-50, 50);
    for (size_t i = 0; i < proxies.size(); i += 2) {
        Proxy& p = proxies[i];
        bool far = i % 4 == 0;
        p.box.center += far ? Vec3{jump(rng), jump(rng), jump(rng)} : Vec3{nudge(rng), nudge(rng), nudge(rng)};
        bool moved = tree.MoveProxy(p.id, p.box);
        // A small nudge may or may not count as a move, so only the jumps demand true.
        if (far) {
            EXPECT_TRUE(moved);
        }
        EXPECT_EQ(tree.box(p.id).center, p.box.center);
    }
    check("moved");

    for (size_t i = 0; i < proxies.size(); i += 3) {
        tree.DestroyProxy(proxies[i].id);
        // The entry stays in the list but is marked dead. Keeping the old id would let a reused id
        // stand for the old box too, and the check would expect hits at the wrong place.
        proxies[i].id = -1;
    }
    for (int i = 0; i < 300; ++i) {  // reuses the freed ids
        Proxy p{0, RandomBox(rng)};
        p.id = tree.CreateProxy(p.box, &proxies);
        EXPECT_EQ(tree.userData(p.id), &proxies);
        proxies.push_back(p);
    }
    check("removed and refilled");
}
