#pragma once
#include <memory>
#include <string>
#include <vector>

/// One authored step of the first-run funnel analytics: its event name and the steps that may be
/// sent directly before it. Steps are shared assets; a parent is the same object as the step it
/// names, so the tracker compares steps by identity.
struct JumperDropEventSO {
    /// Content file of every step: {"events": [{"analyticsKey": "...", "parentEvents": ["..."],
    /// "addsSuffix": ""}]}; parents must be listed before the steps that name them.
    static constexpr const char* CONTENT_PATH = "analytics/jumper_drop_events";
    /// Resource folder the steps are registered under once the file has been read.
    static constexpr const char* RESOURCE_FOLDER = "JumperDropEvents/";

    /// The step's name in the event.
    std::string analyticsKey;
    /// Steps that may come directly before this one; empty for a first step.
    std::vector<std::shared_ptr<const JumperDropEventSO>> parentEvents;
    /// Added to the name of this and every later event of the run; empty for none.
    std::string addsSuffix;

    /// The authored step with this key (reading the content file on first use), or nullptr with
    /// an error logged when there is none.
    static std::shared_ptr<const JumperDropEventSO> Load(const std::string& analyticsKey);
};
