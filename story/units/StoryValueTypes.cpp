#include "story/units/StoryValueTypes.h"

#include "engine/flowgraph/FlowValueTypes.h"

bool StoryValueTypes::Register() {
    for (const char* object : {"Animal", "Baby", "GameObject", "Transform"}) engine::FlowValueTypes::RegisterObject(object);
    // A picture has no literal form in a graph file: it comes from a variable.
    engine::FlowValueTypes::RegisterLiteral("sprite", [](const nlohmann::json&) { return std::nullopt; });
    return true;
}

static const bool registered = StoryValueTypes::Register();
