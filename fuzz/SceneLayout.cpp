// Scene layout files: any text loads or is refused, and every typed read of any key logs
// instead of failing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/curve/AnimationCurve.h"
#include "foundation/scene/SceneLayout.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Walks the loaded layout from its root and tries each key with every typed reader, whatever its
// value really is, so most reads meet the wrong type. The results are dropped, because the reads
// only have to return. Nested sections are followed down to depth 8, counting the root as 0, which
// bounds the recursion for deeply nested text.
void ReadEverything(const SceneLayout& layout, const nlohmann::json& section, int depth) {
    if (depth > 8 || !section.is_object()) return;
    for (auto it = section.begin(); it != section.end(); ++it) {
        const std::string& key = it.key();
        (void)layout.Number(section, key, 1);
        (void)layout.Flag(section, key, false);
        (void)layout.Text(section, key, "");
        (void)layout.Vector2(section, key, {});
        (void)layout.Vector3(section, key, {});
        (void)layout.Colour(section, key, {});
        (void)layout.Curve(section, key, engine::AnimationCurve::Linear(0, 0, 1, 1));
        if (const nlohmann::json* inner = layout.Section(section, key, false)) ReadEverything(layout, *inner, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    auto asset = std::make_shared<engine::TextAsset>();
    asset->path = std::string(SceneLayout::RESOURCE_FOLDER) + "Fuzz";
    asset->text.assign(reinterpret_cast<const char*>(data), size);
    // Registered before the load, under the folder prefix plus the same name that Load is given.
    engine::Resources::Register(asset->path, asset);
    if (auto layout = SceneLayout::Load("Fuzz")) ReadEverything(*layout, layout->root(), 0);
    return 0;
}
