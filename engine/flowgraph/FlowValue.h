#pragma once
#include <any>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

/// A value carried by a graph port or variable. The plain kinds are held directly; object
/// references are weak (a destroyed object reads as none); anything else (a curve, a sprite, a
/// sound item) is held as `std::any` by the game type that parses it (FlowValueTypes).
class FlowValue {
public:
    using List = std::vector<FlowValue>;

    FlowValue() = default;
    FlowValue(float v) : data_(v) {}
    FlowValue(int v) : data_(v) {}
    FlowValue(bool v) : data_(v) {}
    FlowValue(std::string v) : data_(std::move(v)) {}
    FlowValue(const char* v) : data_(std::string(v)) {}
    FlowValue(Vec3 v) : data_(v) {}
    FlowValue(List v) : data_(std::make_shared<const List>(std::move(v))) {}
    FlowValue(Object* object) : data_(Ref<Object>(object)) {}
    /// A value of a game type (curve, sprite, sound item...).
    static FlowValue Custom(std::any value);

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(data_); }

    /// Numbers convert between float and int; anything else gives the type's empty value.
    float AsFloat() const;
    int AsInt() const;
    bool AsBool() const;
    std::string AsString() const;
    Vec3 AsVec3() const;
    /// The list, or an empty one.
    const List& AsList() const;
    /// The referenced object while it exists, else nullptr.
    Object* AsObject() const;
    template <class T>
    T* AsObjectOf() const { return dynamic_cast<T*>(AsObject()); }
    /// The game value of type T, or nullptr.
    template <class T>
    const T* AsCustom() const {
        auto* held = std::get_if<std::any>(&data_);
        return held ? std::any_cast<T>(held) : nullptr;
    }
    /// Every object of the list that still exists and is a T, in order.
    template <class T>
    std::vector<T*> AsObjectList() const {
        std::vector<T*> objects;
        for (const FlowValue& item : AsList())
            if (T* object = item.AsObjectOf<T>()) objects.push_back(object);
        return objects;
    }

private:
    std::variant<std::monostate, float, int, bool, std::string, Vec3, std::shared_ptr<const List>, Ref<Object>,
                 std::any>
        data_;
};

}  // namespace engine
