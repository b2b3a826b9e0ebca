#pragma once
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Plumora {

/// The records of `object[key]` when it is a list: each object element read with its record's
/// from_json; elements that are not objects are skipped. Empty when the key is absent or no list.
template <class T>
std::vector<T> ReadRecordList(const nlohmann::json& object, std::string_view key) {
    std::vector<T> records;
    if (!object.is_object()) return records;
    auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return records;
    for (const nlohmann::json& element : *it) {
        if (!element.is_object()) continue;
        T record;
        from_json(element, record);
        records.push_back(std::move(record));
    }
    return records;
}

/// The record of `object[key]` read over a default record; the default when absent or no object.
template <class T>
T ReadRecord(const nlohmann::json& object, std::string_view key) {
    T record;
    if (!object.is_object()) return record;
    auto it = object.find(key);
    if (it != object.end() && it->is_object()) from_json(*it, record);
    return record;
}

}  // namespace Plumora
