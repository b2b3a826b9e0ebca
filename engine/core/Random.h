#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>

namespace engine {

/// A stream of random numbers. Game code draws only through Random::Current() (or a generator
/// made by Random::CreateFresh), so tests can script every draw.
class IRandom {
public:
    virtual ~IRandom() = default;
    /// Whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    /// Number in [min, max] (both ends included).
    virtual float Range(float min, float max) = 0;
    /// Number in [0, 1).
    virtual double NextDouble() = 0;
    /// Index in [0, n); 0 when n <= 0.
    int Next(int n) { return Range(0, n); }
    /// Number in [0, 1].
    float value() { return Range(0.0f, 1.0f); }
};

/// A seedable pseudo-random generator (Mersenne Twister).
class SeededRandom : public IRandom {
public:
    explicit SeededRandom(std::uint32_t seed = 5489u) : engine_(seed) {}
    int Range(int minInclusive, int maxExclusive) override;
    float Range(float min, float max) override;
    double NextDouble() override;

private:
    std::mt19937 engine_;
};

/// Returns queued values first, then falls back to a seeded generator; for tests.
/// A queued value v in [0, 1) maps to Range(a, b) as a + floor(v x (b - a)) for whole numbers and
/// a + v x (b - a) for floats, so one script serves every kind of draw.
class ScriptedRandom : public IRandom {
public:
    explicit ScriptedRandom(std::uint32_t fallbackSeed = 1) : fallback_(fallbackSeed) {}
    /// Queues values in [0, 1).
    void Push(double value) { queued_.push_back(value); }
    void Push(std::initializer_list<double> values) { queued_.insert(queued_.end(), values); }
    /// Queues an exact whole-number answer for the next whole-number draw.
    void PushInt(int value) { queuedInts_.push_back(value); }
    int Range(int minInclusive, int maxExclusive) override;
    float Range(float min, float max) override;
    double NextDouble() override;
    /// Draws made so far, of any kind.
    int draws() const { return draws_; }

private:
    std::deque<double> queued_;
    std::deque<int> queuedInts_;
    SeededRandom fallback_;
    int draws_ = 0;
};

/// The process-wide random source and the factory for "fresh" generators.
class Random {
public:
    static IRandom& Current();
    /// Replaces the source; nullptr goes back to a time-seeded generator.
    static void SetCurrent(std::shared_ptr<IRandom> random);
    /// A new, independently seeded generator (from the factory; tests may replace it).
    static std::unique_ptr<IRandom> CreateFresh();
    static void SetFreshFactory(std::function<std::unique_ptr<IRandom>()> factory);

    static int Range(int minInclusive, int maxExclusive) { return Current().Range(minInclusive, maxExclusive); }
    static float Range(float min, float max) { return Current().Range(min, max); }
    static double NextDouble() { return Current().NextDouble(); }
};

}  // namespace engine
