#pragma once
#include <string>

#include "creatures/dialog/Dialog.h"
#include "foundation/catalogue/KeyedCatalogue.h"

/// The authored dialogs by name. Loading checks that every stage has one item per participant
/// of the first stage and at least two, and that the emoticons exist in the emoticon catalogue.
class DialogCatalogue : public KeyedCatalogue<DialogCatalogue, Dialog> {
public:
    static constexpr const char* DEFAULT_PATH = "catalogues/dialogs";

    void ReadDocument(const nlohmann::json& document) override;
};
