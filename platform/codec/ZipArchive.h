#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Result.h"

namespace platform {

/// How hard a new archive compresses its files.
enum class ZipCompressionLevel {
    /// Deflate at its default level.
    Optimal,
    /// Deflate at level 1.
    Fastest,
    /// Stored as they are.
    NoCompression,
};

/// One entry of an open archive, as the archive stores it.
struct ZipEntry {
    /// Position in the archive (the order entries are extracted in).
    std::uint64_t index = 0;
    /// The stored name, "/" separated; a folder entry ends in "/".
    std::string name;
    /// Uncompressed size in bytes, as the archive claims it.
    std::uint64_t size = 0;
    /// The entry's modification time, when the archive has one.
    std::optional<std::chrono::system_clock::time_point> lastWriteTime;
    /// The entry stores a symbolic link (Unix attributes), never extracted as a link.
    bool isSymlink = false;

    /// A folder entry: nothing after the last "/".
    bool IsFolder() const { return !name.empty() && name.back() == '/'; }
};

/// A zip archive opened for reading (libzip), from a file or from bytes in memory; closed when
/// destroyed. Not shared between threads.
class ZipArchive {
public:
    using Path = std::filesystem::path;

    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    /// Opens the archive file; a missing file or one that is not a consistent archive is an Error.
    static Result<std::unique_ptr<ZipArchive>> Open(const Path& archivePath);
    /// Opens an archive held in memory; the bytes are copied, so the caller's buffer may go.
    static Result<std::unique_ptr<ZipArchive>> OpenBytes(std::span<const std::uint8_t> bytes);

    /// Every entry in archive order.
    const std::vector<ZipEntry>& entries() const { return entries_; }

    /// Writes the entry's data to a new file at `target` (never following a link there): created
    /// exclusively unless `overwrite` (then written to a temporary sibling and renamed over the
    /// target). Then sets the file time to the entry's, ignoring a failure of that step. A file
    /// left half-written by a failure is removed.
    Status ExtractEntryToFile(const ZipEntry& entry, const Path& target, bool overwrite);

    /// The entry's data in memory.
    Result<std::string> ReadEntry(const ZipEntry& entry);

    /// Packs everything under `sourceFolder` (folders as folder entries, links skipped) into a new
    /// archive at `archivePath`, which must not exist yet; with `includeBaseDirectory` every entry
    /// name starts with the folder's own name.
    static Status CreateFromDirectory(const Path& sourceFolder, const Path& archivePath, ZipCompressionLevel level,
                                      bool includeBaseDirectory);

private:
    struct Handle;
    explicit ZipArchive(std::unique_ptr<Handle> handle);
    static Result<std::unique_ptr<ZipArchive>> Read(std::unique_ptr<Handle> handle, const std::string& subject);
    Status CopyData(const ZipEntry& entry, int fd, const Path& target);

    std::unique_ptr<Handle> handle_;
    std::vector<ZipEntry> entries_;
};

}  // namespace platform
