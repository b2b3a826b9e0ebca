/*
 * Turns a JSON description of vector art into a flat list of shapes, and answers colour and
 * distance queries about them. Parse puts the canvas height and yDown into a Frame first, because
 * the readers turn coordinates y-up with it; Parser then walks the nested groups, multiplying
 * opacities and chaining transforms down to each leaf shape. A reader that meets bad input throws
 * ArtError through Fail, and Parse catches it and hands back the text. Distances are measured in a
 * shape's own coordinates and are positive inside; fromCanvas leads from the canvas to those
 * coordinates.
 */
#include "engine/render/VectorArt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/codec/Json.h"

namespace engine {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;
using nlohmann::json;

constexpr float kPi = 3.14159265358979f;

// Thrown inside the parser only; Parse turns it into its error text.
struct ArtError {
    std::string what;
};

[[noreturn]] void Fail(const std::string& what) { throw ArtError{what}; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // std::tolower is defined only for unsigned char values and EOF, so a byte that is negative as
    // a char is converted first.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

Color ReadColor(const json& value, const std::string& where) {
    if (!value.is_string()) Fail(where + " must be a colour text \"#RRGGBB\"");
    std::string text = value.get<std::string>();
    std::vector<int> digits;
    bool ok = !text.empty() && text[0] == '#';
    for (size_t i = 1; ok && i < text.size(); ++i) {
        int d = HexDigit(text[i]);
        ok = d >= 0;
        digits.push_back(d);
    }
    auto channel = [&](int i) { return (digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f; };
    // A short digit stands for itself twice, and d * 17 equals d * 16 + d: 8 gives 136, F gives
    // 255.
    if (ok && digits.size() == 3)
        return {digits[0] * 17 / 255.0f, digits[1] * 17 / 255.0f, digits[2] * 17 / 255.0f, 1};
    if (ok && (digits.size() == 6 || digits.size() == 8))
        return {channel(0), channel(1), channel(2), digits.size() == 8 ? channel(3) : 1.0f};
    Fail(where + " \"" + text + "\" is not a colour (#RGB, #RRGGBB or #RRGGBBAA)");
}

float ReadNumber(const json& value, const std::string& where) {
    if (!value.is_number()) Fail(where + " must be a number");
    float n = value.get<float>();
    // A JSON number beyond float's range, such as 1e39, becomes infinite when narrowed and is
    // refused here.
    if (!std::isfinite(n)) Fail(where + " must be a finite number");
    return n;
}

Vec2 ReadPoint(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 2) Fail(where + " must be a point [x, y]");
    return {ReadNumber(value[0], where), ReadNumber(value[1], where)};
}

// find gives end() on a value that is not an object too, so a "linear" written as a number fails
// here with the same message. The result refers into the caller's JSON and lives only as long as
// that does.
const json& Need(const json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) Fail(where + " needs \"" + key + "\"");
    return *it;
}

// Flips y for files written top-down.
struct Frame {
    bool yDown = false;
    float height = 0;
    // For positions only: with height 100, y 30 becomes 70. Offsets and angles are negated by
    // their readers instead.
    Vec2 P(Vec2 p) const { return yDown ? Vec2{p.x, height - p.y} : p; }
};

VectorArt::Paint ReadPaint(const json& value, const std::string& where, const Frame& frame) {
    VectorArt::Paint paint;
    if (value.is_string()) {
        paint.kind = VectorArt::Paint::Kind::Solid;
        paint.color = ReadColor(value, where);
        return paint;
    }
    if (!value.is_object()) Fail(where + " must be a colour or a gradient");
    if (auto it = value.find("linear"); it != value.end()) {
        paint.kind = VectorArt::Paint::Kind::Linear;
        paint.from = frame.P(ReadPoint(Need(*it, "from", where + " linear"), where + " linear from"));
        paint.to = frame.P(ReadPoint(Need(*it, "to", where + " linear"), where + " linear to"));
    } else if (auto radial = value.find("radial"); radial != value.end()) {
        paint.kind = VectorArt::Paint::Kind::Radial;
        paint.from = frame.P(ReadPoint(Need(*radial, "center", where + " radial"), where + " radial center"));
        // The radius travels in to.x, and Paint::At divides by it, so zero has to be refused.
        paint.to = {ReadNumber(Need(*radial, "radius", where + " radial"), where + " radial radius"), 0};
        if (paint.to.x <= 0) Fail(where + " radial radius must be positive");
    } else {
        Fail(where + " gradient needs \"linear\" or \"radial\"");
    }
    const json& stops = Need(value, "stops", where);
    if (!stops.is_array() || stops.size() < 2) Fail(where + " gradient needs two or more stops");
    // A stop is either [position, colour] or a bare colour placed by its index: the second of
    // three lands at 1 / 2 = 0.5. Requiring two stops keeps the divisor above 0.
    for (size_t i = 0; i < stops.size(); ++i) {
        const json& stop = stops[i];
        if (stop.is_array() && stop.size() == 2)
            paint.stops.emplace_back(ReadNumber(stop[0], where + " stop"), ReadColor(stop[1], where + " stop"));
        else
            paint.stops.emplace_back(static_cast<float>(i) / static_cast<float>(stops.size() - 1),
                                     ReadColor(stop, where + " stop"));
    }
    // Paint::At needs ascending positions. Stability keeps file order among equal ones, so two
    // colours both at 0.5 make a hard edge from the first to the second.
    std::stable_sort(paint.stops.begin(), paint.stops.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return paint;
}

VectorArt::Affine ReadTransform(const json& value, const std::string& where, const Frame& frame) {
    if (!value.is_object()) Fail(where + " transform must be an object");
    Vec2 origin = value.contains("origin") ? frame.P(ReadPoint(value["origin"], where + " origin")) : Vec2{};
    Vec2 translate = value.contains("translate") ? ReadPoint(value["translate"], where + " translate") : Vec2{};
    // A translation is an offset, so only its sign turns; Frame::P would add the canvas height as
    // well.
    if (frame.yDown) translate.y = -translate.y;
    float rotate = value.contains("rotate") ? ReadNumber(value["rotate"], where + " rotate") : 0.0f;
    if (frame.yDown) rotate = -rotate;  // clockwise on a top-down page is clockwise on screen too
    Vec2 scale{1, 1};
    if (auto it = value.find("scale"); it != value.end())
        scale = it->is_array() ? ReadPoint(*it, where + " scale") : Vec2{ReadNumber(*it, where + " scale"),
                                                                          ReadNumber(*it, where + " scale")};
    // A zero factor would flatten the shape and leave toCanvas without an inverse.
    if (scale.x == 0 || scale.y == 0) Fail(where + " scale must not be 0");
    float r = rotate * kPi / 180.0f, cs = std::cos(r), sn = std::sin(r);
    // Scales along the shape's own axes first, then turns; a positive angle is counterclockwise
    // with y up.
    VectorArt::Affine m;
    m.a = cs * scale.x;
    m.b = -sn * scale.y;
    m.c = sn * scale.x;
    m.d = cs * scale.y;
    // m has no shift yet, so o is where scale and turn alone put the origin. The shift then brings
    // it back: 90 degrees about (10, 0) gives o = (0, 10), so tx = 10 and ty = -10, and (10, 0)
    // stays put.
    Vec2 o = m.Apply(origin);
    m.tx = origin.x - o.x + translate.x;
    m.ty = origin.y - o.y + translate.y;
    return m;
}

// Path text: M L H V Q C Z, absolute (upper case) or relative (lower case).
std::vector<std::vector<Vec2>> ReadPath(const std::string& text, const std::string& where, const Frame& frame,
                                         std::vector<bool>& closed) {
    // Finished contours and their flags in `closed` grow in step, one flag per contour; `current`
    // gathers points until M, Z or the end of the text finishes it.
    std::vector<std::vector<Vec2>> contours;
    std::vector<Vec2> current;
    Vec2 pen, start;
    size_t i = 0;
    // Stays set between passes, so further numbers repeat the command: "L 1 1 2 2" draws two
    // lines. 0 means a letter must come next.
    char command = 0;
    auto skip = [&] {
        while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == ',')) ++i;
    };
    auto number = [&]() -> float {
        skip();
        // strtof stops at the first character that cannot continue the number, so "10-5" reads as
        // 10 and then -5 with no separator.
        const char* begin = text.c_str() + i;
        char* end = nullptr;
        float value = std::strtof(begin, &end);
        if (end == begin) Fail(where + " path: a number is missing near position " + std::to_string(i));
        i += static_cast<size_t>(end - begin);
        return value;
    };
    auto close = [&](bool withZ) {
        // A lone point draws nothing, so it is dropped without a flag, which keeps both lists the
        // same length.
        if (current.size() >= 2) {
            contours.push_back(current);
            closed.push_back(withZ);
        }
        current.clear();
    };
    // A quadratic curve has one control point (`c2` empty), a cubic one two.
    auto curveTo = [&](Vec2 c1, std::optional<Vec2> c2, Vec2 end) {
        // Enough segments that the curve looks round at any size the art is drawn.
        const int steps = 16;
        // t runs from 1/16 to 1, so the curve's start is not added here and the last point is
        // `end` itself.
        for (int s = 1; s <= steps; ++s) {
            float t = static_cast<float>(s) / steps, u = 1 - t;
            Vec2 p;
            if (!c2)
                p = pen * (u * u) + c1 * (2 * u * t) + end * (t * t);
            else
                p = pen * (u * u * u) + c1 * (3 * u * u * t) + *c2 * (3 * u * t * t) + end * (t * t * t);
            current.push_back(p);
        }
        // Only now may the pen move: each step above uses it as the curve's first control point.
        pen = end;
    };
    // Each pass consumes a letter or at least one number, or fails, so the loop comes to an end.
    while (true) {
        skip();
        if (i >= text.size()) break;
        char c = text[i];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            if (contours.empty() && current.empty() && std::toupper(static_cast<unsigned char>(c)) != 'M')
                Fail(where + " path must start with M");
            command = c;
            ++i;
        } else if (!command) {
            Fail(where + " path must start with M");
        }
        bool relative = std::islower(static_cast<unsigned char>(command));
        // Fixed before the arguments are read, so all points of a relative curve count from the
        // same pen: with y up, "c 1 1 2 2 3 3" from (5, 5) means (6, 6), (7, 7) and (8, 8).
        Vec2 base = relative ? pen : Vec2{};
        auto point = [&] {
            // Declarators run left to right, so x is read before y; as two arguments of one call
            // their order would be open.
            float x = number(), y = number();
            if (frame.yDown) y = relative ? -y : frame.height - y;
            return base + Vec2{x, y};
        };
        switch (std::toupper(static_cast<unsigned char>(command))) {
            case 'M':
                close(false);
                pen = start = point();
                current.push_back(pen);
                command = relative ? 'l' : 'L';  // further pairs are lines
                break;
            case 'L': pen = point(); current.push_back(pen); break;
            case 'H': pen.x = base.x + number(); current.push_back(pen); break;
            case 'V': {
                float y = number();
                // Top-down with height 100 and the pen at 70, "v 10" moves down to 60 while "V 10"
                // goes to 90.
                pen.y = frame.yDown ? (relative ? pen.y - y : frame.height - y) : base.y + y;
                current.push_back(pen);
                break;
            }
            case 'Q': {
                Vec2 c1 = point(), end = point();
                curveTo(c1, std::nullopt, end);
                break;
            }
            case 'C': {
                Vec2 c1 = point(), c2 = point(), end = point();
                curveTo(c1, c2, end);
                break;
            }
            case 'Z':
                close(true);
                // A relative command after Z counts from the contour's start. Clearing the command
                // makes a bare number after Z an error instead of a repeat.
                pen = start;
                command = 0;
                break;
            default: Fail(where + " path: unknown command '" + std::string(1, command) + "'");
        }
    }
    close(false);
    if (contours.empty()) Fail(where + " path has no line (two points or more)");
    return contours;
}

// Walks the shape tree depth first and appends each leaf to `out` in file order. `out` and the
// frame must be set before ReadShapes, since coordinates are converted as they are read.
struct Parser {
    Frame frame;
    std::vector<VectorArt::Shape>* out = nullptr;

    void ReadShapes(const json& list, const std::string& where, const VectorArt::Affine& parent, float opacity,
                    const std::vector<std::string>& names) {
        if (!list.is_array()) Fail(where + " \"shapes\" must be a list");
        for (size_t i = 0; i < list.size(); ++i) ReadShape(list[i], where + " shape " + std::to_string(i + 1), parent, opacity, names);
    }

    // `where`, `opacity` and `names` are copies, so what one shape adds reaches its children but
    // not its siblings.
    void ReadShape(const json& value, std::string where, const VectorArt::Affine& parent, float opacity,
                   std::vector<std::string> names) {
        if (!value.is_object()) Fail(where + " must be an object");
        if (auto it = value.find("name"); it != value.end()) {
            if (!it->is_string()) Fail(where + " name must be a text");
            names.push_back(it->get<std::string>());
            where += " \"" + names.back() + "\"";
        }
        VectorArt::Affine local = value.contains("transform") ? ReadTransform(value["transform"], where, frame) : VectorArt::Affine{};
        // The shape's own transform acts first and its group's after it; swapped, a group's scale
        // would no longer stretch the child's translation.
        VectorArt::Affine toCanvas = local.Then(parent);
        if (value.contains("opacity")) opacity *= engine::Mathf::Clamp01(ReadNumber(value["opacity"], where + " opacity"));
        // A value with "shapes" is a group: it passes on its transform, opacity and names but adds
        // no shape, and a fill or outline on it is not read.
        if (auto it = value.find("shapes"); it != value.end()) {
            ReadShapes(*it, where, toCanvas, opacity, names);
            return;
        }
        VectorArt::Shape shape;
        if (auto it = value.find("ellipse"); it != value.end()) {
            shape.kind = VectorArt::Shape::Kind::Ellipse;
            shape.center = frame.P(ReadPoint(Need(*it, "center", where + " ellipse"), where + " ellipse center"));
            const json& r = Need(*it, "radius", where + " ellipse");
            shape.radius = r.is_array() ? ReadPoint(r, where + " ellipse radius")
                                        : Vec2{ReadNumber(r, where + " radius"), ReadNumber(r, where + " radius")};
            if (shape.radius.x <= 0 || shape.radius.y <= 0) Fail(where + " ellipse radius must be positive");
        } else if (auto rr = value.find("roundedRect"); rr != value.end()) {
            shape.kind = VectorArt::Shape::Kind::RoundedRect;
            const json& r = Need(*rr, "rect", where + " roundedRect");
            if (!r.is_array() || r.size() != 4) Fail(where + " roundedRect rect must be [x, y, width, height]");
            shape.rect = {ReadNumber(r[0], where), ReadNumber(r[1], where), ReadNumber(r[2], where), ReadNumber(r[3], where)};
            if (shape.rect.width <= 0 || shape.rect.height <= 0) Fail(where + " roundedRect needs a positive size");
            // A top-down rect gives its top edge, while rect.y is the lower one, so the height is
            // subtracted too: y 10 and height 20 on a canvas of 100 give 70.
            if (frame.yDown) shape.rect.y = frame.height - shape.rect.y - shape.rect.height;
            shape.cornerRadius = rr->contains("radius") ? ReadNumber((*rr)["radius"], where + " radius") : 0.0f;
            // A corner cannot exceed half the shorter side: a 40 x 10 rect caps it at 5, where the
            // short ends become half circles.
            shape.cornerRadius =
                engine::Mathf::Clamp(shape.cornerRadius, 0.0f, std::min(shape.rect.width, shape.rect.height) / 2);
        } else if (auto poly = value.find("polygon"); poly != value.end()) {
            shape.kind = VectorArt::Shape::Kind::Polygon;
            if (!poly->is_array() || poly->size() < 3) Fail(where + " polygon needs three points or more");
            std::vector<Vec2> points;
            for (const json& p : *poly) points.push_back(frame.P(ReadPoint(p, where + " polygon point")));
            shape.contours.push_back(std::move(points));
            shape.closed.push_back(true);
        } else if (auto path = value.find("path"); path != value.end()) {
            shape.kind = VectorArt::Shape::Kind::Polygon;
            if (!path->is_string()) Fail(where + " path must be a text");
            shape.contours = ReadPath(path->get<std::string>(), where, frame, shape.closed);
        } else {
            Fail(where + " needs one of \"ellipse\", \"roundedRect\", \"polygon\", \"path\" or \"shapes\"");
        }
        if (value.contains("fill")) shape.fill = ReadPaint(value["fill"], where + " fill", frame);
        if (auto it = value.find("outline"); it != value.end()) {
            if (!it->is_object()) Fail(where + " outline must be {\"color\", \"width\"}");
            shape.outline = ReadPaint(Need(*it, "color", where + " outline"), where + " outline color", frame);
            shape.outlineWidth = ReadNumber(Need(*it, "width", where + " outline"), where + " outline width");
            if (shape.outlineWidth < 0) Fail(where + " outline width must not be negative");
        }
        // Unlike an outline width, a negative value is raised to 0 rather than refused.
        if (value.contains("soft")) shape.soft = std::max(0.0f, ReadNumber(value["soft"], where + " soft"));
        shape.opacity = opacity;
        shape.toCanvas = toCanvas;
        shape.fromCanvas = toCanvas.Inverse();
        shape.names = std::move(names);
        out->push_back(std::move(shape));
    }
};

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a, ap = p - a;
    float len2 = Vec2::Dot(ab, ab);
    // Clamping keeps the nearest point on the segment: for p (5, 3) and a segment from (0, 0) to
    // (4, 0), 20 / 16 becomes 1 and the distance is taken to the end (4, 0). A segment of no
    // length is treated as its point a.
    float t = len2 > 0 ? engine::Mathf::Clamp01(Vec2::Dot(ap, ab) / len2) : 0.0f;
    Vec2 d = ap - ab * t;
    return std::sqrt(Vec2::Dot(d, d));
}

}  // namespace

Color VectorArt::Paint::At(Vec2 point) const {
    if (kind == Kind::Solid || kind == Kind::None || stops.empty()) return color;
    float t;
    if (kind == Kind::Linear) {
        Vec2 axis = to - from;
        float len2 = Vec2::Dot(axis, axis);
        // Projects the point on the axis, so sideways distance does not count: from (0, 0) to (10,
        // 0), the point (5, 3) gives 50 / 100 = 0.5. An axis of no length gives 0 instead of a
        // division by zero.
        t = len2 > 0 ? Vec2::Dot(point - from, axis) / len2 : 0.0f;
    } else {
        Vec2 d = point - from;
        t = std::sqrt(Vec2::Dot(d, d)) / to.x;
    }
    if (t <= stops.front().first) return stops.front().second;
    if (t >= stops.back().first) return stops.back().second;
    // The first stop at or past t ends the span: t 0.25 between stops at 0 and 0.5 mixes them half
    // and half.
    for (size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].first) {
            float span = stops[i].first - stops[i - 1].first;
            return Color::Lerp(stops[i - 1].second, stops[i].second, span > 0 ? (t - stops[i - 1].first) / span : 1.0f);
        }
    return stops.back().second;
}

// The result applies this transform first and `o` second: a shift by (1, 0) followed by a scale of
// 2 gives a scale of 2 with a shift of (2, 0).
VectorArt::Affine VectorArt::Affine::Then(const Affine& o) const {
    return {o.a * a + o.b * c, o.a * b + o.b * d, o.c * a + o.d * c, o.c * b + o.d * d,
            o.a * tx + o.b * ty + o.tx, o.c * tx + o.d * ty + o.ty};
}

VectorArt::Affine VectorArt::Affine::Inverse() const {
    float det = a * d - b * c;
    if (det == 0) return {};
    // Inverts the 2 x 2 part, then sends the old shift through it and negates it: scale 2 with
    // shift 6 becomes scale 0.5 with shift -3.
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ib * ty), -(ic * tx + id * ty)};
}

// The square root of the area factor, one number for an uneven scale: 2 by 8 gives 4. fabs lets
// mirrored transforms through.
float VectorArt::Affine::Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }

float VectorArt::Shape::SignedDistance(Vec2 p) const {
    switch (kind) {
        case Kind::Ellipse: {
            Vec2 q = p - center;
            Vec2 n{q.x / radius.x, q.y / radius.y};
            float len = std::sqrt(Vec2::Dot(n, n));
            Vec2 g{q.x / (radius.x * radius.x), q.y / (radius.y * radius.y)};
            // Both lengths are 0 at the centre, where the formula below would divide 0 by 0; the
            // smaller radius is the distance there.
            float glen = std::sqrt(Vec2::Dot(g, g));
            // First-order distance (f / |grad f|); exact on circles, close on ellipses.
            if (len < 1e-6f || glen < 1e-12f) return std::min(radius.x, radius.y);
            // On a circle of radius 10, a point 4 from the centre has len 0.4 and glen 0.04,
            // giving 0.6 * 0.4 / 0.04 = 6, the way left to the edge.
            return (1 - len) * len / glen;
        }
        case Kind::RoundedRect: {
            Vec2 half{rect.width / 2, rect.height / 2};
            Vec2 c{rect.x + half.x, rect.y + half.y};
            // Symmetry folds the point into one quarter, measured from the centre of the corner's
            // arc. In a 20 x 10 rect at (0, 0) with corner radius 2, the point (10, 9) gives q =
            // (-8, 1), d = 1 - 2 = -1 and a result of 1.
            Vec2 q{std::fabs(p.x - c.x) - half.x + cornerRadius, std::fabs(p.y - c.y) - half.y + cornerRadius};
            Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
            float d = std::sqrt(Vec2::Dot(outside, outside)) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
            return -d;
        }
        case Kind::Polygon: {
            float best = 1e30f;
            // Nonzero winding over all contours together: an inner contour running against the
            // outer one brings the sum to 0 and so cuts a hole, while one running the same way
            // stays filled.
            int winding = 0;
            for (const auto& contour : contours)
                for (size_t i = 0, n = contour.size(); i < n; ++i) {
                    Vec2 a = contour[i], b = contour[(i + 1) % n];
                    best = std::min(best, SegmentDistance(p, a, b));
                    // Each edge includes its lower end and excludes its upper one, so a corner
                    // level with p is not counted twice and horizontal edges never count.
                    if (a.y <= p.y) {
                        if (b.y > p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) > 0) ++winding;
                    } else if (b.y <= p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) < 0) {
                        --winding;
                    }
                }
            return winding != 0 ? best : -best;
        }
    }
    return -1;
}

float VectorArt::Shape::OutlineDistance(Vec2 p) const {
    // For these kinds the outline lies where the signed distance is 0, so its magnitude is enough.
    if (kind != Kind::Polygon) return std::fabs(SignedDistance(p));
    float best = 1e30f;
    for (size_t c = 0; c < contours.size(); ++c) {
        const auto& contour = contours[c];
        size_t n = contour.size();
        // An open contour has no edge from its last point back to the first: three points give two
        // edges here, though SignedDistance closes it for the fill. A contour without a flag
        // counts as closed.
        size_t edges = c < closed.size() && !closed[c] ? n - 1 : n;
        for (size_t i = 0; i < edges; ++i) best = std::min(best, SegmentDistance(p, contour[i], contour[(i + 1) % n]));
    }
    return best;
}

// Covers the bare geometry in the shape's own coordinates: outline width, softness and toCanvas
// are not included, so a caller that needs them must add them.
Rect VectorArt::Shape::LocalBounds() const {
    switch (kind) {
        case Kind::Ellipse: return {center.x - radius.x, center.y - radius.y, 2 * radius.x, 2 * radius.y};
        case Kind::RoundedRect: return rect;
        case Kind::Polygon: {
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (const auto& contour : contours)
                for (Vec2 p : contour) {
                    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
                }
            return {x0, y0, x1 - x0, y1 - y0};
        }
    }
    return {};
}

std::optional<VectorArt> VectorArt::Parse(const std::string& text, const std::string& source, std::string& error) {
    auto parsed = platform::Json::Parse(text);
    if (!parsed) {
        error = "Art " + source + " does not read: " + parsed.errorText();
        return std::nullopt;
    }
    const json& root = parsed.value();
    try {
        if (!root.is_object()) Fail("is not a JSON object");
        VectorArt art;
        art.size_ = ReadPoint(Need(root, "size", "the file"), "size");
        if (art.size_.x < 1 || art.size_.y < 1) Fail("size must be at least 1 x 1 pixels");
        if (root.contains("pivot")) art.pivot_ = ReadPoint(root["pivot"], "pivot");
        Parser parser;
        if (auto it = root.find("yDown"); it != root.end()) {
            if (!it->is_boolean()) Fail("yDown must be true or false");
            parser.frame.yDown = it->get<bool>();
        }
        parser.frame.height = art.size_.y;
        // The pivot is a fraction of the canvas, so it is mirrored in 1 rather than in the height:
        // 0.25 from the top becomes 0.75 from the bottom.
        if (parser.frame.yDown) art.pivot_.y = 1 - art.pivot_.y;
        parser.out = &art.shapes_;
        // The empty `where` makes messages start with a space, as in " shape 1 must be an object";
        // the handler below strips it.
        parser.ReadShapes(Need(root, "shapes", "the file"), "", {}, 1, {});
        return art;
    } catch (const ArtError& e) {
        std::string what = e.what;
        if (!what.empty() && what[0] == ' ') what.erase(0, 1);
        error = "Art " + source + ": " + what;
        return std::nullopt;
    }
}

// Matches whole names, and finds groups as well as shapes, because each shape carries the names of
// the groups around it. A group that holds no shapes is not found.
bool VectorArt::HasPart(const std::string& name) const {
    for (const Shape& shape : shapes_)
        if (std::find(shape.names.begin(), shape.names.end(), name) != shape.names.end()) return true;
    return false;
}

}  // namespace engine
