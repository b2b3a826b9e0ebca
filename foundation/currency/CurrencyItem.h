#pragma once
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {
struct Sprite;
}

/// A reference to one currency by its key in the currency catalogue, as authored data holds one.
class CurrencyItem {
public:
    /// The currency key.
    std::string name;

    CurrencyItem() = default;
    explicit CurrencyItem(std::string name) : name(std::move(name)) {}

    /// The currency's icon: the catalogue's sprite for `name`, looked up on the first read that
    /// finds one and kept.
    std::shared_ptr<engine::Sprite> sprite();

private:
    std::shared_ptr<engine::Sprite> sprite_;
};

/// Reads a currency key, written as the key itself or as {"name": key}.
void from_json(const nlohmann::json& json, CurrencyItem& item);
