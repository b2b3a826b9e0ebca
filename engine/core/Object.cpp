/*
 * Hands out each object's own life token and instance id, counting up from 1.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
int nextInstanceId = 1;
}

Object::Object() : life_(std::make_shared<LifeToken>()), instanceId_(nextInstanceId++) {}
Object::~Object() = default;

}  // namespace engine
