/*
 * Keeps one program-wide table of controller descriptions, filled by registrars and read by exact
 * type.
 */
#include "kit/links/DeepLinkControllerRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>

namespace Plumora::DeepLinking {
namespace {

std::unordered_map<std::type_index, DeepLinkControllerType>& Types() {
    // Built on first use, because registrars in other source files run during static
    // initialisation in no fixed order and may call Add before this file's own statics exist.
    static std::unordered_map<std::type_index, DeepLinkControllerType> types;
    return types;
}

}  // namespace

void DeepLinkControllerRegistry::Add(std::type_index type, DeepLinkControllerType description) {
    Types().insert_or_assign(type, std::move(description));
}

const DeepLinkControllerType* DeepLinkControllerRegistry::Find(std::type_index type) {
    auto it = Types().find(type);
    return it == Types().end() ? nullptr : &it->second;
}

std::string DeepLinkControllerRegistry::TypeNameOf(std::type_index type) {
    if (const DeepLinkControllerType* description = Find(type)) return description->typeName;
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace Plumora::DeepLinking
