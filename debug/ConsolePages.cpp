/*
 * Holds two program-wide registries, page builders by name and start hooks in order, which are
 * filled through Register and read by Find and RunAll.
 */
#include "debug/ConsolePages.h"

#include <map>
#include <vector>

namespace Plumora::Utils::Debug::Console {
namespace {

// A local static is made on first use, so registrars that run during static initialisation in
// other source files find the map ready, whatever their order.
std::map<std::string, PageBuilder>& Builders() {
    static std::map<std::string, PageBuilder> builders;
    return builders;
}

std::vector<std::function<void()>>& Hooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

}  // namespace

bool ConsolePageBuilders::Register(const std::string& pageName, PageBuilder builder) {
    // A later registration under the same name replaces the earlier one.
    Builders()[pageName] = std::move(builder);
    return true;
}

PageBuilder ConsolePageBuilders::Find(const std::string& pageName) {
    auto found = Builders().find(pageName);
    return found == Builders().end() ? PageBuilder{} : found->second;
}

bool ConsoleStartHooks::Register(std::function<void()> hook) {
    Hooks().push_back(std::move(hook));
    return true;
}

void ConsoleStartHooks::RunAll() {
    for (const auto& hook : Hooks())
        if (hook) hook();
}

}  // namespace Plumora::Utils::Debug::Console
