/*
 * Loads dialogs through the base class, then checks each one and reports what does not fit. The
 * checks change nothing: a reported dialog stays in the entries.
 */
#include "creatures/dialog/DialogCatalogue.h"

#include "creatures/dialog/EmoticonManagerData.h"

void DialogCatalogue::ReadDocument(const nlohmann::json& document) {
    KeyedCatalogue::ReadDocument(document);
    for (const Entry& entry : entries_) {
        const Dialog& dialog = entry.Value;
        if (entry.Key.empty()) continue;
        if (dialog.stages.empty()) {
            Report("\"" + entry.Key + "\" has no stages");
            // Skips the remaining checks, since front() below needs at least one stage.
            continue;
        }
        // The first stage sets the participant count for the rest: with 2 items there, a later
        // stage of 3 is reported.
        const std::size_t speakers = dialog.stages.front().items.size();
        if (speakers < 2) Report("\"" + entry.Key + "\" has " + std::to_string(speakers) + " participant(s); a dialog needs two or more");
        for (std::size_t s = 0; s < dialog.stages.size(); ++s) {
            const DialogStage& stage = dialog.stages[s];
            if (stage.items.size() != speakers)
                Report("\"" + entry.Key + "\" stage " + std::to_string(s) + " has " + std::to_string(stage.items.size()) +
                       " items for " + std::to_string(speakers) + " participants");
            // Only talking items need a known emoticon, and the check is dropped when no emoticon
            // data is loaded.
            for (const DialogItem& item : stage.items)
                if (item.state == DialogState::Talk && EmoticonManagerData::Instance() &&
                    !EmoticonManagerData::SpriteExists(item.emoticon.name))
                    Report("\"" + entry.Key + "\" stage " + std::to_string(s) + " names the emoticon \"" +
                           item.emoticon.name + "\", which the emoticon catalogue lacks");
        }
    }
}
