/*
 * Draws numbers from a seeded Mersenne Twister or from a test script, and holds the process-wide
 * source behind the static Random calls. A scripted source serves its queues first, then its
 * seeded fallback. Generators made here without a given seed take one from TimeSeed.
 */
#include "engine/core/Random.h"

#include <chrono>
#include <cmath>

namespace engine {
namespace {

std::shared_ptr<IRandom>& CurrentSource() {
    static std::shared_ptr<IRandom> source;
    return source;
}

std::function<std::unique_ptr<IRandom>()>& FreshFactory() {
    static std::function<std::unique_ptr<IRandom>()> factory;
    return factory;
}

// The multiplied counter differs on each call, so two generators made within one clock tick still
// get different seeds.
std::uint32_t TimeSeed() {
    static std::uint32_t counter = 0;
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(ticks) ^ (++counter * 2654435761u);
}

int MapInt(double v, int a, int b) {
    if (b <= a) return a;
    int r = a + static_cast<int>(std::floor(v * (static_cast<double>(b) - a)));
    // A v of 1.0 would land on the excluded end: over [0, 3) it gives 3, cut back to 2.
    return r >= b ? b - 1 : r;
}

}  // namespace

int SeededRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the - 1: Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(engine_);
}

float SeededRandom::Range(float min, float max) {
    double v = static_cast<double>(engine_()) / 4294967295.0;  // [0, 1], both ends
    return static_cast<float>(min + (max - min) * v);
}

double SeededRandom::NextDouble() { return std::generate_canonical<double, 53>(engine_); }

int ScriptedRandom::Range(int minInclusive, int maxExclusive) {
    ++draws_;
    // Exact answers go before the fractional queue and are returned as queued, without being
    // fitted to the range.
    if (!queuedInts_.empty()) {
        int v = queuedInts_.front();
        queuedInts_.pop_front();
        return v;
    }
    if (!queued_.empty()) {
        double v = queued_.front();
        queued_.pop_front();
        return MapInt(v, minInclusive, maxExclusive);
    }
    return fallback_.Range(minInclusive, maxExclusive);
}

float ScriptedRandom::Range(float min, float max) {
    ++draws_;
    if (!queued_.empty()) {
        double v = queued_.front();
        queued_.pop_front();
        return static_cast<float>(min + (max - min) * v);
    }
    return fallback_.Range(min, max);
}

double ScriptedRandom::NextDouble() {
    ++draws_;
    if (!queued_.empty()) {
        double v = queued_.front();
        queued_.pop_front();
        return v;
    }
    return fallback_.NextDouble();
}

IRandom& Random::Current() {
    auto& source = CurrentSource();
    // Created on first use, and again after SetCurrent(nullptr). Don't keep the returned reference
    // across SetCurrent, which may free the source.
    if (!source) source = std::make_shared<SeededRandom>(TimeSeed());
    return *source;
}

void Random::SetCurrent(std::shared_ptr<IRandom> random) { CurrentSource() = std::move(random); }

std::unique_ptr<IRandom> Random::CreateFresh() {
    if (FreshFactory()) return FreshFactory()();
    return std::make_unique<SeededRandom>(TimeSeed());
}

void Random::SetFreshFactory(std::function<std::unique_ptr<IRandom>()> factory) { FreshFactory() = std::move(factory); }

}  // namespace engine
