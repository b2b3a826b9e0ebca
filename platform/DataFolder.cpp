/*
 * Finds the folder that holds the program's data and wraps the POSIX file calls on it, turning
 * each failed call that matters into an Error made from errno, an action and a path. Most of the
 * writing goes through one atomic path: a uniquely named temporary file beside the target is
 * filled, flushed and closed, then renamed or linked into place, and the folder is flushed last.
 * In-place, append and exclusive writes go straight to the file instead. The state kept between
 * calls is a configured folder behind a mutex, the set of targets already swept of stale temporary
 * files, and a counter for temporary names.
 */
#include "platform/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>

namespace platform {
namespace fs = std::filesystem;

namespace {

// Guards configuredPath, which GetPath may read on one thread while SetPath changes it on another.
std::mutex pathMutex;
// Empty means that no folder was set, and GetPath then works out the default on each call.
std::optional<fs::path> configuredPath;

// Builds messages such as "Could not open '/a/b': No such file or directory". The number is taken
// by value, so callers can pass errno directly before later calls overwrite it.
Error SystemError(int errorNumber, std::string_view action, const fs::path& path) {
    std::error_code code(errorNumber, std::generic_category());
    std::string message(action);
    message += " '";
    message += path.string();
    message += "': ";
    message += code.message();
    return Error{code, std::move(message)};
}

// Keeps just the number of a std::filesystem error; on POSIX that number is an errno value, so the
// generic category reads it correctly.
Error SystemError(const std::error_code& code, std::string_view action, const fs::path& path) {
    return SystemError(code.value(), action, path);
}

/// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    /// Closes now; returns the errno of a failed close, or 0.
    int Close() {
        // A second call does nothing and reports success, which lets the destructor run after an
        // explicit Close.
        if (fd_ < 0) return 0;
        int result = ::close(fd_);
        // Forgotten even when close fails: Linux has released the number by then, and closing it
        // again could hit a file another thread has just opened.
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Retries an open that a signal interrupted, and adds O_CLOEXEC so that programs started by this
// process do not inherit the descriptor. On failure errno is still that of open, and callers read
// it at once.
int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

/// Writes everything; returns 0 or the errno of the failure.
int WriteFully(int fd, const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // write may accept less than it was given: if 4 of 10 bytes go out, the pointer moves on
        // by 4 and the loop continues with the remaining 6. An interrupted call repeats from the
        // same place.
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return 0;
}

// Reads until read returns 0 instead of asking for the size first, so a file that grows meanwhile,
// or one that reports no size, is still read to its end. An empty file gives an empty buffer, not
// an error. On Linux a folder opens here but fails at the first read.
template <class Buffer>
Result<Buffer> ReadWhole(const fs::path& path) {
    FileDescriptor fd(OpenRetrying(path.c_str(), O_RDONLY));
    if (!fd.valid()) return SystemError(errno, "Could not open", path);
    Buffer buffer;
    char chunk[65536];
    while (true) {
        ssize_t count = ::read(fd.get(), chunk, sizeof chunk);
        if (count < 0) {
            if (errno == EINTR) continue;
            return SystemError(errno, "Could not read", path);
        }
        if (count == 0) break;
        buffer.insert(buffer.end(), chunk, chunk + count);
    }
    return buffer;
}

/// Flushes a folder's entries (a rename inside it) to the device; best effort, some file
/// systems refuse it.
void SyncFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder but cannot be
    // opened as such, hence ".".
    FileDescriptor fd(OpenRetrying(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY));
    if (fd.valid()) ::fsync(fd.get());
}

/// Removes the temporary siblings of `target` that a process no longer running left behind (a
/// crash between creating one and renaming it). Once per target and run: a live writer's own
/// temporary files are never touched.
void RemoveStaleTempSiblings(const fs::path& target) {
    // Never destroyed: a background save may still run here while the program's statics go.
    struct Cleaned {
        std::mutex mutex;
        std::set<fs::path> targets;
    };
    static Cleaned& cleaned = *new Cleaned;
    {
        // The lock covers just the lookup, not the folder scan below. Another thread saving the
        // same target therefore returns at once instead of waiting for the scan.
        std::lock_guard lock(cleaned.mutex);
        if (!cleaned.targets.insert(target).second) return;
    }
    // For a target "save.json" the prefix is ".save.json.", so ".save.json.4321.7.tmp" leaves
    // "4321.7" as the rest and 4321 as the process id.
    const std::string prefix = "." + target.filename().string() + ".";
    std::error_code error;
    for (fs::directory_iterator it(target.parent_path().empty() ? "." : target.parent_path(), error), end;
         !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The length test comes first: it guarantees at least one character between prefix and
        // suffix, so the two cannot overlap and the subtraction for the rest cannot wrap.
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".tmp") != 0)
            continue;
        // ".<name>.<pid>.<n>.tmp"
        const std::string_view rest(name.data() + prefix.size(), name.size() - prefix.size() - 4);
        const std::size_t dot = rest.find('.');
        long long pid = 0;
        auto [end2, parseError] = std::from_chars(rest.data(), rest.data() + (dot == std::string_view::npos ? 0 : dot), pid);
        // Without a dot the parsed range is empty and from_chars reports an error, so the test
        // ends before dot is used as an offset. The second test rejects ids with trailing
        // characters, such as "12x.3".
        if (parseError != std::errc() || end2 != rest.data() + dot || pid <= 0) continue;
        // Signal 0 delivers nothing and just asks whether the process exists. A refusal for lack
        // of permission still means that it does, so ESRCH alone counts as gone. An id too large
        // for an int cannot be passed to kill and is taken as not running.
        const bool running = pid == ::getpid() || (pid <= INT_MAX && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH));
        if (!running) ::unlink(it->path().c_str());
    }
}

/// A new, uniquely named, empty file beside `target`; removed again unless Keep() is called.
class TempSibling {
public:
    explicit TempSibling(const fs::path& target) {
        RemoveStaleTempSiblings(target);
        // Shared by all targets and threads, so two saves of one file at the same time get
        // different names; the process id in the stem separates them from other programs' files.
        static std::atomic<unsigned> counter{0};
        std::string stem = "." + target.filename().string() + "." + std::to_string(::getpid()) + ".";
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = target.parent_path() / (stem + std::to_string(counter++) + ".tmp");
            // O_EXCL makes creation fail on an existing name instead of opening another writer's
            // file. A taken name moves on to the next number, while any other error ends the
            // attempts.
            fd_ = OpenRetrying(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            if (fd_ >= 0 || errno != EEXIST) break;
        }
        if (fd_ < 0) openError_ = errno;
    }
    TempSibling(const TempSibling&) = delete;
    TempSibling& operator=(const TempSibling&) = delete;
    ~TempSibling() {
        if (fd_ >= 0) ::close(fd_);
        // After a failed open the path may name a file that belongs to someone else, so it is
        // removed only if this object created it.
        if (!kept_ && openError_ == 0) ::unlink(path_.c_str());
    }

    int openError() const { return openError_; }
    const fs::path& path() const { return path_; }
    int fd() const { return fd_; }
    /// Flushes and closes; returns 0 or the errno of the failure.
    int SyncAndClose() {
        // When the flush fails the descriptor stays open, and the destructor closes it.
        if (::fsync(fd_) != 0) return errno;
        int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }
    void Keep() { kept_ = true; }

private:
    fs::path path_;
    int fd_ = -1;
    int openError_ = 0;
    bool kept_ = false;
};

/// Writes the bytes into a temporary sibling of `target` and moves it into place: renamed over
/// the target, or (without overwrite) linked so that an existing target is never replaced.
Status WriteAtomically(const fs::path& target, const void* data, size_t size, bool overwrite) {
    // The temporary file has to share the target's folder, because rename and link do not work
    // across file systems. Each early return below lets its destructor remove the unfinished file,
    // leaving the target as it was.
    TempSibling temp(target);
    if (temp.openError() != 0) return SystemError(temp.openError(), "Could not create a file beside", target);
    if (int error = WriteFully(temp.fd(), data, size)) return SystemError(error, "Could not write", target);
    // The bytes are flushed before the file gets its real name; otherwise a power cut could leave
    // the new name pointing at missing or partial data.
    if (int error = temp.SyncAndClose()) return SystemError(error, "Could not flush", target);
    if (overwrite) {
        if (::rename(temp.path().c_str(), target.c_str()) != 0)
            return SystemError(errno, "Could not replace", target);
        // After the rename the temporary name no longer exists, so there is nothing left to
        // remove.
        temp.Keep();
    } else if (::link(temp.path().c_str(), target.c_str()) != 0) {
        // link fails with EEXIST when the target exists, so the check and the creation are one
        // step. On success the temporary name is deliberately not kept: its removal leaves the
        // target as the remaining name of the same data.
        return SystemError(errno, "Could not create", target);
    }
    SyncFolder(target.parent_path());
    return {};
}

// Adds the two parts at nanosecond precision before converting, since the clock's own unit may be
// coarser.
DataFolder::Clock::time_point FromTimespec(std::int64_t seconds, std::uint32_t nanoseconds) {
    using namespace std::chrono;
    return DataFolder::Clock::time_point(
        duration_cast<DataFolder::Clock::duration>(std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanoseconds)));
}

}  // namespace

fs::path DataFolder::GetPath() {
    {
        std::lock_guard lock(pathMutex);
        // Returns a copy made under the lock, so a later SetPath cannot change what the caller
        // holds.
        if (configuredPath) return *configuredPath;
    }
    return DefaultPath();
}

// An empty path goes back to the default folder. Nothing is created or moved here; EnsureCreated
// makes whichever folder is current.
void DataFolder::SetPath(const fs::path& folder) {
    std::lock_guard lock(pathMutex);
    if (folder.empty())
        configuredPath.reset();
    else
        configuredPath = folder;
}

// Tries XDG_DATA_HOME, then HOME, then the user's entry in the password database, and finally the
// current folder. With XDG_DATA_HOME as "/data" the result is "/data/fluffins"; with just HOME as
// "/home/u" it is "/home/u/.local/share/fluffins".
fs::path DataFolder::DefaultPath() {
    // The XDG base-directory rules ignore relative values.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome == '/') return fs::path(dataHome) / "fluffins";
    const char* home = std::getenv("HOME");
    std::string homeText = home ? home : "";
    if (homeText.empty()) {
        passwd entry{};
        passwd* found = nullptr;
        // Holds the strings that entry points to, so pw_dir must be copied before this block ends.
        // A missing user returns 0 with found still null, which is why both are tested.
        char buffer[4096];
        if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
            homeText = found->pw_dir;
    }
    if (homeText.empty()) homeText = ".";
    return fs::path(homeText) / ".local" / "share" / "fluffins";
}

Status DataFolder::EnsureCreated() { return CreateDirectories(GetPath()); }

// stat follows symbolic links, so a link to a regular file counts. A failed stat, whatever its
// cause, gives false.
bool DataFolder::FileExists(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool DataFolder::DirectoryExists(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

Result<std::string> DataFolder::ReadAllText(const fs::path& path) { return ReadWhole<std::string>(path); }

Result<std::vector<std::uint8_t>> DataFolder::ReadAllBytes(const fs::path& path) {
    return ReadWhole<std::vector<std::uint8_t>>(path);
}

// Replaces the file as a whole, so a reader sees either the old text or the new. Readers that
// already have the old file open keep reading the old contents.
Status DataFolder::WriteAllText(const fs::path& path, std::string_view text) {
    return WriteAtomically(path, text.data(), text.size(), true);
}

Status DataFolder::WriteAllBytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
    return WriteAtomically(path, bytes.data(), bytes.size(), true);
}

// Writes into the existing file, so its permissions and hard links survive, unlike with
// WriteAllText. The old contents are gone as soon as the open succeeds, before the new text is
// written.
Status DataFolder::WriteAllTextInPlace(const fs::path& path, std::string_view text) {
    FileDescriptor fd(OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666));
    if (!fd.valid()) return SystemError(errno, "Could not open", path);
    if (int error = WriteFully(fd.get(), text.data(), text.size())) return SystemError(error, "Could not write", path);
    if (::fsync(fd.get()) != 0) return SystemError(errno, "Could not flush", path);
    if (int error = fd.Close()) return SystemError(error, "Could not write", path);
    return {};
}

// O_APPEND places each write at the current end of the file, even if another writer has extended
// it. The text is not forced to the device before this returns.
Status DataFolder::AppendAllText(const fs::path& path, std::string_view text) {
    FileDescriptor fd(OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666));
    if (!fd.valid()) return SystemError(errno, "Could not open", path);
    if (int error = WriteFully(fd.get(), text.data(), text.size())) return SystemError(error, "Could not append to", path);
    if (int error = fd.Close()) return SystemError(error, "Could not append to", path);
    return {};
}

Status DataFolder::CreateExclusive(const fs::path& path, std::span<const std::uint8_t> bytes) {
    // An existing file fails the open with EEXIST and returns before the cleanup below, so the
    // unlink there applies to a file made by this call.
    FileDescriptor fd(OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666));
    if (!fd.valid()) return SystemError(errno, "Could not create", path);
    int error = WriteFully(fd.get(), bytes.data(), bytes.size());
    if (error == 0) error = fd.Close();
    if (error != 0) {
        // A half-written new file would pass for a complete one later.
        fd.Close();
        ::unlink(path.c_str());
        return SystemError(error, "Could not write", path);
    }
    return {};
}

Status DataFolder::Copy(const fs::path& from, const fs::path& to, bool overwrite) {
    auto bytes = ReadAllBytes(from);
    if (!bytes) return bytes.error();
    // Gives an early answer before anything is written; the link in WriteAtomically is what still
    // refuses a target that appears after this check.
    if (!overwrite && ::access(to.c_str(), F_OK) == 0)
        return SystemError(EEXIST, "Could not copy onto", to);
    return WriteAtomically(to, bytes.value().data(), bytes.value().size(), overwrite);
}

// A file that is already absent counts as deleted, which ReplaceWithBackup relies on when there is
// no earlier backup.
Status DataFolder::Delete(const fs::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return SystemError(errno, "Could not delete", path);
    return {};
}

Status DataFolder::CreateDirectories(const fs::path& folder) {
    std::error_code code;
    fs::create_directories(folder, code);
    if (code) return SystemError(code, "Could not create the folder", folder);
    if (!DirectoryExists(folder)) return SystemError(ENOTDIR, "Could not create the folder", folder);
    return {};
}

Status DataFolder::RemoveAll(const fs::path& path) {
    std::error_code code;
    fs::remove_all(path, code);
    if (code && code != std::errc::no_such_file_or_directory) return SystemError(code, "Could not remove", path);
    return {};
}

namespace {

/// Names in a folder that pass `keep`, sorted by byte value.
template <class Keep>
Result<std::vector<std::string>> ListNames(const fs::path& folder, Keep keep) {
    std::error_code code;
    fs::directory_iterator it(folder, code);
    if (code) return SystemError(code, "Could not list", folder);
    std::vector<std::string> names;
    // A failed increment sets code and turns the iterator into the end, so the loop stops and the
    // check after it reports the failure instead of returning a partial list.
    for (; it != fs::directory_iterator(); it.increment(code)) {
        // Kept apart from code so that an entry whose type cannot be read, for instance one just
        // deleted, is judged by keep alone and does not fail the listing.
        std::error_code typeCode;
        if (keep(*it, typeCode)) names.push_back(it->path().filename().string());
    }
    if (code) return SystemError(code, "Could not list", folder);
    std::sort(names.begin(), names.end());
    return names;
}

// Adds each folder before its contents, with paths relative to root: "a", "a/x", "b". The first
// folder that cannot be listed ends the whole walk with its error.
Status ListInto(const fs::path& root, const fs::path& relative, std::vector<FolderEntry>& out) {
    auto names = ListNames(root / relative, [](const fs::directory_entry&, std::error_code&) { return true; });
    if (!names) return names.error();
    for (const std::string& name : names.value()) {
        fs::path child = relative / name;
        std::error_code code;
        // symlink_status looks at the link itself, so a link to a folder is listed as a non-folder
        // and not entered; following it could loop forever.
        bool isFolder = fs::symlink_status(root / child, code).type() == fs::file_type::directory;
        out.push_back({child, isFolder});
        if (isFolder)
            if (Status status = ListInto(root, child, out); !status) return status;
    }
    return {};
}

}  // namespace

Result<std::vector<std::string>> DataFolder::ListFiles(const fs::path& folder, std::string_view prefix) {
    return ListNames(folder, [prefix](const fs::directory_entry& entry, std::error_code& code) {
        return entry.is_regular_file(code) && entry.path().filename().string().starts_with(prefix);
    });
}

Result<std::vector<std::string>> DataFolder::ListSubfolders(const fs::path& folder) {
    return ListNames(folder, [](const fs::directory_entry& entry, std::error_code& code) {
        return entry.is_directory(code);
    });
}

Result<std::vector<FolderEntry>> DataFolder::ListRecursive(const fs::path& folder) {
    std::vector<FolderEntry> entries;
    if (Status status = ListInto(folder, {}, entries); !status) return status.error();
    return entries;
}

Result<DataFolder::Clock::time_point> DataFolder::LastWriteTime(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return SystemError(errno, "Could not read the time of", path);
    return FromTimespec(info.st_mtim.tv_sec, static_cast<std::uint32_t>(info.st_mtim.tv_nsec));
}

Status DataFolder::SetLastWriteTime(const fs::path& path, Clock::time_point time) {
    using namespace std::chrono;
    auto sinceEpoch = duration_cast<nanoseconds>(time.time_since_epoch());
    // floor keeps the remainder non-negative, as tv_nsec requires, for times before 1970 too:
    // -0.25 s becomes -1 s plus 750,000,000 ns, where truncation would give 0 s and a negative
    // remainder.
    auto wholeSeconds = floor<seconds>(sinceEpoch);
    timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time unchanged; tv_sec is ignored for this entry.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(wholeSeconds.count());
    times[1].tv_nsec = static_cast<long>((sinceEpoch - wholeSeconds).count());
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) return SystemError(errno, "Could not set the time of", path);
    return {};
}

Result<DataFolder::Clock::time_point> DataFolder::CreationTime(const fs::path& path) {
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT, STATX_BTIME | STATX_MTIME, &info) != 0)
        return SystemError(errno, "Could not read the time of", path);
    // Not every file system records a creation time. The mask tells whether one was returned, and
    // the modification time stands in when it was not.
    const statx_timestamp& stamp = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
    return FromTimespec(stamp.tv_sec, stamp.tv_nsec);
}

// Moves temp over main and keeps the previous main as backup. All three need to be on one file
// system for the renames and the link to work. The contents of temp are not flushed here, so they
// should already be on the device, as WriteAllText leaves them.
Status DataFolder::ReplaceWithBackup(const fs::path& temp, const fs::path& main, const fs::path& backup) {
    // Checked before anything changes, so a missing new file does not cost the existing backup.
    if (!FileExists(temp)) return SystemError(ENOENT, "Could not find the new file", temp);
    struct stat mainInfo {};
    // lstat sees a symbolic link even when its target is missing, so such a link does not count as
    // a first save.
    if (::lstat(main.c_str(), &mainInfo) != 0) {
        if (errno != ENOENT) return SystemError(errno, "Could not read", main);
        // The first file is renamed into place too: a copy would need the space twice, which a
        // nearly full disk has not got, and a fresh install would never get its file.
        if (::rename(temp.c_str(), main.c_str()) != 0) return SystemError(errno, "Could not create", main);
        SyncFolder(main.parent_path());
        return {};
    }
    // link refuses an existing name, so the old backup has to go first. Main is still in place
    // during this gap.
    if (Status dropped = Delete(backup); !dropped) return dropped;
    if (::link(main.c_str(), backup.c_str()) != 0) {
        // File systems without hard links still get a backup, by copy.
        if (Status copied = Copy(main, backup, true); !copied) return copied;
    }
    // The rename changes just what the name main refers to; the backup made by link still refers
    // to the old file. Main exists throughout, and if this step fails it still holds the old
    // contents.
    if (::rename(temp.c_str(), main.c_str()) != 0) return SystemError(errno, "Could not replace", main);
    SyncFolder(main.parent_path());
    return {};
}

}  // namespace platform
