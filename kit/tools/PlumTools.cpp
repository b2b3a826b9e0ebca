/*
 * Turns value and file requests into calls on a native bridge, and pairs them with the answers
 * that come back later as events. A synchronous value call encrypts, asks the bridge and finishes
 * on the spot. An asynchronous one passes through AddOperation, StartHead and RunQueued into a
 * routine that calls the bridge and suspends in WaitForAnswer. OnReceiveNativeEvent drops answers
 * into receivedAsyncValues, WaitForAnswer picks them out by key and operation, and
 * OnOperationFinished then starts the key's next operation. Awake has to come first because it
 * creates the bridge. The queue map and the answer list are static and have no lock.
 */
#include "kit/tools/PlumTools.h"

#include <algorithm>
#include <atomic>
#include <exception>

#include "debug/SDKDebug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Service.h"
#include "kit/config/AppConfig.h"
#include "kit/PlatformUtils.h"
#include "kit/tools/PlumToolsAndroid.h"
#include "kit/utils/AES.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "platform/Log.h"

namespace Plumora {
namespace {

using Cryptography::AES;
using Tools::Utils::PlumToolsAsyncData;
using Tools::Utils::PlumToolsEventData;
using Utils::Debug::SDKDebug;

// The native side addresses its events to this component's object by name.
const bool registered = engine::MethodRegistry<const std::string&>::Register<PlumTools>(
    "OnReceiveNativeEvent", &PlumTools::OnReceiveNativeEvent);

/// Runs the AES work of the asynchronous value operations side by side, off the main thread.
platform::KeyedTaskQueue& CryptoQueue() {
    static platform::KeyedTaskQueue queue(2);
    return queue;
}

// Gives a fresh key per call, "aes-0", then "aes-1", so no two crypto tasks share one and none is
// queued behind another for having the same key. The counter is atomic, so the keys stay distinct
// from any thread.
std::string NextCryptoKey() {
    static std::atomic<long long> counter{0};
    return "aes-" + std::to_string(counter++);
}

void LogFailure(const char* operation, const std::exception& error) {
    // The message names the operation and the reason only: keys and values stay out of the log.
    platform::Log::Error(std::string("PlumTools.") + operation + " failed: " + error.what());
}

}  // namespace

// The first component to wake becomes the instance. A later one on another object destroys its
// whole object; a second one on the same object is left alone, because destroying that object
// would take the instance with it. The bridge is created before Init, which calls it.
void PlumTools::Awake() {
    if (!instance) {
        plumTools = std::make_shared<PlumToolsAndroid>();
        instance = this;
        Init();
        engine::KeepAcrossScenes(gameObject());
    } else if (instance->gameObject() != gameObject()) {
        engine::Destroy(gameObject());
    }
}

// A duplicate that is not the instance stops here. Debug mode is only switched on; outside test
// mode the bridge is not told anything.
void PlumTools::Start() {
    if (instance.get() != this) return;
    SDKDebug::InitDebugService(SDKDebug::ServiceName::PlumTools);
    if (SDKDebug::IsServiceInTestMode(SDKDebug::ServiceName::PlumTools)) SetDebugMode(true);
}

// The check keeps a duplicate destroyed by Awake from clearing the reference to the real instance.
void PlumTools::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void PlumTools::Init() {
    if (isInitialized) return;
    receivedAsyncValues.clear();
    // The bridge's own Init comes before SetPlatformName: PlumToolsAndroid drops calls until its
    // set-up is done, so a name sent earlier would be lost.
    plumTools->Init(gameObject()->name());
    plumTools->SetPlatformName(Utils::PlatformUtils::GetCurrentPlatformName("android"));
    waitingForConfiguration_ = true;
    isInitialized = true;
}

void PlumTools::Update() {
    // The wait for the configuration: checked once per frame, the app id sent once.
    if (!waitingForConfiguration_ || AppConfig::state.load() != AppConfig::STATE_LOADED) return;
    // Cleared before the send, so later frames return at the check above and the id goes out once
    // per wait.
    waitingForConfiguration_ = false;
    plumTools->SetProductionAppId(AppConfig::production_app_id);
}

// Also false while no bridge exists, so the asynchronous operations can be called before Awake and
// still answer.
bool PlumTools::HasNativeSide() const { return plumTools && plumTools->HasNativeSide(); }

void PlumTools::SetValue(const std::string& key, const std::string& value) {
    try {
        // Both texts are encrypted before the bridge is called, so if either encryption throws,
        // nothing is stored. The caller is not told; the failure only reaches the log.
        plumTools->SetValue(AES::Encrypt(key), AES::Encrypt(value));
    } catch (const std::exception& error) {
        LogFailure("SetValue", error);
    }
}

std::string PlumTools::GetValue(const std::string& key, const std::string& default_value) {
    try {
        // The key is encrypted again to find the entry: the same key text and settings give the
        // same cipher text that SetValue stored. The bridge may hand back the default, which is
        // plain text; when Decrypt throws on it, the handler below returns that same default.
        return AES::Decrypt(plumTools->GetValue(AES::Encrypt(key), default_value));
    } catch (const std::exception&) {
        return default_value;
    }
}

void PlumTools::RemoveValue(const std::string& key) {
    try {
        plumTools->RemoveValue(AES::Encrypt(key));
    } catch (const std::exception& error) {
        LogFailure("RemoveValue", error);
    }
}

// These forwarders use the bridge without a null check, so Awake must have run. They pass their
// texts as given: file keys, unlike value keys, are not encrypted.
bool PlumTools::ContainsDataInPackage(const std::string& data) { return plumTools->ContainsDataInPackage(data); }
void PlumTools::RequestDeviceId() { plumTools->RequestDeviceId(); }
void PlumTools::SetProductionAppId(const std::string& id) { plumTools->SetProductionAppId(id); }
void PlumTools::SetPlatformName(const std::string& name) { plumTools->SetPlatformName(name); }
void PlumTools::SetDebugMode(bool enabled) { plumTools->SetDebugMode(enabled); }
void PlumTools::SaveFile(const std::string& key, const std::string& path) { plumTools->SaveFile(key, path); }
std::string PlumTools::GetFileData(const std::string& key) { return plumTools->GetFileData(key); }
void PlumTools::DeleteFile(const std::string& key) { plumTools->DeleteFile(key); }
std::string PlumTools::GetSharedStoragePath() { return plumTools->GetSharedStoragePath(); }
// Goes to the bridge and not to the AES class used by SetValue; PlumToolsAndroid answers both
// calls with the empty text.
std::string PlumTools::EncryptAES256(const std::string& text) { return plumTools->encryptAES256(text); }
std::string PlumTools::DecryptAES256(const std::string& text) { return plumTools->decryptAES256(text); }

platform::TaskPtr<std::string> PlumTools::EncryptAsync(const std::string& text) {
    // The text is captured by value because the task runs after the caller may have gone.
    // Exceptions are turned into a result inside the task, so the awaiting routine needs no
    // handler of its own.
    return CryptoQueue().Enqueue(NextCryptoKey(), [text]() -> std::string {
        try {
            return AES::Encrypt(text);
        } catch (const std::exception&) {
            return {};
        }
    });
}

platform::TaskPtr<std::string> PlumTools::DecryptAsync(const std::string& text, const std::string& default_value) {
    return CryptoQueue().Enqueue(NextCryptoKey(), [text, default_value]() -> std::string {
        try {
            return AES::Decrypt(text);
        } catch (const std::exception&) {
            return default_value;
        }
    });
}

// ---- the per-key queue -------------------------------------------------------------------------

void PlumTools::AddOperation(const std::string& key, Operation operation, const std::function<void()>& onFailure) {
    try {
        // A new entry means nothing is running for this key, so the operation starts at once. With
        // three operations on "a", the first creates the entry and starts; the second and third
        // are only appended, and OnOperationFinished starts them in turn. The map uses the plain
        // key, so value and file operations with the same key text also wait for each other.
        auto [queue, created] = pending_operations.try_emplace(key);
        queue->second.push_back(std::move(operation));
        if (created) StartHead(key);
    } catch (const std::exception& error) {
        LogFailure("AddOperation", error);
        onFailure();
    }
}

void PlumTools::StartHead(const std::string& key) {
    auto queue = pending_operations.find(key);
    if (queue == pending_operations.end() || queue->second.empty()) return;
    // The head is copied into the routine but stays in the deque while it runs. That keeps the
    // entry present, so an operation added meanwhile, even from the running one's callback, is
    // appended instead of started.
    StartRoutine(RunQueued(key, queue->second.front()));
}

// Key and operation are taken by value because the coroutine outlives the call that started it.
// OnOperationFinished runs after the body has ended, callback included.
engine::Routine PlumTools::RunQueued(std::string key, Operation operation) {
    engine::Routine body = operation();
    co_await std::move(body);
    OnOperationFinished(key);
}

void PlumTools::OnOperationFinished(const std::string& key) {
    auto queue = pending_operations.find(key);
    // The entry can be gone if ResetForTests cleared the map while the operation was running.
    if (queue == pending_operations.end()) return;
    if (!queue->second.empty()) queue->second.pop_front();
    if (queue->second.empty()) {
        // An empty deque must not stay in the map: try_emplace would then report an existing
        // entry, and AddOperation would never start the next operation on this key.
        pending_operations.erase(queue);
        return;
    }
    StartHead(key);
}

// The result goes out through the shared `answer`, as the routine itself returns no value. Key and
// operation must both match, since answers for other keys wait in the same list. The loop ends
// only on a match; until then later operations on the same key stay queued.
engine::Routine PlumTools::WaitForAnswer(std::string key, std::string operation,
                                         std::shared_ptr<PlumToolsAsyncData> answer) {
    while (true) {
        co_await engine::NextFrame{};
        auto found = std::find_if(receivedAsyncValues.begin(), receivedAsyncValues.end(),
                                  [&](const PlumToolsAsyncData& item) { return item.key == key && item.operation == operation; });
        if (found != receivedAsyncValues.end()) {
            *answer = *found;
            // Taken out so that one answer serves one wait; otherwise the next operation of the
            // same kind on this key would pick up the old answer.
            receivedAsyncValues.erase(found);
            co_return;
        }
    }
}

// ---- asynchronous operations -------------------------------------------------------------------

void PlumTools::GetValueAsync(const std::string& key, std::function<void(std::string)> callback,
                              const std::string& default_value) {
    // Without a native side no event would ever end the wait, so the callback runs here, before
    // this call returns, and nothing is queued.
    if (!HasNativeSide()) {
        if (callback) callback(default_value);
        return;
    }
    AddOperation(
        key, [this, key, callback, default_value] { return GetValueRoutine(key, callback, default_value); },
        [callback, default_value] {
            if (callback) callback(default_value);
        });
}

void PlumTools::SetValueAsync(const std::string& key, const std::string& value, std::function<void(bool)> callback) {
    if (!HasNativeSide()) {
        if (callback) callback(false);
        return;
    }
    AddOperation(
        key, [this, key, value, callback] { return SetValueRoutine(key, value, callback); },
        [callback] {
            if (callback) callback(false);
        });
}

void PlumTools::SaveFileAsync(const std::string& key, const std::string& path, std::function<void(bool)> callback) {
    if (!HasNativeSide()) {
        if (callback) callback(false);
        return;
    }
    AddOperation(
        key, [this, key, path, callback] { return SaveFileRoutine(key, path, callback); },
        [callback] {
            if (callback) callback(false);
        });
}

void PlumTools::GetFilePathAsync(const std::string& key, std::function<void(std::string)> callback) {
    if (!HasNativeSide()) {
        if (callback) callback({});
        return;
    }
    AddOperation(
        key, [this, key, callback] { return GetFilePathRoutine(key, callback); },
        [callback] {
            if (callback) callback({});
        });
}

void PlumTools::RemoveFilePathAsync(const std::string& key, std::function<void()> callback) {
    if (!HasNativeSide()) {
        if (callback) callback();
        return;
    }
    AddOperation(
        key, [this, key, callback] { return RemoveFilePathRoutine(key, callback); },
        [callback] {
            if (callback) callback();
        });
}

engine::Routine PlumTools::GetValueRoutine(std::string key, std::function<void(std::string)> callback,
                                           std::string default_value) {
    platform::TaskPtr<std::string> encryptKey = EncryptAsync(key);
    co_await encryptKey;
    std::string encryptedKey = encryptKey->result().value_or(std::string());
    // The request carries the encrypted key, and the native answer is matched by that same text,
    // so WaitForAnswer gets the encrypted key too, while the queue goes by the plain one.
    plumTools->GetValueAsync(encryptedKey, default_value);
    auto answer = std::make_shared<PlumToolsAsyncData>();
    engine::Routine wait = WaitForAnswer(encryptedKey, PlumToolsAsyncData::EVENT_GET, answer);
    co_await std::move(wait);
    // The answer may be the plain default sent along with the request; if it does not decrypt,
    // DecryptAsync gives the default anyway.
    platform::TaskPtr<std::string> decrypt = DecryptAsync(answer->value, default_value);
    co_await decrypt;
    std::string result = decrypt->result().value_or(default_value);
    // Puts the callback at least one frame after the decryption was awaited.
    co_await engine::NextFrame{};
    if (callback) callback(result);
}

engine::Routine PlumTools::SetValueRoutine(std::string key, std::string value, std::function<void(bool)> callback) {
    platform::TaskPtr<std::string> encryptKey = EncryptAsync(key);
    // Both encryptions are queued before either is awaited, so they can overlap on the background
    // tasks.
    platform::TaskPtr<std::string> encryptValue = EncryptAsync(value);
    co_await encryptKey;
    co_await encryptValue;
    std::string encryptedKey = encryptKey->result().value_or(std::string());
    plumTools->SetValueAsync(encryptedKey, encryptValue->result().value_or(std::string()));
    auto answer = std::make_shared<PlumToolsAsyncData>();
    engine::Routine wait = WaitForAnswer(encryptedKey, PlumToolsAsyncData::EVENT_SET, answer);
    co_await std::move(wait);
    co_await engine::NextFrame{};
    // True says that a matching answer arrived; the answer's own value is not looked at.
    if (callback) callback(true);
}

engine::Routine PlumTools::SaveFileRoutine(std::string key, std::string path, std::function<void(bool)> callback) {
    plumTools->SaveFileAsync(key, path);
    auto answer = std::make_shared<PlumToolsAsyncData>();
    // The file key was sent as it is, so the answer is matched by the plain key.
    engine::Routine wait = WaitForAnswer(key, PlumToolsAsyncData::EVENT_FILE_SET, answer);
    co_await std::move(wait);
    co_await engine::NextFrame{};
    if (callback) callback(true);
}

engine::Routine PlumTools::GetFilePathRoutine(std::string key, std::function<void(std::string)> callback) {
    plumTools->GetFileDataAsync(key);
    auto answer = std::make_shared<PlumToolsAsyncData>();
    // A finished read of key "a" arrives with operation "file_set", which is the text
    // EVENT_FILE_GET holds. Matching on the literal "file_get" would wait for a save instead.
    engine::Routine wait = WaitForAnswer(key, PlumToolsAsyncData::EVENT_FILE_GET, answer);
    co_await std::move(wait);
    co_await engine::NextFrame{};
    // The value is handed on as received, without decryption, unlike in GetValueRoutine.
    if (callback) callback(answer->value);
}

engine::Routine PlumTools::RemoveFilePathRoutine(std::string key, std::function<void()> callback) {
    plumTools->DeleteFileAsync(key);
    auto answer = std::make_shared<PlumToolsAsyncData>();
    engine::Routine wait = WaitForAnswer(key, PlumToolsAsyncData::EVENT_FILE_REMOVE, answer);
    co_await std::move(wait);
    co_await engine::NextFrame{};
    if (callback) callback();
}

// ---- native events -----------------------------------------------------------------------------

void PlumTools::OnReceiveNativeEvent(const std::string& key_value_pair) {
    // Unpacks the event and routes it by key. An asynchronous answer is JSON within JSON: the
    // outer value holds a second object with operation, key and value. It is only stored here; the
    // waiting routine finds it at its next per-frame check, so no callback runs inside this call.
    if (key_value_pair.empty()) return;
    auto event = PlumToolsEventData::FromJson(key_value_pair);
    if (!event) {
        platform::Log::Error("PlumTools: a native event is not a JSON object and was ignored");
        return;
    }
    if (event->key.empty()) return;
    if (event->key == EVENT_ON_RECEIVED_DEVICE_APP_SET_ID) {
        if (auto* receiver = engine::Service<IDeviceAppSetIdReceiver>::Get())
            receiver->OnReceivedDeviceAppSetId(event->value);
    } else if (event->key == EVENT_ON_RECEIVED_VALUE_ASYNC) {
        auto answer = PlumToolsAsyncData::FromJson(event->value);
        if (!answer) {
            platform::Log::Error("Failed invoking '" + event->key + "' event. Too few event arguments provided.");
            return;
        }
        receivedAsyncValues.push_back(std::move(*answer));
    } else {
        platform::Log::Warning("Event not registered. Received Key = " + event->key + ", Values = " + event->value + ".");
    }
}

// Clearing the statics does not stop a routine already running; OnOperationFinished copes with the
// missing queue.
void PlumTools::ResetForTests() {
    instance.reset();
    plumTools.reset();
    isInitialized = false;
    engine::Service<IDeviceAppSetIdReceiver>::Reset();
    pending_operations.clear();
    receivedAsyncValues.clear();
}

// Start values again after every test: the test base resets each tracked class.
static const bool resetTracked = (engine::ServiceRegistry::Track(&PlumTools::ResetForTests), true);

}  // namespace Plumora
