/*
 * Reads zip archives through libzip and packs a folder into a new one. Both ways of opening end in
 * Read, which takes over the libzip handle and fills the entry list once, so later calls find an
 * entry by its stored index alone. Extraction goes through a file descriptor in small chunks, and
 * a failed one removes what it wrote. Packing first lists the folder, then registers the files
 * with libzip, and the archive file appears only when libzip closes it. Failures come back as
 * Error values that name the archive, entry or path.
 */
#include "platform/codec/ZipArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/DataFolder.h"

namespace platform {
namespace fs = std::filesystem;

// Lives on the heap, so `bytes` keeps its address while ownership moves from the opening method to
// the ZipArchive.
struct ZipArchive::Handle {
    zip_t* archive = nullptr;
    /// The archive's bytes when it was opened from memory (libzip reads them in place).
    std::vector<std::uint8_t> bytes;
    // The body runs before the members are destroyed, so libzip lets go of the archive while
    // `bytes` still exists. Discarding closes without writing anything back.
    ~Handle() {
        if (archive) zip_discard(archive);
    }
};

namespace {

// Builds texts such as "Cannot read the entry 'a.txt': reason". The code is a general I/O error
// unless the caller knows better.
Error ZipError(std::string_view action, const std::string& subject, const std::string& reason,
               std::errc code = std::errc::io_error) {
    std::string message(action);
    message += " '" + subject + "': " + reason;
    return Error{std::make_error_code(code), std::move(message)};
}

std::string LibzipReason(zip_error_t* error) {
    const char* text = zip_error_strerror(error);
    return text ? text : "unknown zip error";
}

// The text may belong to the error object, so it is copied into a string before zip_error_fini
// releases it.
std::string LibzipReason(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string reason = LibzipReason(&error);
    zip_error_fini(&error);
    return reason;
}

// Takes errno by value, so the string building here cannot change the number being reported.
Error SystemError(int errorNumber, std::string_view action, const fs::path& path) {
    std::error_code code(errorNumber, std::generic_category());
    return Error{code, std::string(action) + " '" + path.string() + "': " + code.message()};
}

// Repeats because write may accept only part of the data: if 1000 of 4096 bytes are taken, the
// next round offers the remaining 3096. An interrupted call is retried, and on false errno still
// holds the cause. Size 0 succeeds without a write.
bool WriteFully(int fd, const std::uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

/// A descriptor closed when it goes out of scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The end-of-central-directory record of an archive without entries; libzip writes no file at all then.
constexpr std::array<std::uint8_t, 22> kEmptyArchive{0x50, 0x4b, 0x05, 0x06};

}  // namespace

ZipArchive::ZipArchive(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
// Defined here, where Handle is complete; the header only declares it, and unique_ptr needs the
// full type to delete it.
ZipArchive::~ZipArchive() = default;

Result<std::unique_ptr<ZipArchive>> ZipArchive::Open(const Path& archivePath) {
    auto handle = std::make_unique<Handle>();
    int code = 0;
    handle->archive = zip_open(archivePath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!handle->archive) {
        // Only a missing file gets its own code, so callers can tell it from a damaged or
        // unreadable archive.
        std::errc kind = code == ZIP_ER_NOENT ? std::errc::no_such_file_or_directory : std::errc::io_error;
        return ZipError("Cannot open the archive", archivePath.string(), LibzipReason(code), kind);
    }
    return Read(std::move(handle), archivePath.string());
}

Result<std::unique_ptr<ZipArchive>> ZipArchive::OpenBytes(std::span<const std::uint8_t> bytes) {
    auto handle = std::make_unique<Handle>();
    handle->bytes.assign(bytes.begin(), bytes.end());
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer: it stays owned by the handle, which must outlive
    // the archive.
    zip_source_t* source = zip_source_buffer_create(handle->bytes.data(), handle->bytes.size(), 0, &error);
    if (source) {
        handle->archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        // A successful open hands the source to the archive; after a failed one it is still ours
        // to free.
        if (!handle->archive) zip_source_free(source);
    }
    if (!handle->archive) {
        Error failure = ZipError("Cannot open the archive", "<stream>", LibzipReason(&error));
        zip_error_fini(&error);
        return failure;
    }
    zip_error_fini(&error);
    return Read(std::move(handle), "<stream>");
}

// Consumes the handle: on any failure it is destroyed on return, which closes the archive. One
// unreadable entry fails the whole open, so a returned archive has a complete list in which
// position and `index` agree.
Result<std::unique_ptr<ZipArchive>> ZipArchive::Read(std::unique_ptr<Handle> handle, const std::string& subject) {
    // Stays valid after the handle is moved, since the move changes the owner and not the archive.
    zip_t* archive = handle->archive;
    zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0) return ZipError("Cannot list the archive", subject, zip_strerror(archive));
    std::unique_ptr<ZipArchive> result(new ZipArchive(std::move(handle)));
    result->entries_.reserve(static_cast<size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            return ZipError("Cannot read an entry of the archive", subject, zip_strerror(archive));
        ZipEntry entry;
        entry.index = static_cast<std::uint64_t>(i);
        entry.name = stat.name;
        // libzip marks which fields it filled in; without a size the entry keeps 0, without a time
        // it keeps no value.
        if (stat.valid & ZIP_STAT_SIZE) entry.size = stat.size;
        if (stat.valid & ZIP_STAT_MTIME) entry.lastWriteTime = std::chrono::system_clock::from_time_t(stat.mtime);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // The upper 16 bits hold the Unix mode only when the entry was made on Unix. For example
        // 0xA1FF0000 shifts to 0xA1FF (octal 120777), whose type bits, octal 120000, mean a
        // symbolic link.
        if (zip_file_get_external_attributes(archive, entry.index, 0, &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX)
            entry.isSymlink = ((attributes >> 16) & S_IFMT) == S_IFLNK;
        result->entries_.push_back(std::move(entry));
    }
    return result;
}

// Leaves `fd` open for the caller, and uses `target` only in messages. A failure can come after
// some chunks are written, so the caller has to drop the partial file.
Status ZipArchive::CopyData(const ZipEntry& entry, int fd, const Path& target) {
    zip_file_t* file = zip_fopen_index(handle_->archive, entry.index, 0);
    if (!file) return ZipError("Cannot read the entry", entry.name, zip_strerror(handle_->archive));
    std::array<std::uint8_t, 4096> buffer;
    Status status;
    // Runs until the data ends or a step fails: 10000 bytes in full chunks arrive as 4096, 4096
    // and 1808, then 0 ends the loop.
    while (status) {
        zip_int64_t read = zip_fread(file, buffer.data(), buffer.size());
        if (read == 0) break;
        if (read < 0) {
            status = ZipError("Cannot read the entry", entry.name, zip_file_strerror(file));
        } else if (!WriteFully(fd, buffer.data(), static_cast<size_t>(read))) {
            // errno is read before zip_fclose, which could overwrite it.
            status = SystemError(errno, "Cannot write", target);
        }
    }
    zip_fclose(file);
    return status;
}

// Grows the string by what is actually read instead of reserving the size the archive claims. An
// entry without data gives an empty string, and a failed read discards the part already collected.
Result<std::string> ZipArchive::ReadEntry(const ZipEntry& entry) {
    zip_file_t* file = zip_fopen_index(handle_->archive, entry.index, 0);
    if (!file) return ZipError("Cannot read the entry", entry.name, zip_strerror(handle_->archive));
    std::string data;
    std::array<char, 4096> buffer;
    while (true) {
        zip_int64_t read = zip_fread(file, buffer.data(), buffer.size());
        if (read == 0) break;
        if (read < 0) {
            Error error = ZipError("Cannot read the entry", entry.name, zip_file_strerror(file));
            zip_fclose(file);
            return error;
        }
        data.append(buffer.data(), static_cast<size_t>(read));
    }
    zip_fclose(file);
    return data;
}

// Does not look at `isSymlink`: the data of a link entry ends up in a regular file.
Status ZipArchive::ExtractEntryToFile(const ZipEntry& entry, const Path& target, bool overwrite) {
    Path written = target;
    Descriptor out;
    if (overwrite) {
        // A temporary sibling renamed over the target: a failure never leaves the old file half replaced.
        std::string pattern = target.string() + ".zip-XXXXXX";
        // Replaces the X's in `pattern` with the name it chose, so `written` is set only
        // afterwards. The file shares the target's folder, which keeps the later rename within one
        // file system.
        out.fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        written = pattern;
    } else {
        // Exclusive creation also refuses a link left at the target.
        out.fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    }
    // Returns before the cleanup below, so a file that already stood at the target is not deleted.
    if (out.fd < 0) return SystemError(errno, "Cannot create", target);
    // mkostemp creates files readable by the owner only; this widens the mode before the file
    // takes the target's place.
    if (overwrite) ::fchmod(out.fd, 0644);
    Status status = CopyData(entry, out.fd, target);
    // Closed by hand because a delayed write error may surface only here, and before the rename.
    // Setting -1 then keeps the Descriptor from closing the same number twice.
    int closeResult = ::close(out.fd);
    out.fd = -1;
    if (status && closeResult != 0) status = SystemError(errno, "Cannot write", target);
    if (status && overwrite && ::rename(written.c_str(), target.c_str()) != 0)
        status = SystemError(errno, "Cannot replace", target);
    if (!status) {
        ::unlink(written.c_str());
        return status;
    }
    // Comes last, since writing would change the time again.
    if (entry.lastWriteTime) (void)DataFolder::SetLastWriteTime(target, *entry.lastWriteTime);
    return status;
}

Status ZipArchive::CreateFromDirectory(const Path& sourceFolder, const Path& archivePath, ZipCompressionLevel level,
                                       bool includeBaseDirectory) {
    auto listing = DataFolder::ListRecursive(sourceFolder);
    if (!listing) return listing.error();
    std::string prefix;
    if (includeBaseDirectory) {
        Path normal = sourceFolder.lexically_normal();
        // A trailing slash leaves an empty file name: "/data/pack/" becomes "/data/pack", which
        // gives the prefix "pack/".
        if (normal.filename().empty()) normal = normal.parent_path();
        prefix = normal.filename().string() + "/";
    }
    int code = 0;
    zip_t* archive = zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!archive) return ZipError("Cannot create the archive", archivePath.string(), LibzipReason(code));

    zip_int32_t method = level == ZipCompressionLevel::NoCompression ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    zip_uint32_t flags = level == ZipCompressionLevel::Fastest ? 1 : 0;
    // The reason is already a string of its own when this runs, so discarding the archive cannot
    // invalidate it.
    auto fail = [&](const std::string& reason) {
        Error error = ZipError("Cannot create the archive", archivePath.string(), reason);
        zip_discard(archive);
        return error;
    };
    int added = 0;
    if (includeBaseDirectory) {
        if (zip_dir_add(archive, prefix.c_str(), ZIP_FL_ENC_UTF_8) < 0) return fail(zip_strerror(archive));
        ++added;
    }
    for (const FolderEntry& item : listing.value()) {
        Path full = sourceFolder / item.relativePath;
        std::string name = prefix + item.relativePath.generic_string();
        std::error_code ignored;
        if (item.isDirectory) {
            if (zip_dir_add(archive, (name + "/").c_str(), ZIP_FL_ENC_UTF_8) < 0) return fail(zip_strerror(archive));
        } else if (fs::is_regular_file(fs::symlink_status(full, ignored))) {
            // Only registers the path: the contents are read during zip_close, so the files must
            // stay in place until then.
            zip_source_t* source = zip_source_file(archive, full.c_str(), 0, -1);
            if (!source) return fail(full.string() + ": " + zip_strerror(archive));
            zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
            // The archive owns the source only once the add succeeds.
            if (index < 0) {
                zip_source_free(source);
                return fail(zip_strerror(archive));
            }
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), method, flags);
        } else {
            continue;  // links and special files stay out: packing must not reach outside the folder
        }
        ++added;
    }
    // Frees the archive on success, so it must not be touched afterwards; on failure it stays open
    // and `fail` discards it.
    if (zip_close(archive) != 0) return fail(zip_strerror(archive));
    // Reached when the folder is empty or holds only skipped items, and no base folder entry was
    // added.
    if (added == 0) {
        Descriptor out;
        out.fd = ::open(archivePath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (out.fd < 0) return SystemError(errno, "Cannot create", archivePath);
        if (!WriteFully(out.fd, kEmptyArchive.data(), kEmptyArchive.size()))
            return SystemError(errno, "Cannot write", archivePath);
    }
    return {};
}

}  // namespace platform
