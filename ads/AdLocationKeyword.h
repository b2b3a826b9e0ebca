#pragma once
#include <string>
#include <utility>

namespace Plumora {

/// The name of an ad location ("between_scenes", "start_panel"...), as configured placements and
/// game code name it. A plain value; two keywords are the same location when their texts match.
class AdLocationKeyword {
public:
    explicit AdLocationKeyword(std::string keyword) : keyword_(std::move(keyword)) {}

    /// The location's text.
    const std::string& keyword() const { return keyword_; }
    const std::string& getKeyword() const { return keyword_; }

    friend bool operator==(const AdLocationKeyword& a, const AdLocationKeyword& b) { return a.keyword_ == b.keyword_; }

private:
    std::string keyword_;
};

}  // namespace Plumora
