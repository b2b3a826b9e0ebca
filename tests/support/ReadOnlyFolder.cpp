/*
 * Makes a folder refuse new files for the object's lifetime, then restores its former permissions.
 * Whether that worked is judged by trying to create a file, not by the results of the calls.
 */
#include "tests/support/ReadOnlyFolder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fstream>
#include <system_error>

namespace testsupport {

ReadOnlyFolder::ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::error_code error;
    mode_ = std::filesystem::status(folder_, error).permissions();
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                              std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove, error);
    // Root may write whatever the permission bits say, so it needs the immutable flag as well.
    if (geteuid() == 0) immutable_ = SetImmutable(true);
    // Proven by trying: a probe file must not appear.
    const std::filesystem::path probe = folder_ / ".read-only-probe";
    { std::ofstream out(probe); readOnly_ = !out; }
    if (!readOnly_) std::filesystem::remove(probe, error);
}

ReadOnlyFolder::~ReadOnlyFolder() {
    // The flag must go first, since an immutable folder refuses a change of permissions.
    if (immutable_) SetImmutable(false);
    std::error_code error;
    std::filesystem::permissions(folder_, mode_, std::filesystem::perm_options::replace, error);
}

bool ReadOnlyFolder::SetImmutable(bool on) const {
    int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        // Only this one bit changes; the folder's other flags are written back as read.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return ok;
}

}  // namespace testsupport
