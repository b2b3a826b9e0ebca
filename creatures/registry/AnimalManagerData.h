#pragma once
#include <string>
#include <vector>

#include "creatures/registry/AnimalData.h"
#include "foundation/catalogue/KeyedCatalogue.h"

/// The creature catalogue: every creature of the game under its key ("cat" first), in authored
/// order. Loading also checks each creature's skeletons and skins, naming the file and the key.
class AnimalManagerData : public KeyedCatalogue<AnimalManagerData, AnimalData> {
public:
    /// Resource path of the game's creature catalogue (content/catalogues/animals.json).
    static constexpr const char* DEFAULT_PATH = "catalogues/animals";
    /// The wildcard key of story requirements and the racing minigame, last in the key array.
    static constexpr const char* AnyKey = "any";

    /// The entries in authored order.
    const std::vector<Entry>& animalDict() const { return entries(); }

    std::vector<std::string> BuildKeys(const std::vector<Entry>& entries) const override;
    void ReadDocument(const nlohmann::json& document) override;
    std::string DuplicateMessage() const override;

    // Public so the catalogue shape can call it through the derived class.

private:
    void CheckSkins(const Entry& entry);
};
