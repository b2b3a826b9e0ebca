/*
 * Maps type names to an object flag and an optional literal parser, and answers every question
 * about port types from that one table. List types are not stored in it: ListElement peels off the
 * wrapper and the public queries recurse on the element name. A literal goes through Parse to the
 * parser of its entry, and a refusal comes back as nullopt. The table takes no lock, so
 * registrations must be finished before other threads look types up.
 */
#include "engine/flowgraph/FlowValueTypes.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {

std::optional<FlowValue> ParseFloat(const nlohmann::json& j) {
    if (!j.is_number()) return std::nullopt;
    double d = j.get<double>();
    // The range is tested before the cast, because converting a double beyond float's range is
    // undefined; 1e39 is refused here.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return FlowValue(static_cast<float>(d));
}

std::optional<FlowValue> ParseInt(const nlohmann::json& j) {
    // The JSON reader keeps every non-negative whole number as unsigned.
    if (j.is_number_unsigned()) {
        auto wide = j.get<unsigned long long>();
        // Compared in the wide type, so 3000000000 is refused instead of wrapping to a negative
        // int.
        if (wide > static_cast<unsigned long long>(std::numeric_limits<int>::max())) return std::nullopt;
        return FlowValue(static_cast<int>(wide));
    }
    if (j.is_number_integer()) {
        auto wide = j.get<long long>();
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return std::nullopt;
        return FlowValue(static_cast<int>(wide));
    }
    // A number written with a fraction, even 3.0, is held as floating point and ends here.
    return std::nullopt;
}

std::optional<FlowValue> ParseVec3(const nlohmann::json& j) {
    // Two numbers are enough; z then stays 0, so [1, 2] gives (1, 2, 0).
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return std::nullopt;
    float parts[3] = {0, 0, 0};
    for (std::size_t i = 0; i < j.size(); ++i) {
        auto f = ParseFloat(j[i]);
        if (!f) return std::nullopt;
        parts[i] = f->AsFloat();
    }
    return FlowValue(Vec3{parts[0], parts[1], parts[2]});
}

}  // namespace

std::map<std::string, FlowValueTypes::Entry>& FlowValueTypes::Table() {
    static std::map<std::string, Entry> table = [] {
        std::map<std::string, Entry> t;
        t["float"] = {false, ParseFloat};
        t["int"] = {false, ParseInt};
        t["enum"] = {false, ParseInt};
        t["bool"] = {false, [](const nlohmann::json& j) -> std::optional<FlowValue> {
                         if (!j.is_boolean()) return std::nullopt;
                         return FlowValue(j.get<bool>());
                     }};
        auto text = [](const nlohmann::json& j) -> std::optional<FlowValue> {
            if (!j.is_string()) return std::nullopt;
            return FlowValue(j.get<std::string>());
        };
        t["string"] = {false, text};
        t["type"] = {false, text};
        t["Vec3"] = {false, ParseVec3};
        // With no parser, Parse refuses every literal but null; "any" works the same way.
        t["object"] = {true, {}};
        t["any"] = {false, {}};
        return t;
    }();
    return table;
}

void FlowValueTypes::RegisterObject(const std::string& name) { Table()[name] = {true, {}}; }

void FlowValueTypes::RegisterLiteral(const std::string& name, Parser parser) {
    Table()[name] = {false, std::move(parser)};
}

std::optional<std::string> FlowValueTypes::ListElement(const std::string& name) {
    // The size test demands at least one character between the brackets, so "list<>" is no list.
    // Just the last '>' is cut: "list<list<int>>" gives "list<int>".
    constexpr std::string_view prefix = "list<";
    if (name.size() > prefix.size() + 1 && name.compare(0, prefix.size(), prefix) == 0 && name.back() == '>')
        return name.substr(prefix.size(), name.size() - prefix.size() - 1);
    return std::nullopt;
}

const FlowValueTypes::Entry* FlowValueTypes::Find(const std::string& name) {
    auto& table = Table();
    auto found = table.find(name);
    return found == table.end() ? nullptr : &found->second;
}

bool FlowValueTypes::IsKnown(const std::string& name) {
    if (auto element = ListElement(name)) return IsKnown(*element);
    return Find(name) != nullptr;
}

bool FlowValueTypes::IsObject(const std::string& name) {
    const Entry* entry = Find(name);
    return entry && entry->object;
}

bool FlowValueTypes::Compatible(const std::string& from, const std::string& to) {
    // "any" does not excuse an unknown name on the other side.
    if (from == to || from == "any" || to == "any") return IsKnown(from) && IsKnown(to);
    auto fromElement = ListElement(from), toElement = ListElement(to);
    if (fromElement && toElement) return Compatible(*fromElement, *toElement);
    // Differing plain types end here and fail, so "int" does not feed "float".
    return IsObject(from) && IsObject(to);
}

std::optional<FlowValue> FlowValueTypes::Parse(const std::string& type, const nlohmann::json& literal) {
    // Tested before the list branch, so null for a list type gives the empty value, not a list of
    // no items.
    if (literal.is_null()) return IsKnown(type) ? std::optional<FlowValue>(FlowValue()) : std::nullopt;
    if (auto element = ListElement(type)) {
        if (!literal.is_array()) return std::nullopt;
        FlowValue::List items;
        for (const auto& item : literal) {
            auto value = Parse(*element, item);
            // One bad item refuses the whole list, while a null item becomes an empty value.
            if (!value) return std::nullopt;
            items.push_back(std::move(*value));
        }
        return FlowValue(std::move(items));
    }
    const Entry* entry = Find(type);
    if (!entry || !entry->parser) return std::nullopt;
    return entry->parser(literal);
}

}  // namespace engine
