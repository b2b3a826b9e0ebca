#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "kit/tools/IPlumToolsNativeBridge.h"
#include "kit/tools/PlumToolsData.h"
#include "platform/tasks/Task.h"

namespace Plumora {

/// Who takes the device-scoped id when the native side sends it (the event
/// "receivedDeviceAppSetId"). Nothing in the program takes it yet; without one the id is dropped.
class IDeviceAppSetIdReceiver {
public:
    virtual ~IDeviceAppSetIdReceiver() = default;
    virtual void OnReceivedDeviceAppSetId(const std::string& id) = 0;
};

/// The kit's front to the native tools plug-in: a value store and a file store kept by the native
/// side (keys and values of the value store leave the app encrypted), a package-entry test, the
/// device-scoped id, and the platform name and production app id. Native answers arrive as JSON
/// events sent to this component's object. Asynchronous operations on one key run one after the
/// other. Program-lifetime singleton on an object kept across scenes. Main thread only, except
/// the AES work of the asynchronous value operations, which runs on background tasks.
class PlumTools : public engine::Behaviour {
public:
    static constexpr const char* EVENT_ON_RECEIVED_DEVICE_APP_SET_ID = "receivedDeviceAppSetId";
    static constexpr const char* EVENT_ON_RECEIVED_VALUE_ASYNC = "receivedAsyncValue";

    using Operation = std::function<engine::Routine()>;

    static inline engine::Ref<PlumTools> instance;
    static inline std::shared_ptr<IPlumToolsNativeBridge> plumTools;
    static inline bool isInitialized = false;
    /// The shared app-group identifier of the maker's apps (not used on Android).
    static inline std::string shared_data_name = "group.com.plumora.shared";
    /// The queued operations per key; the head of each queue is running.
    static inline std::map<std::string, std::deque<Operation>> pending_operations;
    /// Native answers no routine has taken yet, in arrival order.
    static inline std::vector<Tools::Utils::PlumToolsAsyncData> receivedAsyncValues;

    // Synchronous operations.
    void SetValue(const std::string& key, const std::string& value);
    /// The decrypted value; `default_value` on any failure.
    std::string GetValue(const std::string& key, const std::string& default_value);
    /// Removes the value; the key is encrypted as SetValue stores it.
    void RemoveValue(const std::string& key);
    bool ContainsDataInPackage(const std::string& data);
    /// The id arrives later as the event "receivedDeviceAppSetId" and reaches the IDeviceAppSetIdReceiver.
    void RequestDeviceId();
    void SetProductionAppId(const std::string& production_app_id);
    void SetPlatformName(const std::string& platform_name);
    void SetDebugMode(bool enabled);
    void SaveFile(const std::string& key, const std::string& path);
    std::string GetFileData(const std::string& key);
    void DeleteFile(const std::string& key);
    std::string GetSharedStoragePath();
    std::string EncryptAES256(const std::string& text);
    std::string DecryptAES256(const std::string& text);

    // Asynchronous operations, queued per key. Each callback runs exactly once; without a native
    // side it runs at once with the neutral answer.
    void GetValueAsync(const std::string& key, std::function<void(std::string)> callback, const std::string& default_value);
    void SetValueAsync(const std::string& key, const std::string& value, std::function<void(bool)> callback);
    void SaveFileAsync(const std::string& key, const std::string& path, std::function<void(bool)> callback);
    void GetFilePathAsync(const std::string& key, std::function<void(std::string)> callback);
    void RemoveFilePathAsync(const std::string& key, std::function<void()> callback);

    /// AES on a background task: the cipher text, or the empty text on failure.
    static platform::TaskPtr<std::string> EncryptAsync(const std::string& text);
    /// The plain text, or `default_value` on failure.
    static platform::TaskPtr<std::string> DecryptAsync(const std::string& text, const std::string& default_value);

    /// An event of the native side (a JSON text {"key", "value"}), by the object's name.
    void OnReceiveNativeEvent(const std::string& key_value_pair);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// No instance, no bridge, empty queues (between tests).
    static void ResetForTests();

private:
    void Init();
    /// Queues `operation` under `key`; `onFailure` gives the neutral answer when queuing fails.
    void AddOperation(const std::string& key, Operation operation, const std::function<void()>& onFailure);
    void StartHead(const std::string& key);
    void OnOperationFinished(const std::string& key);
    engine::Routine RunQueued(std::string key, Operation operation);
    /// Waits (checking once per frame) for the first answer with this key and operation and takes it.
    engine::Routine WaitForAnswer(std::string key, std::string operation,
                                  std::shared_ptr<Tools::Utils::PlumToolsAsyncData> answer);
    bool HasNativeSide() const;

    engine::Routine GetValueRoutine(std::string key, std::function<void(std::string)> callback, std::string default_value);
    engine::Routine SetValueRoutine(std::string key, std::string value, std::function<void(bool)> callback);
    engine::Routine SaveFileRoutine(std::string key, std::string path, std::function<void(bool)> callback);
    engine::Routine GetFilePathRoutine(std::string key, std::function<void(std::string)> callback);
    engine::Routine RemoveFilePathRoutine(std::string key, std::function<void()> callback);

    bool waitingForConfiguration_ = false;
};

}  // namespace Plumora
