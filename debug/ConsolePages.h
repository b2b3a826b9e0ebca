#pragma once
#include <functional>
#include <string>


namespace engine {
class GameObject;
}

namespace Plumora::Utils::Debug::Console {

/// Fills a new console page (an empty, full-size object under the window) with its content.
using PageBuilder = std::function<void(engine::GameObject* page)>;

/// Builders of the console's default pages that live in folders above the console (the ads and
/// stats pages, the integration tests, the saved data), registered by page name with a static
/// registrar beside the page. A default page without a builder is made as an empty slot that says so.
class ConsolePageBuilders {
public:
    static bool Register(const std::string& pageName, PageBuilder builder);
    /// The builder of `pageName`, or an empty function.
    static PageBuilder Find(const std::string& pageName);
};

/// Work that folders above the console do once a console is made (the kit's package versions
/// reporting to the "Versions" page), registered with a static registrar; run in registration order.
class ConsoleStartHooks {
public:
    static bool Register(std::function<void()> hook);
    static void RunAll();
};

}  // namespace Plumora::Utils::Debug::Console
