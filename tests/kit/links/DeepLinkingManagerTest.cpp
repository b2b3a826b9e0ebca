/*
 * Feeds link addresses to a DeepLinkingManager and checks which methods of a test controller run
 * and with which converted arguments. ShopLinks is registered with its routes during static
 * initialization, Config() lists the links that are enabled per platform, and MakeManager() brings
 * both together in one game object and wakes it. A link leads to a call when the configuration of
 * the current platform enables it and a registered route matches it. The calls are recorded in the
 * controller, while errors are looked up either in the SDK's static log queue or in the log
 * captured by the fixture. The last test checks the splitting of a query without a manager.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "debug/ContentSDKDebugging.h"
#include "engine/core/GameObject.h"
#include "kit/links/DeepLinkingController.h"
#include "kit/links/DeepLinkingManager.h"
#include "kit/links/UriExtensions.h"
#include "platform/DeepLinkActivation.h"
#include "platform/SystemInfo.h"
#include "tests/support/EngineTest.h"

using namespace Plumora::DeepLinking;
using Plumora::Utils::Debug::Console::ContentSDKDebugging;

namespace {

// The values have a gap on purpose of the conversion: Blue stands third in the name table but has
// the value 7, so a link with colour=7 tells a conversion by value from one by position.
enum class Colour { Red = 0, Green = 1, Blue = 7 };

}  // namespace

// Gives the parameter conversion the type's name and its constants. It has to stand before the
// registration below, which is the first use of Colour as a route parameter.
template <>
struct Plumora::DeepLinking::DeepLinkEnumNames<Colour> {
    // This text ends up in the error message, as in "cannot be converted to Colour".
    static std::string TypeName() { return "Colour"; }
    static std::span<const std::pair<std::string_view, Colour>> Names() {
        // The table is static because the returned span only points to it; a local array would be
        // gone when the caller reads the names.
        static const std::pair<std::string_view, Colour> names[] = {
            {"Red", Colour::Red}, {"Green", Colour::Green}, {"Blue", Colour::Blue}};
        return names;
    }
};

namespace {

/// A controller with routes, as a game that declares them would write it.
class ShopLinks : public engine::Component {
public:
    // One record type serves the three handlers; fields that a handler does not set keep the
    // defaults given here.
    struct Call {
        std::string route;
        std::vector<int> ids;
        std::string name;
        Colour colour = Colour::Red;
        int count = 0;
        bool flag = false;
    };
    std::vector<Call> calls;

    void Open(std::vector<int> ids, std::string name, Colour colour, int count) {
        // The flag is left out of the list and so stays false.
        calls.push_back({"route", std::move(ids), std::move(name), colour, count});
    }
    void Nested(bool flag) { calls.push_back({"a/b", {}, {}, Colour::Red, 0, flag}); }
    void Upper() { calls.push_back({"Route"}); }
};

// The constant exists so that its initializer registers the controller before a test runs. The
// parameter names are matched to the method's parameters by position, so their order must follow
// the signature of Open. The slashes around "/a/b/" and the pair "route" and "Route" are there for
// the matching tests.
const bool shopRegistered = DeepLinkControllerRegistry::Register<ShopLinks>(
    "ShopLinks", DLControllerAttribute("scheme", "mylink"),
    {DeepLinkControllerRegistry::Route("route", "Open", &ShopLinks::Open, {"ids", "name", "colour", "count"}),
     DeepLinkControllerRegistry::Route("/a/b/", "Nested", &ShopLinks::Nested, {"flag"}),
     DeepLinkControllerRegistry::Route("Route", "Upper", &ShopLinks::Upper, {})});

/// A component without a controller attribute.
class PlainComponent : public engine::Component {};

// The tests run as "android", so the first group decides what is enabled and the "ios" group must
// have no effect.
DeepLinkConfigObject Config() {
    DeepLinkConfigObject config;
    DeepLinkConfigObject::PlatformDeepLinkData android{true, "android", {}};
    // "/Route/" carries slashes here but not in the registration, and "a/b" is the other way
    // round, so both sides need trimming before they can match.
    for (const char* route : {"route", "a/b", "/Route/"}) android.deep_links.push_back({true, "scheme", "mylink", route});
    // The leading false marks this entry as listed but not enabled.
    android.deep_links.push_back({false, "scheme", "mylink", "off"});
    DeepLinkConfigObject::PlatformDeepLinkData ios{true, "ios", {{true, "scheme", "mylink", "ios_only"}}};
    config.platform_deep_link_data = {android, ios};
    return config;
}

// Activation and system info are static and outlive a test, so they are reset on both sides: a
// launch link set in one test must not be handled by the manager of the next.
class DeepLinkingTest : public testsupport::EngineTest {
protected:
    DeepLinkingTest() {
        platform::DeepLinkActivation::Reset();
        platform::SystemInfo::Reset();
    }
    ~DeepLinkingTest() override {
        platform::DeepLinkActivation::Reset();
        platform::SystemInfo::Reset();
    }

    /// A manager object woken with the shop controller assigned, as the scene data would build it.
    DeepLinkingManager* MakeManager(std::optional<DeepLinkConfigObject> config = Config()) {
        engine::GameObject* object = engine::GameObject::Create("DeepLinking");
        // The object stays inactive while it is put together. The manager then wakes in
        // SetActive(true), when its configuration and controllers are already in place.
        object->SetActive(false);
        shop = object->AddComponent<ShopLinks>();
        DeepLinkingManager* manager = object->AddComponent<DeepLinkingManager>();
        // With std::nullopt the manager gets no configuration from the test and has to find its
        // own.
        manager->deep_link_config = std::move(config);
        manager->controllers = {shop};
        object->SetActive(true);
        return manager;
    }

    // Searches the SDK's queue, not the fixture's log. A part of a message is enough, so callers
    // can leave out variable text.
    bool SdkLogged(const std::string& fragment) const {
        return std::any_of(ContentSDKDebugging::logQueue.begin(), ContentSDKDebugging::logQueue.end(),
                           [&](const auto& record) { return record.message.find(fragment) != std::string::npos; });
    }

    // Set by MakeManager and null before it; the game object holds the component.
    ShopLinks* shop = nullptr;
};

}  // namespace

TEST_F(DeepLinkingTest, ALinkReachesItsRouteWithConvertedParameters) {
    DeepLinkingManager* manager = MakeManager();
    // The list is split at semicolons into 1, 2 and 3, %20 becomes a blank, and the slash before
    // the question mark does not matter.
    manager->OnDeepLinkActivated("scheme://mylink/route/?ids=1;2;3&name=Fluff%20Ball&colour=Blue");
    ASSERT_EQ(shop->calls.size(), 1u);
    EXPECT_EQ(shop->calls[0].ids, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(shop->calls[0].name, "Fluff Ball");
    EXPECT_EQ(shop->calls[0].colour, Colour::Blue);
    EXPECT_EQ(shop->calls[0].count, 0);  // missing: the type's default

    // An enum parameter may also be given by number, here 7 for Blue, and a leading plus sign is
    // accepted for an integer. The absent ids become an empty list.
    manager->OnDeepLinkActivated("scheme://mylink/route?colour=7&count=+5");
    ASSERT_EQ(shop->calls.size(), 2u);
    EXPECT_EQ(shop->calls[1].colour, Colour::Blue);
    EXPECT_EQ(shop->calls[1].count, 5);
    EXPECT_TRUE(shop->calls[1].ids.empty());
}

TEST_F(DeepLinkingTest, UnconvertibleParametersAreLoggedAndGetTheirDefault) {
    DeepLinkingManager* manager = MakeManager();
    // A parameter that fails does not stop the call. Enum names are case sensitive, so "blue"
    // gives Red, the value 0, and the single bad element x empties the whole list instead of
    // leaving 1 in it.
    manager->OnDeepLinkActivated("scheme://mylink/route/?colour=blue&count=many&ids=1;x");
    ASSERT_EQ(shop->calls.size(), 1u);
    EXPECT_EQ(shop->calls[0].colour, Colour::Red);
    EXPECT_EQ(shop->calls[0].count, 0);
    EXPECT_TRUE(shop->calls[0].ids.empty());
    // The messages name the target types as Int32 and Int32[], not by their C++ names.
    EXPECT_TRUE(SdkLogged("[DeepLinking] Error! Provided parameter colour cannot be converted to Colour. \nFull message: "));
    EXPECT_TRUE(SdkLogged("[DeepLinking] Error! Provided parameter count cannot be converted to Int32. "));
    EXPECT_TRUE(SdkLogged("[DeepLinking] Error! Provided parameter ids cannot be converted to Int32[]. "));
}

TEST_F(DeepLinkingTest, RoutesMatchWithoutSlashesAndCaseSensitively) {
    DeepLinkingManager* manager = MakeManager();
    // "True" with a capital letter is read as true; the next link leaves the flag out and gets
    // false.
    manager->OnDeepLinkActivated("scheme://mylink/a/b/?flag=True");
    manager->OnDeepLinkActivated("scheme://mylink/a/b");
    manager->OnDeepLinkActivated("scheme://mylink/Route");
    ASSERT_EQ(shop->calls.size(), 3u);
    EXPECT_EQ(shop->calls[0].route, "a/b");
    EXPECT_TRUE(shop->calls[0].flag);
    EXPECT_FALSE(shop->calls[1].flag);
    // "Route" must reach Upper and not Open, whose route differs only in the case of the first
    // letter.
    EXPECT_EQ(shop->calls[2].route, "Route");
}

TEST_F(DeepLinkingTest, LinksThatAreNotEnabledOrHaveNoHandlerAreDroppedQuietly) {
    DeepLinkingManager* manager = MakeManager();
    // The addresses cover a disabled entry, an entry of the other platform, a foreign authority, a
    // foreign scheme, a wrong case and a route that nobody declares.
    for (const char* url : {"scheme://mylink/off", "scheme://mylink/ios_only", "scheme://other/route",
                            "other://mylink/route", "scheme://mylink/ROUTE", "scheme://mylink/unknown"})
        manager->OnDeepLinkActivated(url);
    EXPECT_TRUE(shop->calls.empty());
    EXPECT_EQ(log.entries().size(), 0u) << log.Dump();
}

TEST_F(DeepLinkingTest, GarbledLinksAndRepeatedParametersCallNothing) {
    DeepLinkingManager* manager = MakeManager();
    manager->OnDeepLinkActivated("not a link at all");
    // The manager does not choose between two values for one name: it reports the key and drops
    // the whole link.
    manager->OnDeepLinkActivated("scheme://mylink/route/?count=1&count=2");
    EXPECT_TRUE(shop->calls.empty());
    EXPECT_TRUE(log.HasContaining("[DeepLinking] Error! Not a valid address 'not a link at all'"));
    EXPECT_TRUE(log.HasContaining("Key: count"));
}

TEST_F(DeepLinkingTest, ALaunchLinkIsHandledDuringCreationAndLaterLinksThroughTheEvent) {
    // Settings are changed in a copy and take effect with SetSettings. That must happen before
    // MakeManager, because the launch link is handled while the manager wakes, with no frame
    // stepped.
    auto settings = platform::SystemInfo::Settings();
    settings.launchUrl = "scheme://mylink/route/?ids=4";
    platform::SystemInfo::SetSettings(settings);
    MakeManager();
    ASSERT_EQ(shop->calls.size(), 1u);
    EXPECT_EQ(shop->calls[0].ids, std::vector<int>{4});
    // The manager subscribes to the activation while it is created, so this link arrives inside
    // the call.
    platform::DeepLinkActivation::Activate("scheme://mylink/route/?ids=5");
    ASSERT_EQ(shop->calls.size(), 2u);
    EXPECT_EQ(shop->calls[1].ids, std::vector<int>{5});
}

TEST_F(DeepLinkingTest, RegistrationMessagesAndTheSecondCopy) {
    DeepLinkingManager* manager = MakeManager();
    // The type is spelled out because it cannot be deduced from nullptr.
    manager->RegisterController<ShopLinks>(nullptr);
    EXPECT_TRUE(SdkLogged("[DeepLinking] Error! Cannot register a null controller"));
    manager->RegisterController(shop);
    EXPECT_TRUE(SdkLogged("[DeepLinking] Warning! Deep link controller of type 'ShopLinks' already registered"));
    PlainComponent* plain = engine::GameObject::Create("Plain")->AddComponent<PlainComponent>();
    manager->RegisterController(plain);
    // Two fragments are searched because the type name between them may carry a namespace prefix.
    EXPECT_TRUE(SdkLogged("Class '") && SdkLogged("PlainComponent' is missing DLControllerAttribute"));
    // The two are shop and plain: null and the repeated shop add nothing, while the missing
    // attribute is reported but does not keep plain out of the list.
    EXPECT_EQ(manager->deep_link_controller_instances.size(), 2u);

    // The game's own controller declares its authority and no routes.
    auto* game = engine::GameObject::Create("Game")->AddComponent<DeepLinkingController>();
    manager->RegisterController(game);
    EXPECT_EQ(manager->controller_routes.count(DLControllerAttribute("mylink")), 0u);

    engine::GameObject* second = engine::GameObject::Create("Second");
    second->AddComponent<DeepLinkingManager>();
    // The surplus object is gone only after a frame has passed, so the lookup by name has to wait
    // for it.
    StepFrames(1);
    EXPECT_EQ(DeepLinkingManager::instance.get(), manager);
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
}

TEST_F(DeepLinkingTest, TheAuthoredConfigurationEnablesTheGamesLink) {
    // Loading is checked on its own first, so that a broken configuration file shows up here with
    // its log.
    auto config = DeepLinkConfigObject::Load();
    ASSERT_TRUE(config) << log.Dump();
    DeepLinkingManager* manager = MakeManager(std::nullopt);
    EXPECT_EQ(manager->current_platform, "android");
    ASSERT_FALSE(manager->enabled_deep_links.empty());
    EXPECT_EQ(manager->enabled_deep_links[0].scheme, DLControllerAttribute::DEFAULT_SCHEME);
    // A number where a list is expected gives an empty result and a message with the given file
    // name, not an exception.
    EXPECT_FALSE(DeepLinkConfigObject::FromJson("{\"platform_deep_link_data\": 3}", "bad.json"));
    EXPECT_TRUE(log.HasContaining("\"bad.json\" cannot be read"));
}

TEST(UriExtensions, ParametersFollowThePattern) {
    // The question mark inside e=2?f=3 separates parameters just as & does. The pieces "_d=", "=5"
    // and "h" yield nothing, and x%20y stays encoded at this stage. The expected list also fixes
    // the order.
    auto uri = platform::Uri::Parse("scheme://mylink/p?a=1&b.c=x%20y&_d=&=5&e=2?f=3&9g=4&h");
    ASSERT_TRUE(uri);
    auto query = UriExtensions::ParseQueryString(uri.value());
    std::vector<std::pair<std::string, std::string>> expected{{"a", "1"}, {"b.c", "x%20y"}, {"e", "2"}, {"f", "3"},
                                                              {"9g", "4"}};
    EXPECT_EQ(query, expected);
}
