/*
 * Looks up each listed layer name in the engine's layer table and expects the number held by the
 * matching constant, so a layer renumbered or renamed on one side alone makes the test fail.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/Layers.h"
#include "foundation/common/GlobalConstants.h"

namespace {

// The constants must name the same layers as the engine's layer table.
TEST(GlobalConstants, LayerNamesMatchTheEngineLayerTable) {
    const std::pair<GlobalConstants::LayerNames, const char*> layers[] = {
        {GlobalConstants::Default, "Default"},
        {GlobalConstants::TransparentFX, "TransparentFX"},
        {GlobalConstants::IgnoreRaycast, "IgnoreRaycast"},
        {GlobalConstants::Background, "Background"},
        {GlobalConstants::Water, "Water"},
        {GlobalConstants::UI, "UI"},
        {GlobalConstants::ObjectOfInterest, "ObjectOfInterest"},
        {GlobalConstants::Animal, "Animal"},
    };
    // A mismatch prints the name and the loop goes on, so one run shows them all.
    for (auto [layer, name] : layers) EXPECT_EQ(engine::Layers::NameToLayer(name), layer) << name;
}

}  // namespace
