/*
 * Reads the creature catalogue, adds a wildcard key and checks that the skeletons and skins each
 * creature needs can be found. Problems go to Report and the check carries on, so one load can
 * list several.
 */
#include "creatures/registry/AnimalManagerData.h"

#include "creatures/animation/SkeletonLibrary.h"

std::vector<std::string> AnimalManagerData::BuildKeys(const std::vector<Entry>& entries) const {
    std::vector<std::string> keys = KeyedCatalogue::BuildKeys(entries);
    // Added after the authored keys, so their positions do not shift.
    // AnimalManager::AnimalCountOfStage subtracts this one extra key.
    keys.emplace_back(AnyKey);
    return keys;
}

void AnimalManagerData::ReadDocument(const nlohmann::json& document) {
    // The base class has to read first, because the loop goes through the entries it fills.
    KeyedCatalogue::ReadDocument(document);
    for (const Entry& entry : entries_)
        if (!entry.Key.empty()) CheckSkins(entry);
}

std::string AnimalManagerData::DuplicateMessage() const { return "Can't have multiple animal managers!"; }

void AnimalManagerData::CheckSkins(const Entry& entry) {
    const std::string folder = entry.Value.type == AnimalData::AnimalType::Bird ? "birds/" : "animals/";
    struct Need {
        const std::string& path;
        const char* field;
        std::vector<std::string> skins;
    };
    const Need needs[] = {
        {entry.Value.skeleton, "skeleton", {folder + entry.Key, folder + entry.Key + " baby"}},
        {entry.Value.eggSkeleton, "eggSkeleton", {"eggs/" + entry.Key + " egg"}},
    };
    for (const Need& need : needs) {
        const std::string where = "\"" + entry.Key + "\" " + need.field;
        if (need.path.empty()) {
            Report(where + " is missing");
            // Without a path there is nothing to load, so its skins are not checked.
            continue;
        }
        auto data = SkeletonLibrary::Get(need.path);
        if (!data) {
            Report(where + " refers to \"" + need.path + "\", which is missing or unreadable");
            continue;
        }
        for (const std::string& skin : need.skins)
            if (!data->FindSkin(skin)) Report(where + " \"" + need.path + "\" has no skin \"" + skin + "\"");
    }
}
