#pragma once
#include <filesystem>

namespace testsupport {

/// Makes a folder refuse new files and renames for the fixture's lifetime: its mode loses the
/// write bits and, for root (whom modes do not stop), it is marked immutable. False when the
/// file system allows neither; the test should then be skipped.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    explicit operator bool() const { return readOnly_; }

private:
    bool SetImmutable(bool on) const;

    std::filesystem::path folder_;
    std::filesystem::perms mode_{};
    bool immutable_ = false;
    bool readOnly_ = false;
};

}  // namespace testsupport
