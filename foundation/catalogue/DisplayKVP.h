#pragma once
#include <string>
#include <utility>

/// One entry of a keyed catalogue: its key (compared exactly), its value and the stable id the
/// authoring tool keeps (empty for entries made in code). A value record: copied, not shared.
template <class T>
struct DisplayKVP {
    std::string Key;
    T Value{};
    std::string Guid;

    DisplayKVP() = default;
    DisplayKVP(std::string key, T value) : Key(std::move(key)), Value(std::move(value)) {}
};
