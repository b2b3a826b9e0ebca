/*
 * Swaps a set of saved files in steps that can be resumed. A caller gets the folder from
 * PrepareStaging, fills it, then calls Commit, which lists the staged files, writes the journal
 * and applies it. The journal is the turning point: while it does not exist the old files are
 * untouched, and once it does the work only goes forward. FinishInterrupted reads a journal left
 * on disk and sends it through the same Apply, so both routes follow one set of rules.
 */
#include "foundation/save/SavedFilesReplacement.h"

#include <nlohmann/json.hpp>

#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/codec/Json.h"

namespace fs = std::filesystem;
using platform::DataFolder;
using platform::Log;

namespace {

// Only plain relative paths may come out of a journal: it lies on disk and could be damaged.
bool IsInside(const fs::path& relative) {
    // The check is on the parts as written: "saves/a.json" passes, while "a/../b" is refused even
    // though it would end up inside the folder.
    if (relative.empty() || relative.is_absolute()) return false;
    for (const fs::path& part : relative)
        if (part == ".." || part == ".") return false;
    return true;
}

// Carries the journal out; every step may already have been done by a killed run.
bool Apply(const fs::path& dataFolder, const nlohmann::json& journal) {
    const fs::path staging = dataFolder / SavedFilesReplacement::STAGING_FOLDER;
    bool ok = true;
    for (const auto& entry : journal.value("delete", nlohmann::json::array())) {
        // An entry that is not a text or not a plain relative path is passed over without clearing
        // ok, so it does not hold back the other steps or the removal of the journal.
        if (!entry.is_string() || !IsInside(entry.get<std::string>())) continue;
        if (auto deleted = DataFolder::Delete(dataFolder / entry.get<std::string>()); !deleted) {
            Log::Error("SavedFilesReplacement: " + deleted.errorText());
            // The loop goes on after a failure, so the remaining steps are still tried; the
            // cleared flag keeps the journal for another attempt.
            ok = false;
        }
    }
    for (const auto& entry : journal.value("move", nlohmann::json::array())) {
        if (!entry.is_string() || !IsInside(entry.get<std::string>())) continue;
        const fs::path from = staging / entry.get<std::string>();
        const fs::path to = dataFolder / entry.get<std::string>();
        if (!DataFolder::FileExists(from)) continue;  // moved before the kill
        // A rename does not create missing folders, so the target's parent must exist first.
        if (auto created = DataFolder::CreateDirectories(to.parent_path()); !created) {
            Log::Error("SavedFilesReplacement: " + created.errorText());
            ok = false;
            continue;
        }
        std::error_code error;
        // Renaming replaces a file already at the target, so a file that is merely overwritten
        // needs no entry among the deletions.
        fs::rename(from, to, error);
        if (error) {
            Log::Error("SavedFilesReplacement: cannot move " + from.string() + " to " + to.string() + ": " +
                       error.message());
            ok = false;
        }
    }
    // Both the journal and the staged files must stay after a failure, as the next attempt needs
    // them.
    if (!ok) return false;
    // The journal goes first: without it a later start only drops what is left of the staging.
    if (auto deleted = DataFolder::Delete(dataFolder / SavedFilesReplacement::JOURNAL_FILE); !deleted) {
        Log::Error("SavedFilesReplacement: " + deleted.errorText());
        return false;
    }
    DataFolder::RemoveAll(staging);
    return true;
}

}  // namespace

platform::Result<fs::path> SavedFilesReplacement::PrepareStaging(const fs::path& dataFolder) {
    const fs::path staging = dataFolder / STAGING_FOLDER;
    // A leftover file would be listed by Commit and moved into the data folder as if it belonged
    // to the new set.
    if (auto removed = DataFolder::RemoveAll(staging); !removed) return removed.error();
    if (auto created = DataFolder::CreateDirectories(staging); !created) return created.error();
    return staging;
}

void SavedFilesReplacement::DiscardStaging(const fs::path& dataFolder) {
    if (auto removed = DataFolder::RemoveAll(dataFolder / STAGING_FOLDER); !removed)
        Log::Error("SavedFilesReplacement: " + removed.errorText());
}

bool SavedFilesReplacement::Commit(const fs::path& dataFolder, const std::vector<fs::path>& deletions) {
    const fs::path staging = dataFolder / STAGING_FOLDER;
    auto listed = DataFolder::ListRecursive(staging);
    if (!listed) {
        Log::Error("SavedFilesReplacement: " + listed.errorText());
        return false;
    }
    // Each inner pair starts with a text, so the JSON library builds an object with two members,
    // not an array of arrays.
    nlohmann::json journal{{"delete", nlohmann::json::array()}, {"move", nlohmann::json::array()}};
    for (const fs::path& path : deletions) journal["delete"].push_back(path.generic_string());
    for (const platform::FolderEntry& entry : listed.value())
        if (!entry.isDirectory) journal["move"].push_back(entry.relativePath.generic_string());
    if (auto written = DataFolder::WriteAllText(dataFolder / JOURNAL_FILE, platform::Json::Dump(journal)); !written) {
        Log::Error("SavedFilesReplacement: " + written.errorText());
        DiscardStaging(dataFolder);
        return false;
    }
    return Apply(dataFolder, journal);
}

bool SavedFilesReplacement::FinishInterrupted(const fs::path& dataFolder) {
    const fs::path journalPath = dataFolder / JOURNAL_FILE;
    if (!DataFolder::FileExists(journalPath)) {
        // Without a journal the staged set was never committed, so it is dropped and the caller
        // has nothing to read again.
        if (DataFolder::DirectoryExists(dataFolder / STAGING_FOLDER)) DiscardStaging(dataFolder);
        return false;
    }
    auto journal = platform::Json::LoadFile(journalPath);
    if (!journal || !journal.value().is_object()) {
        // Written atomically, so a damaged one was damaged on disk: the old files stay.
        Log::Error("SavedFilesReplacement: unreadable journal " + journalPath.string() + "; the replacement is dropped");
        DataFolder::Delete(journalPath);
        DiscardStaging(dataFolder);
        return false;
    }
    Log::Info("SavedFilesReplacement: finishing the replacement of the saved files that was interrupted");
    // The result is not passed on: even when a step fails, others may have changed files, so the
    // caller must read them again.
    Apply(dataFolder, journal.value());
    return true;
}
