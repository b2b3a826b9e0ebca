/*
 * Poses creatures with the skeleton runtime and paints them with a small software rasteriser,
 * without a window or renderer. The test walks a grid of creatures by stage or action; for each
 * cell it picks skeleton and skin, applies the animations at a fixed time and hands the pose to
 * Draw. Draw looks up the art of each slot and lets Blit blend it onto the shared canvas,
 * returning the paths it could not find. These gather in one set that must be empty, and the
 * canvas is then written as a PNG.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "creatures/animation/SkeletonLibrary.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/render/ArtLibrary.h"
#include "platform/codec/Png.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "tests/support/EngineTest.h"

namespace {

/// Every creature of the game at every stage, posed by its skeleton and drawn from its art: the
/// sheet a person looks at, and the check that every piece a skin names has art.
class CreatureArtTest : public testsupport::EngineTest {
protected:
    struct Canvas {
        int width, height;
        std::vector<float> rgba;  // premultiplied, rows from the top
    };

    // Paints an opaque rectangle, replacing what was there and ignoring the alpha of the colour.
    // The right and bottom bounds are exclusive, and parts outside the canvas are cut off.
    static void Fill(Canvas& canvas, int x0, int y0, int x1, int y1, engine::Color c) {
        for (int y = std::max(0, y0); y < std::min(canvas.height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(canvas.width, x1); ++x) {
                float* d = &canvas.rgba[static_cast<std::size_t>((y * canvas.width + x) * 4)];
                d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = 1;
            }
    }

    /// Draws `image` with its pivot at screen point (ox, oy) (y down), turned by `degrees`
    /// counter-clockwise and scaled by (sx, sy).
    static void Blit(Canvas& canvas, const engine::PixelImage& image, engine::Vec2 pivot, float ox, float oy,
                     float degrees, float sx, float sy) {
        const float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
        const float w = static_cast<float>(image.width()), h = static_cast<float>(image.height());
        // Width plus height at the larger scale is at least the distance from a pivot inside the
        // image to its farthest corner, whatever the turn. A 100 by 50 image at scale 1 is
        // searched 150 pixels each way.
        const float reach = (w + h) * std::max(std::fabs(sx), std::fabs(sy));
        for (int y = static_cast<int>(oy - reach); y <= static_cast<int>(oy + reach); ++y) {
            if (y < 0 || y >= canvas.height) continue;
            for (int x = static_cast<int>(ox - reach); x <= static_cast<int>(ox + reach); ++x) {
                if (x < 0 || x >= canvas.width) continue;
                // Goes backwards from canvas pixel to texel, so turned or enlarged art has no
                // holes. The pixel centre, relative to the pivot, is turned back by the angle and
                // divided by the scale; a negative scale mirrors. At 90 degrees and scale 1, a
                // pixel 10 above the pivot (dx 0, dy 10) reads lx 10, ly 0.
                const float dx = x + 0.5f - ox, dy = oy - (y + 0.5f);  // y up
                const float lx = (c * dx + s * dy) / sx, ly = (-s * dx + c * dy) / sy;
                // The pivot is a fraction of the image size, and v counts upwards. Floor matters
                // at the border: -0.3 becomes -1 and is rejected, where a plain cast would give 0
                // and smear the edge texel.
                const int u = static_cast<int>(std::floor(lx + pivot.x * w));
                const int v = static_cast<int>(std::floor(ly + pivot.y * h));
                if (!image.Contains(u, v)) continue;
                const engine::Color32 texel = image.At(u, v);
                const std::uint8_t px[4] = {texel.r, texel.g, texel.b, texel.a};
                const float alpha = px[3] / 255.0f;
                if (alpha <= 0) continue;
                float* d = &canvas.rgba[static_cast<std::size_t>((y * canvas.width + x) * 4)];
                // The texel has straight alpha, so it is multiplied here before being laid over
                // the premultiplied canvas. White at alpha 0.5 over opaque black gives 0.5, and
                // the canvas alpha stays 1.
                for (int k = 0; k < 3; ++k) d[k] = px[k] / 255.0f * alpha + d[k] * (1 - alpha);
                d[3] = alpha + d[3] * (1 - alpha);
            }
        }
    }

    /// Draws a posed skeleton with its feet at (fx, fy); returns the attachment paths without art.
    std::vector<std::string> Draw(Canvas& canvas, engine::Skeleton& skeleton, float fx, float fy, float scale) {
        std::vector<std::string> missing;
        // Slots are painted in list order, so a later one covers an earlier one.
        for (const engine::Slot& slot : skeleton.slots()) {
            const engine::Attachment* attachment = slot.attachment();
            if (!attachment) continue;
            auto info = art.Find(attachment->path);
            if (!info) {
                missing.push_back(attachment->path);
                continue;
            }
            const engine::Bone& bone = slot.bone();
            // The attachment's offset is in its bone's space; passing it through the bone makes it
            // follow the bone's position and turn.
            const engine::Vec2 origin = bone.LocalToWorld({attachment->x, attachment->y});
            const float sx = bone.worldScaleX(), sy = bone.worldScaleY();
            // Art is rendered at its final size on the sheet, so Blit only has to add the bone's
            // own scale. A piece 100 wide at scale 0.27 becomes 27 pixels, and tiny pieces keep at
            // least one.
            const int w = std::max(1, static_cast<int>(std::lround(info->size.x * scale)));
            const int h = std::max(1, static_cast<int>(std::lround(info->size.y * scale)));
            auto image = art.Render(attachment->path, w, h);
            if (!image) continue;
            // One unit of bone position equals 100 units of art size, and y is subtracted because
            // canvas rows run downwards. A bone 1.2 above the feet at scale 0.45 lands 54 pixels
            // higher on the sheet.
            Blit(canvas, *image, info->pivot, fx + origin.x * 100 * scale, fy - origin.y * 100 * scale,
                 bone.worldRotation() + attachment->rotation, sx, sy);
        }
        return missing;
    }

    engine::ArtLibrary art;
};

TEST_F(CreatureArtTest, EveryCreatureAtEveryStageHasArtForEveryPieceAndDrawsOnOneSheet) {
    auto catalogue = AnimalManagerData::Load(AnimalManagerData::DEFAULT_PATH);
    ASSERT_TRUE(catalogue);
    const auto& creatures = catalogue->animalDict();
    // Describes one column: body plays on track 0 and face on track 2, where an empty face leaves
    // that track unused. Time is the moment, in the animation, at which the pose is taken.
    struct Column {
        const char* stage;
        float scale;
        const char* body;
        const char* face;
        float time;
    };
    // Stages, then the adult caught mid-walk with a happy face, then asleep: the rig at work.
    const Column columns[] = {{"egg", 1.0f, "egg/eggIdle02", "", 0.15f},
                              {"baby", 0.6f, "idle/bodyFrontIdle01", "", 0.5f},
                              {"kid", 0.8f, "idle/bodyFrontIdle01", "", 0.5f},
                              {"adult", 1.0f, "idle/bodyFrontIdle01", "", 0.5f},
                              {"adult", 1.0f, "movement/bodyRightWalk01", "emotions/facePositive01", 0.2f},
                              {"adult", 1.0f, "sleep/bodyFrontSleep01", "", 1.0f}};
    const int cell = 190, label = 0;
    // Multiplied by the column's scale to get the drawing scale: a baby is drawn at 0.45 * 0.6 =
    // 0.27, an adult at 0.45.
    const float unit = 0.45f;
    Canvas canvas{cell * 6, (cell + label) * static_cast<int>(creatures.size())};
    canvas.rgba.assign(static_cast<std::size_t>(canvas.width * canvas.height * 4), 0);
    std::set<std::string> missing;
    for (std::size_t row = 0; row < creatures.size(); ++row) {
        const auto& entry = creatures[row];
        const int top = static_cast<int>(row) * (cell + label);
        Fill(canvas, 0, top, canvas.width, top + cell, row % 2 ? engine::Color{1, 0.957f, 0.878f} : engine::Color{1, 0.91f, 0.83f});
        // The floor strip is 28 pixels high and the feet are placed 16 above the cell's bottom, so
        // the creature stands within the strip.
        Fill(canvas, 0, top + cell - 28, canvas.width, top + cell, {0.79f, 0.545f, 0.353f});
        for (int col = 0; col < 6; ++col) {
            const Column& column = columns[col];
            const bool egg = std::string(column.stage) == "egg";
            auto data = SkeletonLibrary::Get(egg ? entry.Value.eggSkeleton : entry.Value.skeleton);
            ASSERT_TRUE(data) << entry.Key;
            const std::string folder = entry.Value.type == AnimalData::AnimalType::Bird ? "birds/" : "animals/";
            // For a cat this gives "eggs/cat egg", "animals/cat baby" for both baby and kid, and
            // "animals/cat" for the adult. Baby and kid therefore differ here only in scale.
            const std::string skin = egg ? "eggs/" + entry.Key + " egg"
                                         : folder + entry.Key + (std::string(column.stage) == "adult" ? "" : " baby");
            engine::Skeleton skeleton(data);
            ASSERT_TRUE(skeleton.SetSkin(skin)) << skin;
            // The setup pose comes before the animation is applied; resetting afterwards would
            // undo the pose.
            skeleton.SetToSetupPose();
            engine::AnimationState state(data);
            ASSERT_TRUE(state.SetAnimation(0, column.body, true)) << column.body;
            if (*column.face) state.SetAnimation(2, column.face, true);
            state.Update(column.time);
            state.Apply(skeleton);
            // Soft floor shadow, then the creature.
            const float fx = col * cell + cell * 0.5f, fy = static_cast<float>(top + cell - 16);
            for (const std::string& path : Draw(canvas, skeleton, fx, fy, unit * column.scale)) missing.insert(path);
        }
    }
    // The message is evaluated only when the check fails, so begin() is not read from an empty
    // set.
    EXPECT_TRUE(missing.empty()) << *missing.begin();

    platform::PngImage sheet{canvas.width, canvas.height, std::vector<std::uint8_t>(canvas.rgba.size())};
    // Premultiplied values can be written as they are, because Fill made every cell opaque and
    // blending keeps alpha at 1. Clamping comes first so that rounding cannot leave the range of a
    // byte.
    for (std::size_t i = 0; i < canvas.rgba.size(); ++i)
        sheet.rgba[i] = static_cast<std::uint8_t>(std::lround(std::clamp(canvas.rgba[i], 0.0f, 1.0f) * 255));
    const char* folder = std::getenv("FLUFFINS_SCREENSHOT_DIR");
    const std::filesystem::path out = std::filesystem::path(folder ? folder : dataDir.string()) / "creatures.png";
    auto written = platform::Png::WriteFile(out.string(), sheet);
    EXPECT_TRUE(written) << written.errorText();
}

}  // namespace
