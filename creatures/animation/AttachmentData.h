#pragma once
#include <string>

/// One attachment override: the attachment `attachmentName` of skin `skin`, worn in the slot of
/// that skin's first entry (`slotName` only has to be non-empty).
struct AttachmentData {
    std::string skin;
    std::string slotName;
    std::string attachmentName;

    friend bool operator==(const AttachmentData&, const AttachmentData&) = default;
    /// skin + "_" + attachmentName.
    std::string ToString() const { return skin + "_" + attachmentName; }
};
