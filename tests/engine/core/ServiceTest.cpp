/*
 * Checks a slot per interface that holds one raw pointer: Set replaces it, Clear empties it only
 * for the pointer still in place, and ResetAll empties it without naming the interface.
 */
#include "engine/core/Service.h"

#include <gtest/gtest.h>

namespace {

struct IGreeter {
    virtual ~IGreeter() = default;
    virtual int Greet() const = 0;
};

struct Greeter : IGreeter {
    explicit Greeter(int n) : n(n) {}
    int Greet() const override { return n; }
    int n;
};

TEST(ServiceTest, SetGetClearAndResetAll) {
    using engine::Service;
    EXPECT_EQ(Service<IGreeter>::Get(), nullptr);
    Greeter older(1), newer(2);
    Service<IGreeter>::Set(&older);
    Service<IGreeter>::Set(&newer);
    // An older answerer going away leaves the newer one in place.
    Service<IGreeter>::Clear(&older);
    ASSERT_EQ(Service<IGreeter>::Get(), &newer);
    EXPECT_EQ(Service<IGreeter>::Get()->Greet(), 2);
    engine::ServiceRegistry::ResetAll();
    EXPECT_EQ(Service<IGreeter>::Get(), nullptr);
    Service<IGreeter>::Set(&older);
    // Clearing with the current pointer empties the slot before the local object dies.
    Service<IGreeter>::Clear(&older);
    EXPECT_EQ(Service<IGreeter>::Get(), nullptr);
}

}  // namespace
