#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace platform {

/// One entry of a recursive folder listing.
struct FolderEntry {
    /// Path relative to the listed folder.
    std::filesystem::path relativePath;
    bool isDirectory = false;
};

/// The application's private data folder, and the file operations the game uses on it.
/// Every operation takes full paths, is safe to call from any thread, and reports failure as
/// an Error naming the path instead of throwing.
class DataFolder {
public:
    using Path = std::filesystem::path;
    using Clock = std::chrono::system_clock;

    /// The current private data folder (a setting; see SetPath).
    static Path GetPath();
    /// Sets the private data folder (the --data-dir option, a temporary folder in tests).
    static void SetPath(const Path& folder);
    /// $XDG_DATA_HOME/fluffins, else ~/.local/share/fluffins.
    static Path DefaultPath();
    /// GetPath() joined with a relative name.
    static Path File(const Path& relative) { return GetPath() / relative; }
    /// Creates the private data folder when missing.
    static Status EnsureCreated();

    /// True when a regular file (or a link to one) exists at the path.
    static bool FileExists(const Path& path);
    /// True when a folder exists at the path.
    static bool DirectoryExists(const Path& path);

    /// The whole file as text (bytes unchanged).
    static Result<std::string> ReadAllText(const Path& path);
    static Result<std::vector<std::uint8_t>> ReadAllBytes(const Path& path);

    /// Replaces the file's content: written to a temporary sibling, flushed, then renamed over
    /// the file, so the path always holds either the old or the new content. The folder must exist.
    static Status WriteAllText(const Path& path, std::string_view text);
    static Status WriteAllBytes(const Path& path, std::span<const std::uint8_t> bytes);
    /// Writes the file in place (created or truncated) and flushes it to the device. Not atomic:
    /// a crash midway leaves a partial file, so only for files that are validated before use
    /// (the saved-data temp file). The folder must exist.
    static Status WriteAllTextInPlace(const Path& path, std::string_view text);
    /// Adds to the end of the file, creating it when missing (not flushed to the device).
    static Status AppendAllText(const Path& path, std::string_view text);
    /// Writes a new file; fails with std::errc::file_exists when the path is taken.
    static Status CreateExclusive(const Path& path, std::span<const std::uint8_t> bytes);

    /// Copies a file; the target appears complete or not at all. Without `overwrite` an existing
    /// target is an error (std::errc::file_exists).
    static Status Copy(const Path& from, const Path& to, bool overwrite);
    /// Deletes a file; a missing file is not an error.
    static Status Delete(const Path& path);
    /// Creates the folder and any missing parents.
    static Status CreateDirectories(const Path& folder);
    /// Deletes a file or a folder with everything inside; a missing path is not an error.
    static Status RemoveAll(const Path& path);

    /// Names of the regular files directly in the folder whose names start with `prefix`, sorted
    /// by byte value.
    static Result<std::vector<std::string>> ListFiles(const Path& folder, std::string_view prefix = {});
    /// Names of the folders directly in the folder, sorted by byte value.
    static Result<std::vector<std::string>> ListSubfolders(const Path& folder);
    /// Everything below the folder, depth first: each folder comes right before its contents,
    /// names within a folder sorted by byte value. Links are listed, not followed.
    static Result<std::vector<FolderEntry>> ListRecursive(const Path& folder);

    /// Last modification time of a file or folder.
    static Result<Clock::time_point> LastWriteTime(const Path& path);
    static Status SetLastWriteTime(const Path& path, Clock::time_point time);
    /// When the folder was created: the file system's birth time, else its modification time.
    static Result<Clock::time_point> CreationTime(const Path& path);

    /// Replaces `main` by `temp` keeping the old main as `backup`: the old backup is dropped, main
    /// is hard-linked as the backup, then temp is renamed over main. Without a main file, temp is
    /// copied to main and kept. A complete main file exists at every instant.
    static Status ReplaceWithBackup(const Path& temp, const Path& main, const Path& backup);
};

}  // namespace platform
