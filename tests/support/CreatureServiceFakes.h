#pragma once
#include <functional>
#include <string>
#include <utility>

#include "creatures/GrownAnimalServices.h"
#include "engine/core/Math.h"
#include "engine/core/Service.h"

/// Answers one service while it lives: registered when made, cleared when it goes.
template <class I>
class Registered : public I {
public:
    Registered() { engine::Service<I>::Set(this); }
    ~Registered() override { engine::Service<I>::Clear(this); }
    Registered(const Registered&) = delete;
    Registered& operator=(const Registered&) = delete;
};

/// Where creatures may go, by the test's rule, in place of the house's own.
class AreaAccessRule : public Registered<IAreaAccess> {
public:
    using Rule = std::function<bool(GrownAnimal*, engine::Vec3)>;
    explicit AreaAccessRule(Rule rule) : rule_(std::move(rule)) {}
    bool IsAreaAccessible(GrownAnimal* animal, engine::Vec3 target) override { return rule_(animal, target); }

private:
    Rule rule_;
};
