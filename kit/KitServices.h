#pragma once

namespace Plumora {

class FPSTracker;

/// The kit's static services as the start-up behaviour drives them, one call per step. The
/// start-up calls these in its fixed order; a tool or test may stand in for them (to record the
/// order, for example) by deriving and calling the base.
class KitServices {
public:
    virtual ~KitServices() = default;

    virtual void InitSavedData();
    virtual void InitAppConfig();
    virtual void InitABTesting();
    virtual void InitAdServices();
    virtual void InitGoogleAnalytics();
    virtual void InitFPSTracker(FPSTracker& tracker);
    /// The run's first page view, "Loader".
    virtual void TrackLoaderPageview();
    /// Registers the statistics tracker's debug switch.
    virtual void InitStatsTrackerDebugService();

    virtual void UpdateSavedData();
    virtual void UpdateAppConfig();
    virtual void UpdateAdServices();
    virtual void UpdateGoogleAnalytics();
    virtual void UpdateFPSTracker(FPSTracker& tracker);

    /// The ads facade's state (the overlay follows it); 0, disabled, without ads.
    virtual int AdServicesState();
    virtual void PauseAdServices(bool paused);
    /// Writes the whole store and waits (bounded) for the write to reach the disk.
    virtual void SaveSavedData();
};

}  // namespace Plumora
