#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Plumora {

/// One level of a conversion model.
struct ConversionLevel {
    /// The level's name.
    std::string keyword;
    /// The address that belongs to the level.
    std::string link;
};

/// The conversion model the maker's ad SDK publishes: a named list of levels.
struct ConversionModel {
    std::string name;
    /// What the model is about.
    std::string keyword;
    std::string ad_type;
    std::vector<ConversionLevel> levels;

    /// Reads the SDK's JSON object; none when the text is not one or a field has the wrong kind.
    static std::optional<ConversionModel> FromJson(std::string_view text);
    /// The same JSON, indented.
    std::string ToString() const;
};

}  // namespace Plumora
