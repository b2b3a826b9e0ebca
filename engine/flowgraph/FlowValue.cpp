/*
 * Reads a value as a requested type without throwing on a mismatch: only int and float convert
 * into each other, and other mismatches give zero, false, null or an empty result.
 */
#include "engine/flowgraph/FlowValue.h"

namespace engine {

FlowValue FlowValue::Custom(std::any value) {
    FlowValue v;
    // An empty std::any leaves the result as a default-made value, not a custom value holding
    // nothing.
    if (value.has_value()) v.data_ = std::move(value);
    return v;
}

float FlowValue::AsFloat() const {
    if (auto* f = std::get_if<float>(&data_)) return *f;
    if (auto* i = std::get_if<int>(&data_)) return static_cast<float>(*i);
    return 0.0f;
}

namespace {

// The fraction is dropped towards zero: 3.9 gives 3 and -3.9 gives -3. NaN fails the range test
// and gives 0.
int AsIntFromFloat(float f) {
    // Out-of-range floats would be undefined behaviour in a plain cast.
    if (!(f > -2147483520.0f && f < 2147483520.0f)) return 0;
    return static_cast<int>(f);
}

}  // namespace

int FlowValue::AsInt() const {
    if (auto* i = std::get_if<int>(&data_)) return *i;
    if (auto* f = std::get_if<float>(&data_)) return AsIntFromFloat(*f);
    return 0;
}

bool FlowValue::AsBool() const {
    auto* b = std::get_if<bool>(&data_);
    return b && *b;
}

std::string FlowValue::AsString() const {
    auto* s = std::get_if<std::string>(&data_);
    return s ? *s : std::string();
}

Vec3 FlowValue::AsVec3() const {
    auto* v = std::get_if<Vec3>(&data_);
    return v ? *v : Vec3{};
}

const FlowValue::List& FlowValue::AsList() const {
    // Static, so the reference returned for a non-list or a null list outlives the call.
    static const List empty;
    auto* list = std::get_if<std::shared_ptr<const List>>(&data_);
    return list && *list ? **list : empty;
}

Object* FlowValue::AsObject() const {
    auto* ref = std::get_if<Ref<Object>>(&data_);
    return ref ? ref->get() : nullptr;
}

}  // namespace engine
