/*
 * Checks a pool that hands out components and takes them back, driven by callbacks for creating,
 * taking, releasing and destroying. The callbacks write their names to a list and switch or
 * destroy the object, so the tests can check the order of calls as well as the counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/ObjectPool.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

class Stamp : public Behaviour {};

// A stamp pool as painting uses it: create from a template, activate on take, deactivate on release.
class ObjectPoolTest : public ::testing::Test {
protected:
    // The lambdas capture this, so a pool made from the result must not outlive the fixture. The
    // pools here are locals of the test bodies, which end before the fixture is torn down.
    ObjectPool<Stamp>::Def Def(int maxSize = 10000) {
        ObjectPool<Stamp>::Def def;
        def.create = [this] {
            calls.push_back("create");
            return GameObject::Create("stamp")->AddComponent<Stamp>();
        };
        def.onGet = [this](Stamp* s) { calls.push_back("get"); s->gameObject()->SetActive(true); };
        def.onRelease = [this](Stamp* s) { calls.push_back("release"); s->gameObject()->SetActive(false); };
        def.onDestroy = [this](Stamp* s) { calls.push_back("destroy"); DestroyImmediate(s->gameObject()); };
        def.maxSize = maxSize;
        return def;
    }

    testsupport::LogCapture log;
    Engine engine;
    std::vector<std::string> calls;
};

TEST_F(ObjectPoolTest, ReusesReleasedObjectsLastInFirstOut) {
    ObjectPool<Stamp> pool(Def());
    Stamp* a = pool.Get();
    Stamp* b = pool.Get();
    pool.Release(a);
    pool.Release(b);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    // CountAll covers objects in use and kept ones alike, so releasing both leaves it at 2.
    EXPECT_EQ(pool.CountAll(), 2);
    EXPECT_EQ(pool.CountInactive(), 2);
    EXPECT_EQ(pool.Get(), b);
    EXPECT_EQ(pool.Get(), a);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(pool.CountActive(), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"create", "get", "create", "get", "release", "release", "get", "get"}));
}

TEST_F(ObjectPoolTest, ReleasingTwiceIsLoggedAndIgnored) {
    ObjectPool<Stamp> pool(Def());
    Stamp* a = pool.Get();
    pool.Release(a);
    pool.Release(a);
    EXPECT_EQ(log.Count("Trying to release an object that has already been released to the pool."), 1);
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_EQ(pool.Get(), a);
    // Had the second Release stored the object again, this Get would return it too and two users
    // would share one stamp.
    EXPECT_NE(pool.Get(), a);  // not handed out twice
}

TEST_F(ObjectPoolTest, ReleaseBeyondTheMaximumDestroysAndClearDestroysTheKept) {
    ObjectPool<Stamp> pool(Def(1));
    Stamp* a = pool.Get();
    // Held by a Ref because the pool will destroy it: with a maximum of 1, a takes the only place.
    // The Ref then turns false where a raw pointer would dangle.
    Ref<Stamp> b = pool.Get();
    pool.Release(a);
    pool.Release(b.get());
    EXPECT_FALSE(b);
    EXPECT_EQ(pool.CountInactive(), 1);
    EXPECT_EQ(pool.CountAll(), 1);
    pool.Clear();
    EXPECT_EQ(pool.CountAll(), 0);
    // One destroy is for b, released beyond the maximum, and one for a, dropped by Clear.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "destroy"), 2);
}

TEST_F(ObjectPoolTest, AKeptObjectDestroyedElsewhereIsNeverHandedOut) {
    ObjectPool<Stamp> pool(Def());
    Stamp* a = pool.Get();
    pool.Release(a);
    DestroyImmediate(a->gameObject());  // a scene change took it
    // The dead entry must be passed over and a new object created. The result is not compared with
    // a, since a new object may get the old address.
    Stamp* fresh = pool.Get();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->gameObject()->activeSelf());
    EXPECT_EQ(pool.CountAll(), 1);
    EXPECT_EQ(pool.CountInactive(), 0);
}

}  // namespace
