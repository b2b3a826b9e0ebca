/*
 * Samples colour gradients in blend and fixed mode. Colour and alpha have separate key lists,
 * which are evaluated apart and then joined into one colour. Keys outside 0..1 are logged and left
 * out.
 */
#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"
#include "engine/curve/Gradient.h"

using namespace engine;

namespace {

// Compares by channel with a small tolerance, as blending rounds.
void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6f);
    EXPECT_NEAR(actual.g, expected.g, 1e-6f);
    EXPECT_NEAR(actual.b, expected.b, 1e-6f);
    EXPECT_NEAR(actual.a, expected.a, 1e-6f);
}

}  // namespace

TEST(Gradient, BlendMixesColourAndAlphaKeysApart) {
    // Keys given out of order; the alpha of colour keys is ignored.
    Gradient sky({{Color(0, 0, 1, 0.2f), 1.0f}, {Color(1, 0, 0), 0.0f}}, {{1, 0}, {0.5f, 0.5f}, {0, 1}});
    // A quarter of the way from red to blue gives 0.75 and 0.25, while the alpha is halfway
    // between its keys 1 and 0.5, so 0.75.
    ExpectColor(sky.Evaluate(0.25f), {0.75f, 0, 0.25f, 0.75f});
    ExpectColor(sky.Evaluate(0.75f), {0.25f, 0, 0.75f, 0.25f});
    ExpectColor(sky.Evaluate(-3.0f), {1, 0, 0, 1});  // the ends hold
    ExpectColor(sky.Evaluate(3.0f), {0, 0, 1, 0});
    ExpectColor(Gradient().Evaluate(0.4f), Color::white());
}

TEST(Gradient, FixedModeShowsEachKeyUpToItsTime) {
    Gradient bands({{Color::red(), 0.2f}, {Color::green(), 0.5f}, {Color::blue(), 1.0f}}, {{1, 0}},
                   GradientMode::Fixed);
    ExpectColor(bands.Evaluate(0.0f), Color::red());
    // A key's own time still belongs to it; the next colour starts just after.
    ExpectColor(bands.Evaluate(0.2f), Color::red());
    ExpectColor(bands.Evaluate(0.3f), Color::green());
    ExpectColor(bands.Evaluate(0.5f), Color::green());
    ExpectColor(bands.Evaluate(0.51f), Color::blue());
    bands.SetMode(GradientMode::Blend);
    // 0.35 lies midway between the keys at 0.2 and 0.5, so red and green mix equally.
    ExpectColor(bands.Evaluate(0.35f), {0.5f, 0.5f, 0, 1});
}

TEST(Gradient, KeysOutsideTheRangeAreLoggedAndSkipped) {
    testsupport::LogCapture log;
    platform::Log::SetEchoToStderr(false);
    Gradient gradient({{Color::red(), 0}, {Color::blue(), 1.5f}}, {{1, 0}});
    // The blue key was dropped, so red is the only colour left and holds to the end.
    ExpectColor(gradient.Evaluate(1.0f), Color::red());
    EXPECT_TRUE(log.Has("Gradient::SetKeys skipped a colour key at time 1.5: key times must lie in 0..1."));
    // Without a colour key the whole call is refused, the alpha key included, so the alpha stays 1
    // below.
    gradient.SetKeys({}, {{0.5f, 0}});
    ExpectColor(gradient.Evaluate(1.0f), Color::red());  // unchanged
    EXPECT_TRUE(log.HasContaining("the gradient keeps its previous keys"));
    platform::Log::SetEchoToStderr(true);
}
