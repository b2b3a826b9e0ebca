/*
 * Turns level files into GolfLevel values and refuses a level that has a fault in it.
 * LoadGolfLevels reads the list of paths and hands each file's text to ReadGolfLevelText, which
 * parses it and passes the document to ReadGolfLevel. One Reader per document goes along through
 * every field and element; it logs faults and counts them while reading continues, so one run
 * reports as many problems as it can. The count is looked at once, at the end, and decides whether
 * the level is returned.
 */
#include "minigames/golf/GolfLevel.h"

#include <cmath>
#include <initializer_list>

#include "engine/core/Resources.h"
#include "platform/Log.h"

namespace Golf {

namespace {

// KindNamed searches this list, so a new kind needs an entry here as well as a case in
// ElementKindName; without the entry its spelling in a file is reported as unknown.
constexpr ElementKind kKinds[] = {ElementKind::Wall,         ElementKind::Lava,        ElementKind::OutOfBounds,
                                  ElementKind::GravityFlip,  ElementKind::GravityReset, ElementKind::Finish,
                                  ElementKind::Flipper,      ElementKind::DoubleDoor,  ElementKind::SlidingDoor,
                                  ElementKind::Spring,       ElementKind::Reward};

/// Collects the faults of one file; the level is refused when there is any.
class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    // Only logs and counts, it does not stop the reading. Callers carry on with a fallback value,
    // which never reaches the game because failed() then makes ReadGolfLevel return nothing.
    void Fault(const std::string& where, const std::string& problem) {
        platform::Log::Error("Golf level " + source_ + ": " + where + ": " + problem);
        ++faults_;
    }
    bool failed() const { return faults_ > 0; }

    // An absent key quietly gives the fallback, while a present key of the wrong type gives the
    // fallback and a fault. Flag and Text follow the same rule. The finite test matters for
    // documents built in code, since a json number there can hold infinity or NaN.
    float Number(const nlohmann::json& entry, const char* key, float fallback, const std::string& where) {
        auto it = entry.find(key);
        if (it == entry.end()) return fallback;
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
            Fault(where, std::string("\"") + key + "\" must be a number");
            return fallback;
        }
        return it->get<float>();
    }
    bool Flag(const nlohmann::json& entry, const char* key, bool fallback, const std::string& where) {
        auto it = entry.find(key);
        if (it == entry.end()) return fallback;
        if (!it->is_boolean()) {
            Fault(where, std::string("\"") + key + "\" must be true or false");
            return fallback;
        }
        return it->get<bool>();
    }
    std::string Text(const nlohmann::json& entry, const char* key, const std::string& fallback, const std::string& where) {
        auto it = entry.find(key);
        if (it == entry.end()) return fallback;
        if (!it->is_string()) {
            Fault(where, std::string("\"") + key + "\" must be a text");
            return fallback;
        }
        return it->get<std::string>();
    }
    /// A pair of numbers; `required` makes its absence a fault.
    engine::Vec2 Pair(const nlohmann::json& entry, const char* key, engine::Vec2 fallback, const std::string& where,
                      bool required = false) {
        // Both numbers are checked before either is read, so a pair is taken whole or not at all:
        // [3] or [3, "4"] gives the fallback and a fault.
        auto it = entry.find(key);
        if (it == entry.end()) {
            if (required) Fault(where, std::string("needs \"") + key + "\" [x, y]");
            return fallback;
        }
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
            !std::isfinite((*it)[0].get<double>()) || !std::isfinite((*it)[1].get<double>())) {
            Fault(where, std::string("\"") + key + "\" must be [x, y]");
            return fallback;
        }
        return {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
    template <class E>
    E Named(const nlohmann::json& entry, const char* key, E fallback, std::initializer_list<const char*> names,
            const std::string& where) {
        // The position of a name in the list becomes the enum value, so the names must stand in
        // enumerator order, counting from 0 without gaps. For the colours "green" is found at i =
        // 2, which is InteractableColor::GREEN. The match is case-sensitive, and a value that is
        // no string ends in the same fault as an unknown name.
        auto it = entry.find(key);
        if (it == entry.end()) return fallback;
        if (it->is_string()) {
            int i = 0;
            for (const char* name : names) {
                if (*it == name) return static_cast<E>(i);
                ++i;
            }
        }
        Fault(where, std::string("unknown \"") + key + "\" " + it->dump());
        return fallback;
    }

private:
    std::string source_;
    int faults_ = 0;
};

std::optional<ElementKind> KindNamed(const std::string& name) {
    for (ElementKind kind : kKinds)
        if (name == ElementKindName(kind)) return kind;
    return std::nullopt;
}

// Reads one entry into the level. Without an object, a type or a known kind there is nothing to
// judge the other fields by, so those faults return at once; later ones let the remaining fields
// be checked too.
void ReadElement(Reader& reader, const nlohmann::json& entry, const std::string& where, GolfLevel& level) {
    if (!entry.is_object()) {
        reader.Fault(where, "an element must be an object");
        return;
    }
    auto type = entry.find("type");
    if (type == entry.end() || !type->is_string()) {
        reader.Fault(where, "needs a \"type\"");
        return;
    }
    auto kind = KindNamed(type->get<std::string>());
    if (!kind) {
        reader.Fault(where, "unknown element \"" + type->get<std::string>() + "\"");
        return;
    }
    CourseElement element;
    element.kind = *kind;
    element.position = reader.Pair(entry, "position", {}, where, true);
    element.size = reader.Pair(entry, "size", element.size, where);
    // An absent size passes as 1 by 1. A size such as [2, 0] is well formed for Pair, so its zero
    // has to be caught here.
    if (element.size.x <= 0 || element.size.y <= 0) reader.Fault(where, "\"size\" must be above 0 on both axes");
    // From here to "mustCollect" the fields are read for every kind, even those that ignore them.
    // A wall with a text as its "power" therefore still refuses the level.
    element.rotation = reader.Number(entry, "rotation", 0, where);
    element.color = reader.Named(entry, "color", InteractableColor::NONE, {"none", "yellow", "green", "red", "blue"}, where);
    element.side = reader.Named(entry, "side", FlipperSide::Right, {"right", "left"}, where);
    element.power = reader.Number(entry, "power", 0, where);
    element.powerR = reader.Number(entry, "powerR", element.powerR, where);
    element.speed = reader.Number(entry, "speed", element.speed, where);
    element.bounciness = reader.Number(entry, "bounciness", 0, where);
    element.currency = reader.Text(entry, "currency", element.currency, where);
    element.mustCollect = reader.Flag(entry, "mustCollect", true, where);
    // These four kinds are worked by a coloured button. Leaving "color" out and writing "none"
    // both end as NONE, so both are refused for them, while a wall or a zone may go without.
    const bool moving = element.kind == ElementKind::Flipper || element.kind == ElementKind::DoubleDoor ||
                        element.kind == ElementKind::SlidingDoor || element.kind == ElementKind::Spring;
    if (moving && element.color == InteractableColor::NONE)
        reader.Fault(where, "a moving part needs a \"color\" its button works");
    // "closed" is looked at for sliding doors alone, and there it is required. The speed test also
    // sits here, so a speed of 0 on another kind is no fault; a door without the key keeps its
    // default of 3.
    if (element.kind == ElementKind::SlidingDoor) {
        element.closedPosition = reader.Pair(entry, "closed", {}, where, true);
        if (element.speed <= 0) reader.Fault(where, "\"speed\" must be above 0");
    }
    // Added even when some field was faulty; the caller throws the whole level away in that case.
    level.elements.push_back(element);
}

}  // namespace

const char* ElementKindName(ElementKind kind) {
    switch (kind) {
        case ElementKind::Wall: return "wall";
        case ElementKind::Lava: return "lava";
        case ElementKind::OutOfBounds: return "outOfBounds";
        case ElementKind::GravityFlip: return "gravityFlip";
        case ElementKind::GravityReset: return "gravityReset";
        case ElementKind::Finish: return "finish";
        case ElementKind::Flipper: return "flipper";
        case ElementKind::DoubleDoor: return "doubleDoor";
        case ElementKind::SlidingDoor: return "slidingDoor";
        case ElementKind::Spring: return "spring";
        case ElementKind::Reward: return "reward";
    }
    // Reached only by a value outside the enumerators; it keeps the function from ending without a
    // result.
    return "wall";
}

int GolfLevel::RewardCount() const {
    int count = 0;
    // The comparison adds 1 or 0. Every reward counts, whatever its mustCollect says.
    for (const CourseElement& element : elements) count += element.kind == ElementKind::Reward;
    return count;
}

std::optional<GolfLevel> ReadGolfLevel(const nlohmann::json& document, const std::string& source) {
    Reader reader(source);
    if (!document.is_object()) {
        reader.Fault("file", "must be an object");
        return std::nullopt;
    }
    GolfLevel level;
    level.name = reader.Text(document, "name", "", "file");
    if (level.name.empty()) reader.Fault("file", "needs a \"name\"");
    level.background = reader.Text(document, "background", level.background, "file");
    level.repeatingBackground = reader.Flag(document, "repeatingBackground", false, "file");
    level.boundsMin = reader.Pair(document, "boundsMin", {}, "file", true);
    level.boundsMax = reader.Pair(document, "boundsMax", {}, "file", true);
    // Equal edges are refused too: corners [-10, -6] and [-10, 6] would leave a box without width.
    if (level.boundsMax.x <= level.boundsMin.x || level.boundsMax.y <= level.boundsMin.y)
        reader.Fault("file", "\"boundsMax\" must lie above and right of \"boundsMin\"");
    if (auto spawn = document.find("spawn"); spawn != document.end() && spawn->is_object()) {
        level.spawnCenter = reader.Pair(*spawn, "center", {}, "spawn", true);
        level.spawnSize = reader.Pair(*spawn, "size", level.spawnSize, "spawn");
    } else {
        reader.Fault("file", "needs a \"spawn\" with a \"center\"");
    }
    auto elements = document.find("elements");
    if (elements == document.end() || !elements->is_array()) {
        reader.Fault("file", "needs a list \"elements\"");
    } else {
        // The index in the messages counts from 0, so "element 2" is the third entry of the list.
        for (size_t i = 0; i < elements->size(); ++i)
            ReadElement(reader, (*elements)[i], "element " + std::to_string(i), level);
    }
    if (reader.failed()) {
        platform::Log::Error("Golf level " + source + " is refused");
        return std::nullopt;
    }
    return level;
}

std::optional<GolfLevel> ReadGolfLevelText(const std::string& text, const std::string& source) {
    auto parsed = platform::Json::Parse(text);
    if (!parsed) {
        platform::Log::Error("Golf level " + source + " is damaged (" + parsed.errorText() + ") and refused");
        return std::nullopt;
    }
    return ReadGolfLevel(parsed.value(), source);
}

std::vector<std::optional<GolfLevel>> LoadGolfLevels(const std::string& listPath) {
    std::vector<std::optional<GolfLevel>> levels;
    auto list = engine::Resources::Load<engine::TextAsset>(listPath);
    if (!list) {
        platform::Log::Error("Golf: no level list " + listPath);
        return levels;
    }
    auto parsed = platform::Json::Parse(list->text);
    // The order of these tests matters: the value exists only after a successful parse, and
    // "levels" is looked up only once contains() has found it.
    if (!parsed || !parsed.value().is_object() || !parsed.value().contains("levels") ||
        !parsed.value()["levels"].is_array()) {
        platform::Log::Error("Golf: the level list " + listPath + " is damaged; it needs a list \"levels\"");
        return levels;
    }
    for (const auto& entry : parsed.value()["levels"]) {
        if (!entry.is_string()) {
            platform::Log::Error("Golf: the level list " + listPath + " names a level by something other than a path");
            // The empty slot keeps later levels at their place in the play order. With three paths
            // of which the second is unreadable, the result still has three entries and the third
            // level stays at index 2. Only a missing or damaged list gives an empty vector.
            levels.emplace_back();
            continue;
        }
        const std::string path = entry.get<std::string>();
        auto asset = engine::Resources::Load<engine::TextAsset>(path);
        if (!asset) {
            platform::Log::Error("Golf: no level file " + path);
            levels.emplace_back();
            continue;
        }
        levels.push_back(ReadGolfLevelText(asset->text, path));
    }
    return levels;
}

}  // namespace Golf
