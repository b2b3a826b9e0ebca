/*
 * Runs PlumTools against a bridge that records the Java calls and returns prepared results.
 * Requests leave through the bridge, and answers come back through Answer() as a JSON message
 * addressed to the game object by name. The tool's routines match an answer to a waiting request
 * while frames are stepped, and then run the callback. Keys and values of the value operations
 * cross the bridge encrypted, those of the file operations in plain text. The queues
 * pending_operations and receivedAsyncValues are static, and several tests end by checking that
 * they are empty.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/core/Service.h"
#include "kit/config/AppConfig.h"
#include "kit/tools/PlumTools.h"
#include "kit/tools/PlumToolsData.h"
#include "kit/utils/AES.h"
#include "platform/sdk/AbsentJavaBridge.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "platform/sdk/recording/RecordingJavaBridge.h"
#include "tests/support/EngineTest.h"

using Plumora::PlumTools;
using Plumora::Cryptography::AES;
using Plumora::Tools::Utils::ANDROID_NATIVE_BRIDGE_CLASS;
using Plumora::Tools::Utils::ENGINE_PLAYER_CLASS;

namespace {

// Sets up the static state that PlumTools reads when it is created, so Create() must come after
// this constructor and not be part of it: one test exchanges the bridge in between.
class PlumToolsTest : public testsupport::EngineTest {
protected:
    PlumToolsTest() {
        // The AES work runs inside the enqueue, so frames alone decide when routines go on.
        platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Inline);
        // With fixed settings the same text encrypts to the same cipher text, so a test can
        // compute the argument it expects with AES::Encrypt.
        AES::SetSettings(Plumora::Cryptography::AESSettings{"tools test password", "tools test salt", "0123456789abcdef"});
        platform::JavaBridge::SetCurrent(java);
        // The recorder numbers its objects, and call lines show them as object#id. This lets a
        // test check that the right object was passed.
        activity = java->NewObject("android.app.Activity", {});
        context = java->NewObject("android.content.Context", {});
        bridgeObject = java->NewObject(ANDROID_NATIVE_BRIDGE_CLASS, {});
        // These three entries are the answers PlumTools needs while it starts: the activity as a
        // static field, the context from the activity, and the bridge object from getInstance.
        java->SetStaticField(ENGINE_PLAYER_CLASS, "currentActivity", activity);
        java->SetResult("android.app.Activity", "getApplicationContext", context);
        java->SetResult(ANDROID_NATIVE_BRIDGE_CLASS, "getInstance", bridgeObject);
    }
    ~PlumToolsTest() override {
        // Bridge and settings are static, so they are taken back here and do not reach tests of
        // other fixtures.
        platform::JavaBridge::SetCurrent(nullptr);
        AES::SetSettings(std::nullopt);
    }

    PlumTools* Create() {
        // The name matters, since Answer() sends its messages to an object called "PlumTools".
        PlumTools* tools = engine::GameObject::Create("PlumTools")->AddComponent<PlumTools>();
        StepFrames(1);
        return tools;
    }

    /// Delivers an asynchronous answer as the native side sends it: a message to the object by name.
    static void Answer(PlumTools*, const std::string& operation, const std::string& key, const std::string& value) {
        // The answer is wrapped twice: the inner object is turned into text and travels as the
        // value of the outer event, so the receiver has to parse two times.
        nlohmann::json inner{{"operation", operation}, {"key", key}, {"value", value}};
        nlohmann::json event{{"key", "receivedAsyncValue"}, {"value", inner.dump()}};
        engine::SendMessage("PlumTools", "OnReceiveNativeEvent", event.dump());
    }

    // Gives the first argument of the recorded calls to one method, in call order. For value
    // operations that is the encrypted key.
    std::vector<std::string> FirstArgs(const std::string& method) const {
        std::vector<std::string> args;
        for (const auto& call : java->callsTo(method)) args.push_back(platform::JavaString(call.args.at(0)));
        return args;
    }

    // The fixture shares ownership with the bridge slot, so the recorded calls stay readable when
    // a test puts another bridge in place.
    std::shared_ptr<platform::RecordingJavaBridge> java = std::make_shared<platform::RecordingJavaBridge>();
    platform::JavaObject activity, context, bridgeObject;
};

}  // namespace

TEST_F(PlumToolsTest, CreationSetsUpTheBridgeAndSendsTheAppIdOnceTheConfigurationLoads) {
    Create();
    // This is a snapshot: has() sees the calls made up to here, and later ones are looked up with
    // FirstArgs or callsTo.
    auto lines = java->callLines();
    auto has = [&](const std::string& fragment) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    };
    EXPECT_TRUE(has("getInstance(object#" + std::to_string(activity.id) + ")"));
    EXPECT_TRUE(has("setEventObjectName(\"PlumTools\")"));
    EXPECT_TRUE(has("init(object#" + std::to_string(activity.id) + ", object#" + std::to_string(context.id) + ")"));
    EXPECT_EQ(FirstArgs("setPlatformName"), std::vector<std::string>{"android"});

    // Frames alone must not send the id as long as the configuration is not loaded.
    StepFrames(5);
    EXPECT_TRUE(java->callsTo("setProductionAppId").empty());
    // The id is set before the state, because the loaded state is what makes the waiting routine
    // read it.
    Plumora::AppConfig::production_app_id = "2714";
    Plumora::AppConfig::state = Plumora::AppConfig::STATE_LOADED;
    StepFrames(1);
    EXPECT_EQ(FirstArgs("setProductionAppId"), std::vector<std::string>{"2714"});
    // Further frames must not repeat the call.
    StepFrames(5);
    EXPECT_EQ(java->callsTo("setProductionAppId").size(), 1u);

    // A second copy on another object goes away; the first stays the instance.
    PlumTools* first = PlumTools::instance.get();
    engine::GameObject::Create("Other")->AddComponent<PlumTools>();
    StepFrames(1);
    EXPECT_EQ(PlumTools::instance.get(), first);
    EXPECT_EQ(engine::GameObject::Find("Other"), nullptr);
}

TEST_F(PlumToolsTest, OperationsOnOneKeyRunInTurnAndOtherKeysSideBySide) {
    PlumTools* tools = Create();
    std::vector<std::string> done;
    // Two writes share the key "k" and one uses another key. The first and third go out, while the
    // second has to wait for the answer to the first.
    tools->SetValueAsync("k", "v1", [&](bool ok) { done.push_back(std::string("k1:") + (ok ? "true" : "false")); });
    tools->SetValueAsync("k", "v2", [&](bool ok) { done.push_back(std::string("k2:") + (ok ? "true" : "false")); });
    tools->SetValueAsync("other", "v3", [&](bool ok) { done.push_back("other"); });
    StepFrames(3);
    // Only two calls are expected here; v2 is not among them yet.
    EXPECT_EQ(FirstArgs("setValueAsync"), (std::vector<std::string>{AES::Encrypt("k"), AES::Encrypt("other")}));
    EXPECT_EQ(platform::JavaString(java->callsTo("setValueAsync")[0].args.at(1)), AES::Encrypt("v1"));

    // The answer carries the encrypted key, as that is the form in which the request went out.
    Answer(tools, "set", AES::Encrypt("k"), "");
    StepFrames(3);
    EXPECT_EQ(done, std::vector<std::string>{"k1:true"});
    // The first answer frees the key, so the third recorded call is the waiting write with v2.
    ASSERT_EQ(java->callsTo("setValueAsync").size(), 3u);
    EXPECT_EQ(platform::JavaString(java->callsTo("setValueAsync")[2].args.at(1)), AES::Encrypt("v2"));

    // The answer for "other" is sent first, and the order of the callbacks below follows from
    // that.
    Answer(tools, "set", AES::Encrypt("other"), "");
    Answer(tools, "set", AES::Encrypt("k"), "");
    StepFrames(3);
    EXPECT_EQ(done, (std::vector<std::string>{"k1:true", "other", "k2:true"}));
    EXPECT_TRUE(PlumTools::pending_operations.empty());
}

TEST_F(PlumToolsTest, AnEarlyAnswerIsTakenLaterAndEachRoutineTakesOnlyTheFirstMatch) {
    PlumTools* tools = Create();
    // Both answers arrive before anybody has asked and are kept in receivedAsyncValues.
    Answer(tools, "get", AES::Encrypt("name"), AES::Encrypt("Fluffy"));
    Answer(tools, "get", AES::Encrypt("name"), AES::Encrypt("Puff"));
    StepFrames(2);
    std::vector<std::string> values;
    tools->GetValueAsync("name", [&](std::string v) { values.push_back(v); }, "none");
    tools->GetValueAsync("name", [&](std::string v) { values.push_back(v); }, "none");
    // Both reads use one key and so run in turn, which takes more frames than a single read. The
    // first takes "Fluffy" and removes it, which leaves "Puff" for the second.
    StepFrames(8);
    EXPECT_EQ(values, (std::vector<std::string>{"Fluffy", "Puff"}));
    EXPECT_TRUE(PlumTools::receivedAsyncValues.empty());

    // A value that does not decrypt gives the default.
    Answer(tools, "get", AES::Encrypt("broken"), "not a cipher text");
    tools->GetValueAsync("broken", [&](std::string v) { values.push_back(v); }, "fallback");
    StepFrames(6);
    // The failed decryption stays inside the routine; the callback still runs and receives the
    // default.
    EXPECT_EQ(values.back(), "fallback");
}

TEST_F(PlumToolsTest, FileOperationsWaitForTheirSwappedAnswers) {
    PlumTools* tools = Create();
    std::vector<std::string> done;
    // The operation names are crossed: a save ends with "file_get" and a path request with
    // "file_set". Changing one side alone would leave the routine waiting.
    tools->SaveFileAsync("pic", "/data/pic.png", [&](bool ok) { done.push_back(ok ? "saved" : "failed"); });
    tools->GetFilePathAsync("doc", [&](std::string path) { done.push_back("path " + path); });
    tools->RemoveFilePathAsync("old", [&] { done.push_back("removed"); });
    // Three different keys are used, so none of the requests waits for another.
    StepFrames(2);
    Answer(tools, "file_set", "pic", "");  // a read's answer: the save keeps waiting
    Answer(tools, "file_get", "pic", "");
    Answer(tools, "file_set", "doc", "/files/doc.txt");
    Answer(tools, "file_remove", "old", "");
    StepFrames(4);
    EXPECT_EQ(done, (std::vector<std::string>{"saved", "path /files/doc.txt", "removed"}));
    // File keys reach the native side unencrypted, unlike those of setValueAsync.
    EXPECT_EQ(FirstArgs("saveFileAsync"), std::vector<std::string>{"pic"});
}

TEST_F(PlumToolsTest, SynchronousValuesAreEncryptedAndFailuresGiveTheDefault) {
    PlumTools* tools = Create();
    tools->SetValue("coins", "12");
    ASSERT_EQ(java->callsTo("setValue").size(), 1u);
    EXPECT_EQ(platform::JavaString(java->callsTo("setValue")[0].args.at(0)), AES::Encrypt("coins"));
    EXPECT_EQ(platform::JavaString(java->callsTo("setValue")[0].args.at(1)), AES::Encrypt("12"));

    // The recorder returns the cipher text that a native store would hold, and GetValue has to
    // decrypt it.
    java->SetResult(ANDROID_NATIVE_BRIDGE_CLASS, "getValue", AES::Encrypt("12"));
    EXPECT_EQ(tools->GetValue("coins", "0"), "12");
    // An empty answer counts as no value, so the caller's default "0" is returned.
    java->SetResult(ANDROID_NATIVE_BRIDGE_CLASS, "getValue", std::string());
    EXPECT_EQ(tools->GetValue("coins", "0"), "0");

    tools->RemoveValue("coins");
    EXPECT_EQ(FirstArgs("removeValue"), std::vector<std::string>{AES::Encrypt("coins")});
    // No result was prepared for these two calls, and both come back as an empty text.
    EXPECT_EQ(tools->EncryptAES256("x"), "");
    EXPECT_EQ(tools->GetSharedStoragePath(), "");
}

TEST_F(PlumToolsTest, NativeEvents) {
    PlumTools* tools = Create();
    // Messages from the creation are dropped so that the next check sees only those of the event.
    log.Clear();
    tools->OnReceiveNativeEvent(R"({"key": "receivedDeviceAppSetId", "value": "id-41"})");
    EXPECT_TRUE(log.entries().empty()) << "without a receiver the id is dropped quietly: " << log.Dump();
    struct : Plumora::IDeviceAppSetIdReceiver {
        std::string id;
        void OnReceivedDeviceAppSetId(const std::string& value) override { id = value; }
    } receiver;
    // The receiver is found through the service slot at the time of the event, so setting it after
    // Create() is early enough.
    engine::Service<Plumora::IDeviceAppSetIdReceiver>::Set(&receiver);
    tools->OnReceiveNativeEvent(R"({"key": "receivedDeviceAppSetId", "value": "id-42"})");
    EXPECT_EQ(receiver.id, "id-42");

    log.Clear();
    // An empty text and an object without a key are ignored without a message, whereas an unknown
    // key is reported with its value.
    tools->OnReceiveNativeEvent("");
    tools->OnReceiveNativeEvent(R"({"value": "no key"})");
    EXPECT_TRUE(log.entries().empty()) << log.Dump();
    tools->OnReceiveNativeEvent(R"({"key": "mystery", "value": "v"})");
    EXPECT_TRUE(log.Has("Event not registered. Received Key = mystery, Values = v."));
    // The outer JSON is valid, so the event is recognized; it is the inner text that cannot be
    // parsed.
    tools->OnReceiveNativeEvent(R"({"key": "receivedAsyncValue", "value": "{broken"})");
    EXPECT_TRUE(log.Has("Failed invoking 'receivedAsyncValue' event. Too few event arguments provided."));
    // Text that is no JSON must neither throw nor leave an entry among the received answers.
    tools->OnReceiveNativeEvent("not json");
    EXPECT_TRUE(PlumTools::receivedAsyncValues.empty());
}

TEST_F(PlumToolsTest, WithoutANativeSideEverythingAnswersNeutrallyAtOnce) {
    // Replaces the recorder before Create(), so that PlumTools starts without a native side.
    platform::JavaBridge::SetCurrent(std::make_shared<platform::AbsentJavaBridge>());
    PlumTools* tools = Create();
    std::vector<std::string> done;
    tools->SetValueAsync("k", "v", [&](bool ok) { done.push_back(ok ? "set true" : "set false"); });
    tools->GetValueAsync("k", [&](std::string v) { done.push_back("get " + v); }, "default");
    tools->SaveFileAsync("k", "/p", [&](bool ok) { done.push_back(ok ? "save true" : "save false"); });
    tools->GetFilePathAsync("k", [&](std::string v) { done.push_back("path '" + v + "'"); });
    tools->RemoveFilePathAsync("k", [&] { done.push_back("removed"); });
    // No frame was stepped since the calls: the callbacks ran inside them, in call order, and none
    // of them is left waiting for an answer that cannot come.
    EXPECT_EQ(done, (std::vector<std::string>{"set false", "get default", "save false", "path ''", "removed"}));
    EXPECT_TRUE(PlumTools::pending_operations.empty());
    EXPECT_EQ(tools->GetValue("k", "d"), "d");
    EXPECT_FALSE(tools->ContainsDataInPackage("android.permission.ACCESS_ADSERVICES_AD_ID"));
}
