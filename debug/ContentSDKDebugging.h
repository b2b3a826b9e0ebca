#pragma once
#include <cstddef>
#include <deque>
#include <vector>

#include "debug/SDKDebug.h"
#include "debug/SDKLog.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Plumora::Utils::Debug::Console {

/// The "SDK Debugging" page: one on/off row per registered kit service. Its static half (the
/// registrations and the log records waiting for the logs page) lives from program start whether
/// or not a console exists. Main thread only.
class ContentSDKDebugging : public engine::Behaviour {
public:
    /// Records kept while no logs page takes them; beyond this the oldest are dropped.
    static constexpr std::size_t MAX_QUEUED_LOGS = 50;

    static inline engine::Ref<ContentSDKDebugging> instance;
    /// Log records, newest first.
    static inline std::deque<SDKLog> logQueue;
    /// Registered services, in registration order; a page made later builds one row for each.
    static inline std::vector<SDKDebug::ServiceName> activated_debug_services;

    /// Parent of the rows.
    engine::Ref<engine::RectTransform> tList;

    /// Becomes the page (a second page destroys itself) and makes a row per registered service.
    void Init();
    /// A row now when a page exists; in every case the service is appended.
    static void InitDebugService(SDKDebug::ServiceName _service_name);
    /// Puts the record at the front of `logQueue`, dropping the oldest past MAX_QUEUED_LOGS.
    static void AddLog(SDKLog log);

    void OnDestroy() override;

    /// Empty lists (between tests).
    static void ResetForTests();

private:
    void CreateRow(SDKDebug::ServiceName service);
};

/// A service's switch row: the saved switch, shown as "Enabled" in green or "Disabled" in red.
class SDKDebuggingEntry : public engine::Behaviour {
public:
    /// Every row ever made; destroyed ones are skipped.
    static inline std::vector<engine::Ref<SDKDebuggingEntry>> instances;

    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Text> textButton;
    engine::Ref<engine::Image> img;
    int filter = 0;
    bool isEnabled = false;

    void Init(int _filter);
    /// The button's click: flips, saves and shows or hides the service's log rows.
    void Toggle();

private:
    void Paint();
};

/// Ties an SDK log row to its service's switch.
class SDKDebuggingLogEntry : public engine::Behaviour {
public:
    static inline std::vector<engine::Ref<SDKDebuggingLogEntry>> instances;
    int filter = -1;

    void Init(int _filter);
    void OnDestroy() override;
};

/// Builds the "SDK Debugging" page into `page`.
ContentSDKDebugging* BuildSDKDebuggingPage(engine::GameObject* page);

}  // namespace Plumora::Utils::Debug::Console
