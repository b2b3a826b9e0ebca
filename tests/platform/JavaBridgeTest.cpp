/*
 * Pins down what callers get from the Java bridge when nothing is there to answer and when a
 * recording double answers from a script. The first test goes through the shared
 * JavaBridge::Current(); the recording tests each build a bridge of their own, so neither scripts
 * nor logs carry over. A test sets its scripted answers first, makes the calls, then checks the
 * log.
 */
#include <gtest/gtest.h>

#include "platform/sdk/AbsentJavaBridge.h"
#include "platform/sdk/JavaBridge.h"
#include "platform/sdk/recording/RecordingJavaBridge.h"

using namespace platform;

TEST(JavaBridge, AbsentBridgeIsTheDefaultAndAnswersNothing) {
    // Clearing the current bridge makes Current() hand back one that can still be called, so
    // callers need no null check.
    JavaBridge::SetCurrent(nullptr);
    auto bridge = JavaBridge::Current();
    EXPECT_FALSE(bridge->IsAvailable());
    // std::monostate is the variant's empty alternative and stands for a Java null.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(bridge->CallStatic("com.x.A", "get", {std::string("k")})));
    EXPECT_FALSE(bridge->NewObject("com.x.B", {}));
    bool called = false;
    EXPECT_FALSE(bridge->NewProxy("com.x.Listener", [&](const std::string&, const std::vector<JavaValue>&) {
        called = true;
        return JavaValue{};
    }));
    EXPECT_FALSE(called);
}

TEST(JavaBridge, TypedReadsFallBackOnOtherKinds) {
    EXPECT_EQ(JavaString(std::string("a")), "a");
    EXPECT_EQ(JavaString(JavaValue{}, "d"), "d");
    EXPECT_EQ(JavaInt(std::int32_t{7}), 7);
    // Text is not parsed into a number: "7" is a string, so the default -1 comes back.
    EXPECT_EQ(JavaInt(std::string("7"), -1), -1);
    EXPECT_TRUE(JavaBool(true));
    EXPECT_TRUE(JavaBool(std::int32_t{1}, true));
    EXPECT_EQ(DescribeJavaValue(JavaObject{3}), "object#3");
    EXPECT_EQ(DescribeJavaValue(std::string("t")), "\"t\"");
}

TEST(RecordingJavaBridge, RecordsCallsAndAnswersFromScript) {
    RecordingJavaBridge bridge;
    bridge.SetStaticField("com.unity.Player", "currentActivity", JavaObject{99});
    // A scripted answer can be a function of the arguments. Here ("k", "d") gives "k!", and a call
    // without arguments would make args.at(0) throw.
    bridge.SetResult("com.plumora.tools.Bridge", "getValue",
                     [](const std::vector<JavaValue>& args) { return JavaValue{JavaString(args.at(0)) + "!"}; });

    EXPECT_EQ(JavaObjectOf(bridge.GetStaticField("com.unity.Player", "currentActivity")).id, 99);
    EXPECT_EQ(JavaString(bridge.CallStatic("com.plumora.tools.Bridge", "getValue", {std::string("k"), std::string("d")})), "k!");
    // A method without a script answers null, yet the call is still logged.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(bridge.CallStatic("com.plumora.tools.Bridge", "unknown", {})));

    JavaObject offset = bridge.NewObject("com.plumora.ads.models.AdOffset", {});
    bridge.SetField(offset, "x", std::int32_t{4});
    EXPECT_EQ(bridge.ClassOf(offset), "com.plumora.ads.models.AdOffset");
    EXPECT_EQ(JavaInt(bridge.FieldOf(offset, "x")), 4);

    // Lines stand in call order. Setting up scripts and looking things up with ClassOf or FieldOf
    // add none.
    const std::vector<std::string> expected{
        "GetStaticField com.unity.Player.currentActivity()",
        "CallStatic com.plumora.tools.Bridge.getValue(\"k\", \"d\")",
        "CallStatic com.plumora.tools.Bridge.unknown()",
        "NewObject com.plumora.ads.models.AdOffset()",
        "SetField com.plumora.ads.models.AdOffset.x(4)",
    };
    EXPECT_EQ(bridge.callLines(), expected);
    EXPECT_EQ(bridge.callsTo("getValue").size(), 1u);
}

TEST(RecordingJavaBridge, ProxiesCallBackUntilReleased) {
    RecordingJavaBridge bridge;
    std::vector<std::string> heard;
    JavaObject proxy = bridge.NewProxy("com.plumora.ads.Listener", [&](const std::string& method, const std::vector<JavaValue>& args) {
        heard.push_back(method + ":" + JavaString(args.empty() ? JavaValue{} : args[0]));
        return JavaValue{true};
    });
    ASSERT_EQ(bridge.ProxiesOf("com.plumora.ads.Listener").size(), 1u);

    JavaValue result;
    EXPECT_TRUE(bridge.InvokeProxy(proxy, "onAdLoaded", {std::string("banner")}, &result));
    EXPECT_TRUE(JavaBool(result));
    // After the release InvokeProxy returns false without reaching the handler, so heard keeps its
    // single entry.
    bridge.Release(proxy);
    EXPECT_FALSE(bridge.InvokeProxy(proxy, "onAdClosed", {}));
    EXPECT_TRUE(bridge.ProxiesOf("com.plumora.ads.Listener").empty());
    EXPECT_EQ(heard, std::vector<std::string>{"onAdLoaded:banner"});
}

TEST(RecordingJavaBridge, UnavailableBridgeRecordsButAnswersNull) {
    RecordingJavaBridge bridge;
    bridge.SetResult("com.x.A", "ok", JavaValue{true});
    // Being unavailable outranks the script: "ok" would answer true, but null comes back and
    // JavaBool falls to false. The call and the NewObject are both logged, hence two entries.
    bridge.SetAvailable(false);
    EXPECT_FALSE(bridge.IsAvailable());
    EXPECT_FALSE(JavaBool(bridge.CallStatic("com.x.A", "ok", {})));
    EXPECT_FALSE(bridge.NewObject("com.x.A", {}));
    EXPECT_EQ(bridge.calls().size(), 2u);
}
