#pragma once
#include <cstdint>
#include <memory>

namespace engine {

/// Real-world time. Game code reads it only through WallClock::Current(), so tests can fix it.
class IWallClock {
public:
    virtual ~IWallClock() = default;
    /// Seconds since 1970-01-01 00:00 UTC, with fraction.
    virtual double UtcNowUnixSeconds() const = 0;
    /// Offset of the local zone from UTC at the given instant (Unix seconds), in minutes; east is positive.
    virtual int LocalOffsetMinutes(double unixSeconds) const = 0;

    /// Whole seconds since 1970-01-01 00:00 UTC (rounded down).
    std::int64_t UtcNowUnixSecondsWhole() const;
    /// Millisecond part (0-999) of the current UTC time.
    int UtcNowMillisecond() const;
    /// Current local offset from UTC, in minutes.
    int LocalOffsetMinutesNow() const { return LocalOffsetMinutes(UtcNowUnixSeconds()); }
};

/// The system's clock and time zone (the process's TZ setting).
class SystemWallClock : public IWallClock {
public:
    double UtcNowUnixSeconds() const override;
    int LocalOffsetMinutes(double unixSeconds) const override;
};

/// A clock that stands still until told otherwise; for tests.
class FakeWallClock : public IWallClock {
public:
    explicit FakeWallClock(double utcUnixSeconds = 0, int localOffsetMinutes = 0)
        : now_(utcUnixSeconds), offsetMinutes_(localOffsetMinutes) {}

    double UtcNowUnixSeconds() const override { return now_; }
    int LocalOffsetMinutes(double) const override { return offsetMinutes_; }

    void SetUtcNowUnixSeconds(double seconds) { now_ = seconds; }
    /// Moves the clock forward (or back, for a negative value) by `seconds`.
    void Advance(double seconds) { now_ += seconds; }
    void SetLocalOffsetMinutes(int minutes) { offsetMinutes_ = minutes; }

private:
    double now_;
    int offsetMinutes_;
};

/// The process-wide clock: the system clock unless a test or tool sets another.
class WallClock {
public:
    /// The clock in use. The returned pointer keeps that clock alive even if another is set meanwhile.
    static std::shared_ptr<IWallClock> Current();
    /// Replaces the clock; nullptr goes back to the system clock.
    static void SetCurrent(std::shared_ptr<IWallClock> clock);
};

}  // namespace engine
