/*
 * Turns the JSON description of the colouring game into pictures, palettes, effects and frames,
 * and paints their textures in code. Read checks the text entry by entry, logging and skipping
 * templates, strokes and frames it cannot use, and flattens each accepted stroke into a polyline.
 * Shared keeps one catalogue, loaded on first use, until ResetShared drops it. The textures are
 * made later, on request: line art and effect tiles are kept after the first call, while a frame
 * is painted anew for each canvas size.
 */
#include "minigames/drawing/DrawingCatalogue.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/render/Texture2D.h"
#include "platform/codec/Json.h"
#include "platform/Log.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// The line art's ink: the house's dark cocoa outline colour.
constexpr engine::Color32 kInk{59, 42, 32, 255};

// Accepts exactly two numbers; a third element or a string makes the whole point unreadable.
std::optional<engine::Vec2> Point(const nlohmann::json& value) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) return std::nullopt;
    return engine::Vec2{value[0].get<float>(), value[1].get<float>()};
}

// Elements that are not numbers are left out, so the result can be shorter than the array.
// ReadStroke relies on the count: a circle given as [10, "a", 5] yields two numbers and is not
// taken as a circle.
std::vector<float> Numbers(const nlohmann::json& value) {
    std::vector<float> numbers;
    if (!value.is_array()) return numbers;
    for (const auto& number : value)
        if (number.is_number()) numbers.push_back(number.get<float>());
    return numbers;
}

/// An arc of an ellipse from a0 to a1 degrees as a polyline.
std::vector<engine::Vec2> Arc(float cx, float cy, float rx, float ry, float a0, float a1) {
    // One segment per 6 degrees, but at least 8: a full circle gets 60 segments and 61 points, an
    // arc of 30 degrees gets 8 rather than 5.
    const int steps = std::max(8, static_cast<int>(std::abs(a1 - a0) / 6));
    std::vector<engine::Vec2> points;
    for (int i = 0; i <= steps; ++i) {
        const float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps)) * kPi / 180.0f;
        points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return points;
}

/// One stroke of the template file: {"circle": [cx, cy, r]}, {"ellipse": [cx, cy, rx, ry]},
/// {"arc": [cx, cy, rx, ry, from°, to°]}, {"line": [[x, y], ...]} or {"closed": [[x, y], ...]}.
std::optional<std::vector<engine::Vec2>> ReadStroke(const nlohmann::json& stroke) {
    // The check must come first, because value() throws on JSON that is not an object. The shapes
    // are then tried in a fixed order, and the first one that fits wins.
    if (!stroke.is_object()) return std::nullopt;
    if (auto circle = Numbers(stroke.value("circle", nlohmann::json())); circle.size() == 3)
        return Arc(circle[0], circle[1], circle[2], circle[2], 0, 360);
    if (auto ellipse = Numbers(stroke.value("ellipse", nlohmann::json())); ellipse.size() == 4)
        return Arc(ellipse[0], ellipse[1], ellipse[2], ellipse[3], 0, 360);
    if (auto arc = Numbers(stroke.value("arc", nlohmann::json())); arc.size() == 6)
        return Arc(arc[0], arc[1], arc[2], arc[3], arc[4], arc[5]);
    for (const char* kind : {"line", "closed"}) {
        auto found = stroke.find(kind);
        if (found == stroke.end() || !found->is_array()) continue;
        std::vector<engine::Vec2> points;
        for (const auto& value : *found) {
            auto point = Point(value);
            // One bad point rejects the whole stroke, so a line is not drawn with a corner
            // missing.
            if (!point) return std::nullopt;
            points.push_back(*point);
        }
        // LineArt draws between neighbouring points, so a single point would leave no mark.
        if (points.size() < 2) return std::nullopt;
        // Repeating the first point adds the closing segment: three points become four, which
        // draws the three sides of a triangle.
        if (std::string(kind) == "closed") points.push_back(points.front());
        return points;
    }
    return std::nullopt;
}

// The match is exact, including case; for another name Read skips the template.
std::optional<TemplateType> ReadType(const std::string& name) {
    if (name == "Picture") return TemplateType::Picture;
    if (name == "Book") return TemplateType::Book;
    if (name == "Canvas") return TemplateType::Canvas;
    return std::nullopt;
}

// A static inside a function is built on the first call, so it does not depend on the order in
// which globals are initialised. Shared and ResetShared both work on this one slot.
std::unique_ptr<DrawingCatalogue>& SharedSlot() {
    static std::unique_ptr<DrawingCatalogue> shared;
    return shared;
}

}  // namespace

// Takes #RRGGBB or #RRGGBBAA. For example, #FF8000 gives red 1, green 128 / 255 (about 0.502),
// blue 0 and, as no alpha is given, alpha 1.
std::optional<engine::Color> ParseHexColour(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    unsigned values[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const std::string pair = text.substr(1 + i * 2, 2);
        // stoul alone would accept a pair such as "+5" and would throw on "zz", so both characters
        // are checked beforehand.
        if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
        values[i] = static_cast<unsigned>(std::stoul(pair, nullptr, 16));
    }
    return engine::Color(values[0] / 255.0f, values[1] / 255.0f, values[2] / 255.0f, values[3] / 255.0f);
}

std::shared_ptr<engine::Texture2D> DrawingTemplate::LineArt() const {
    // The texture is painted once and then shared, so changes to the strokes, line width or canvas
    // size after the first call do not show.
    if (lineArt_) return lineArt_;
    const int width = std::max(1, static_cast<int>(canvasSize.x)), height = std::max(1, static_cast<int>(canvasSize.y));
    // Coverage of the ink per pixel: the distance of the pixel centre to the nearest stroke, soft
    // over one pixel at the edge.
    std::vector<float> ink(static_cast<size_t>(width) * height, 0.0f);
    const float half = lineWidth * 0.5f;
    for (const auto& stroke : strokes)
        for (size_t i = 0; i + 1 < stroke.size(); ++i) {
            const engine::Vec2 a = stroke[i], b = stroke[i + 1];
            // Only the pixels a segment can touch are visited: its bounding box, grown by half the
            // line width and one pixel for the soft edge. With a half width of 3, a segment from x
            // 10 to 20 covers columns 6 to 24. A segment wholly off the canvas leaves an empty
            // range.
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - half - 1)));
            const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + half + 1)));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - half - 1)));
            const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + half + 1)));
            const float dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const float px = static_cast<float>(x) + 0.5f - a.x, py = static_cast<float>(y) + 0.5f - a.y;
                    // t is the position along the segment nearest to the pixel, 0 at a and 1 at b.
                    // Clamping it gives round ends, and a zero-length segment uses t = 0, which
                    // avoids the division by zero and draws a dot.
                    const float t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0f, 1.0f) : 0.0f;
                    const float ex = px - t * dx, ey = py - t * dy;
                    // With a half width of 3, a pixel centre 2.5 away from the segment is fully
                    // inked, 3.0 away is half inked and 3.5 away is clear.
                    const float coverage = std::clamp(half - std::sqrt(ex * ex + ey * ey) + 0.5f, 0.0f, 1.0f);
                    float& cell = ink[static_cast<size_t>(y) * width + x];
                    // Taking the maximum instead of the sum keeps the soft edges from darkening
                    // where segments meet or cross.
                    cell = std::max(cell, coverage);
                }
        }
    auto texture = std::make_shared<engine::Texture2D>("line art " + name, width, height);
    std::vector<engine::Color32> pixels(ink.size());
    // All pixels carry the ink colour and only alpha varies, so partly covered edges blend from
    // the ink and not from some other colour.
    for (size_t i = 0; i < ink.size(); ++i)
        pixels[i] = {kInk.r, kInk.g, kInk.b, static_cast<std::uint8_t>(std::lround(ink[i] * 255.0f))};
    texture->SetPixels32(pixels);
    texture->SetFilterMode(engine::FilterMode::Point);
    texture->Apply();
    lineArt_ = texture;
    return texture;
}

std::shared_ptr<engine::Texture2D> DrawingEffect::Tile() const {
    if (tile_) return tile_;
    // Diagonal stripes of the effect's colours, one stripe per colour, repeating.
    const int size = std::max(2, static_cast<int>(stripe * std::max<size_t>(1, colours.size())));
    tile_ = std::make_shared<engine::Texture2D>("effect " + name, size, size);
    std::vector<engine::Color> pixels(static_cast<size_t>(size) * size, engine::Color::white());
    // Without colours the tile stays white, and the modulo by the colour count is not reached.
    if (!colours.empty())
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                pixels[static_cast<size_t>(y) * size + x] =
                    colours[static_cast<size_t>((x + y) / std::max(1, static_cast<int>(stripe))) % colours.size()];
    tile_->SetPixels(pixels);
    tile_->Apply();
    return tile_;
}

std::shared_ptr<engine::Texture2D> DrawingFrame::Around(engine::Vec2 canvasSize) const {
    const int border = static_cast<int>(width);
    // The border is added on both sides, so the canvas fits the opening exactly: 800 × 600 with a
    // width of 40 gives 880 × 680.
    const int w = static_cast<int>(canvasSize.x) + 2 * border, h = static_cast<int>(canvasSize.y) + 2 * border;
    auto texture = std::make_shared<engine::Texture2D>("frame " + name, w, h);
    std::vector<engine::Color32> pixels(static_cast<size_t>(w) * h, engine::Color32{0, 0, 0, 0});
    const float radius = width;
    const engine::Color32 band = engine::Color32::From(outer), rim = engine::Color32::From(inner);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance inside the rounded outer edge; the band covers the outer `width` of it.
            const float cx = std::clamp(static_cast<float>(x) + 0.5f, radius, w - radius);
            const float cy = std::clamp(static_cast<float>(y) + 0.5f, radius, h - radius);
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            // (cx, cy) is the nearest point of the area inset by the radius, so this test cuts off
            // just the four corners. With a width of 40, pixel (0, 0) is 39.5 away on both axes;
            // 3120.5 exceeds 1600, so it stays transparent.
            if (dx * dx + dy * dy > radius * radius) continue;
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            // Pixels at least a border's width from all sides belong to the opening and stay
            // transparent, so the picture shows through.
            if (edge >= border) continue;
            // The rim is the innermost sixth of the border, at least 4 pixels: with a border of
            // 40, distances 0 to 33 get the outer colour and 34 to 39 the inner one.
            pixels[static_cast<size_t>(y) * w + x] = edge >= border - std::max(4, border / 6) ? rim : band;
        }
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

DrawingCatalogue DrawingCatalogue::Read(const std::string& text, const std::string& source) {
    DrawingCatalogue catalogue;
    auto parsed = platform::Json::Parse(text);
    if (!parsed || !parsed.value().is_object()) {
        platform::Log::Error(source + ": the drawing catalogue is not a JSON object; no pictures to colour");
        return catalogue;
    }
    const nlohmann::json& root = parsed.value();
    if (auto templates = root.find("templates"); templates != root.end() && templates->is_array())
        for (const auto& entry : *templates) {
            DrawingTemplate picture;
            picture.name = entry.is_object() ? entry.value("name", "") : "";
            auto type = ReadType(entry.is_object() ? entry.value("type", "Picture") : "");
            auto canvas = entry.is_object() ? Point(entry.value("canvas", nlohmann::json())) : std::nullopt;
            // The limits also bound the size of the line art texture, which takes its sides from
            // the canvas. A skipped template takes no index, so those after it move up by one.
            if (picture.name.empty() || !type || !canvas || canvas->x < 16 || canvas->y < 16 || canvas->x > 4096 ||
                canvas->y > 4096) {
                platform::Log::Error(source + ": a template needs a name, a type (Picture, Book, Canvas) and a canvas of 16 to 4096 pixels a side; skipped");
                continue;
            }
            picture.type = *type;
            picture.canvasSize = *canvas;
            picture.needsFrame = entry.value("needsFrame", false);
            picture.lineWidth = entry.value("lineWidth", picture.lineWidth);
            for (const auto& stroke : entry.value("strokes", nlohmann::json::array())) {
                // A bad stroke costs only itself; the template is kept with the strokes that could
                // be read.
                if (auto points = ReadStroke(stroke))
                    picture.strokes.push_back(std::move(*points));
                else
                    platform::Log::Error(source + ": template \"" + picture.name + "\" has a stroke it cannot read; skipped");
            }
            catalogue.templates.push_back(std::move(picture));
        }
    for (const auto& group : root.value("colors", nlohmann::json::array())) {
        std::vector<engine::Color> colours;
        for (const auto& value : group)
            if (auto colour = value.is_string() ? ParseHexColour(value.get<std::string>()) : std::nullopt)
                colours.push_back(*colour);
        // Groups left without a readable colour are dropped, so a stored group has at least one
        // entry to select.
        if (!colours.empty()) catalogue.colorGroups.push_back(std::move(colours));
    }
    for (const auto& group : root.value("effects", nlohmann::json::array())) {
        std::vector<DrawingEffect> effects;
        for (const auto& value : group) {
            DrawingEffect effect;
            effect.name = value.is_object() ? value.value("name", "") : "";
            for (const auto& colour : value.is_object() ? value.value("colors", nlohmann::json::array()) : nlohmann::json::array())
                if (auto parsedColour = colour.is_string() ? ParseHexColour(colour.get<std::string>()) : std::nullopt)
                    effect.colours.push_back(*parsedColour);
            // An effect needs at least one readable colour, and a group needs at least one such
            // effect.
            if (!effect.colours.empty()) effects.push_back(std::move(effect));
        }
        if (!effects.empty()) catalogue.effectGroups.push_back(std::move(effects));
    }
    for (const auto& value : root.value("frames", nlohmann::json::array())) {
        auto outer = value.is_object() ? ParseHexColour(value.value("outer", "")) : std::nullopt;
        auto inner = value.is_object() ? ParseHexColour(value.value("inner", "")) : std::nullopt;
        if (!outer || !inner) {
            platform::Log::Error(source + ": a frame needs an \"outer\" and an \"inner\" colour; skipped");
            continue;
        }
        DrawingFrame frame;
        frame.name = value.value("name", "");
        frame.outer = *outer;
        frame.inner = *inner;
        // A width of 500 becomes 200 and one of 2 becomes 8; a missing width keeps the default of
        // DrawingFrame.
        frame.width = std::clamp(value.value("width", frame.width), 8.0f, 200.0f);
        catalogue.frames.push_back(frame);
    }
    if (catalogue.colorGroups.empty()) {
        platform::Log::Error(source + ": the drawing catalogue has no colours; a single black is offered");
        catalogue.colorGroups.push_back({engine::Color::black()});
    }
    return catalogue;
}

const DrawingCatalogue& DrawingCatalogue::Shared() {
    std::unique_ptr<DrawingCatalogue>& shared = SharedSlot();
    if (!shared) {
        auto asset = engine::Resources::Load<engine::TextAsset>(PATH);
        if (!asset) platform::Log::Error(std::string(PATH) + ": the drawing catalogue does not exist");
        // A missing asset is read as an empty JSON object, so Read still returns a catalogue with
        // its single black. The result is stored either way, and later calls do not try the asset
        // again.
        shared = std::make_unique<DrawingCatalogue>(Read(asset ? asset->text : "{}", PATH));
    }
    return *shared;
}

// Destroys the shared catalogue, so references and pointers obtained from Shared must not be used
// afterwards. The next call to Shared loads the content again.
void DrawingCatalogue::ResetShared() { SharedSlot().reset(); }

// Returns positions in templates in ascending order: for the types Picture, Book, Picture, asking
// for Picture gives 0 and 2. The list is empty when no template matches.
std::vector<int> DrawingCatalogue::IndexesOfType(TemplateType type) const {
    std::vector<int> indexes;
    for (size_t i = 0; i < templates.size(); ++i)
        if (templates[i].type == type) indexes.push_back(static_cast<int>(i));
    return indexes;
}
