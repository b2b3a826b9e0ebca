#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Result.h"

/// Replaces a set of files of the private data folder as a whole, so that a process killed at any
/// instant leaves either the old set or the new one, never a mix. The new files are first laid out
/// complete in a staging folder; then a journal naming what to delete and what to move is written
/// atomically; then the journal is carried out and removed. A start that finds a journal carries
/// it out again (every step can be repeated); one that finds a staging folder without a journal
/// drops it. Main thread; the caller waits for any pending saved-data write first.
class SavedFilesReplacement {
public:
    /// Staging folder, relative to the data folder (under "no_backup/", which no snapshot or wipe touches).
    static constexpr const char* STAGING_FOLDER = "no_backup/saved_files_replacement";
    /// The journal, relative to the data folder.
    static constexpr const char* JOURNAL_FILE = "no_backup/saved_files_replacement.json";

    /// An empty staging folder (whatever an earlier attempt left is removed first).
    static platform::Result<std::filesystem::path> PrepareStaging(const std::filesystem::path& dataFolder);
    /// Drops the staging folder without touching anything else (a replacement given up).
    static void DiscardStaging(const std::filesystem::path& dataFolder);

    /// Replaces: every relative path in `deletions` is deleted from the data folder and every
    /// file of the staging folder takes its place at the same relative path. `deletions` must not
    /// name a file the staging folder holds. False with the reason logged when the journal could
    /// not be written (nothing changed) or a step failed (the journal stays for the next start).
    static bool Commit(const std::filesystem::path& dataFolder, const std::vector<std::filesystem::path>& deletions);

    /// Finishes a replacement a killed run left behind, or drops its unfinished staging. True
    /// when files of the data folder were changed (the caller then reads them again).
    static bool FinishInterrupted(const std::filesystem::path& dataFolder);
};
