// Deep links of any text reach the manager: never a crash, and a handler only ever sees the link
// it was routed by.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "fuzz/FuzzSupport.h"
#include "kit/links/DeepLinkingManager.h"

using namespace Plumora::DeepLinking;

namespace {

enum class Kind { Small = 0, Large = 1 };

class FuzzLinks : public engine::Component {
public:
    // Both handlers add one here and ignore their arguments, so the difference across one
    // activation is the number of handlers that ran.
    int calls = 0;
    void Route(std::vector<int> ids, std::string name, Kind kind, double amount, std::vector<bool> flags) { ++calls; }
    void Empty() { ++calls; }
};

}  // namespace

// The specialization has to sit in the library's namespace, outside the unnamed one, and come
// before the registration below, whose route takes a Kind.
template <>
struct Plumora::DeepLinking::DeepLinkEnumNames<Kind> {
    static std::string TypeName() { return "Kind"; }
    static std::span<const std::pair<std::string_view, Kind>> Names() {
        // Static because the returned span only points at the array and would dangle over a local
        // one.
        static const std::pair<std::string_view, Kind> names[] = {{"Small", Kind::Small}, {"Large", Kind::Large}};
        return names;
    }
};

namespace {

// Runs during static initialization, before the first input. The listed names match the parameters
// of Route by position.
const bool registered = DeepLinkControllerRegistry::Register<FuzzLinks>(
    "FuzzLinks", DLControllerAttribute("scheme", "mylink"),
    {DeepLinkControllerRegistry::Route("route", "Route", &FuzzLinks::Route, {"ids", "name", "kind", "amount", "flags"}),
     DeepLinkControllerRegistry::Route("", "Empty", &FuzzLinks::Empty, {})});

struct World {
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    FuzzLinks* links = nullptr;
    DeepLinkingManager* manager = nullptr;

    World() {
        engine::GameObject* object = engine::GameObject::Create("DeepLinking");
        // Kept inactive until the config and controllers are set, so activation finds both filled
        // in.
        object->SetActive(false);
        links = object->AddComponent<FuzzLinks>();
        manager = object->AddComponent<DeepLinkingManager>();
        DeepLinkConfigObject config;
        config.platform_deep_link_data.push_back(
            {true, "android", {{true, "scheme", "mylink", "route"}, {true, "scheme", "mylink", "/"}}});
        manager->deep_link_config = config;
        manager->controllers = {links};
        object->SetActive(true);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    // Built on the first input and kept for the run, so calls keeps adding up and each input
    // compares against its own starting count.
    static World world;
    (void)registered;
    std::string url(reinterpret_cast<const char*>(data), size);
    int before = world.links->calls;
    world.manager->OnDeepLinkActivated(url);
    // Zero is a valid result: most texts match no route.
    FUZZ_CHECK(world.links->calls - before <= 1);
    if (world.links->calls != before) {
        auto uri = platform::Uri::Parse(url);
        FUZZ_CHECK(uri.ok() && uri.value().scheme == "scheme" && uri.value().host == "mylink");
    }
    return 0;
}
