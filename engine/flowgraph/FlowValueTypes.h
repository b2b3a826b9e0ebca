#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/flowgraph/FlowValue.h"

namespace engine {

/// The value types ports and variables are declared with, by name. Built in: "float", "int",
/// "bool", "string", "Vec3" ([x, y, z]), "enum" (an int), "type" (a class-type token, a string),
/// "object" and "any". Game code adds object types ("Animal", "Transform": any scene object
/// reference, checked by the unit when read) and literal types ("curve", "sprite") with their
/// parser. "list<T>" is a list of T for any known T.
class FlowValueTypes {
public:
    /// Reads an authored literal; nullopt when it does not fit the type.
    using Parser = std::function<std::optional<FlowValue>(const nlohmann::json&)>;

    /// An object reference type: no literal but null.
    static void RegisterObject(const std::string& name);
    /// A type with literals read by `parser`.
    static void RegisterLiteral(const std::string& name, Parser parser);

    static bool IsKnown(const std::string& name);
    static bool IsObject(const std::string& name);
    /// Whether an output of type `from` may feed an input of type `to`: the same type, "any" on
    /// either side, two object types, or lists of such.
    static bool Compatible(const std::string& from, const std::string& to);
    /// The literal as a value of `type`; null is always the empty value.
    static std::optional<FlowValue> Parse(const std::string& type, const nlohmann::json& literal);

private:
    struct Entry {
        bool object = false;
        Parser parser;
    };
    static std::map<std::string, Entry>& Table();
    static const Entry* Find(const std::string& name);
    static std::optional<std::string> ListElement(const std::string& name);
};

}  // namespace engine
