/*
 * Packs and unpacks zip archives for callers that want a plain true or false. Both Extract forms
 * run ExtractToDirectory inside Guarded: it walks the entries, ExtractRelativeToDirectory works
 * out and checks each target path, and ExtractToFile writes the file. These steps report failure
 * by throwing, which ends the walk at the first bad entry, and Guarded turns the exception into a
 * log line and false. Zip reads a Status instead.
 */
#include "kit/utils/ZipUtils.h"

#include <filesystem>
#include <iterator>
#include <vector>

#include "platform/Log.h"

namespace Plumora::Utils {
namespace fs = std::filesystem;
namespace {

constexpr const char* kExtractToDirectory = "ZipUtils::ExtractToDirectory";
constexpr const char* kExtractRelative = "ZipUtils::ExtractRelativeToDirectory";
constexpr const char* kExtractToFile = "ZipUtils::ExtractToFile";

[[noreturn]] void Fail(const std::string& message, const char* where) {
    throw ZipUtils::ZipUtilsError(message, where);
}

/// The folder's full path with a trailing separator.
std::string FolderWithSeparator(const fs::path& folder) {
    // This works on the text alone: with /app as the working directory, "out/../data" becomes
    // "/app/data/", and links stay unresolved. The trailing separator matters to StartsWith, since
    // without it "/app/data2/x" would pass as lying inside "/app/data".
    std::string text = fs::absolute(folder).lexically_normal().string();
    if (text.empty() || text.back() != '/') text += '/';
    return text;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

/// Where the folder really is, with every link on the way resolved.
std::string ResolvedFolder(const fs::path& folder) {
    std::error_code error;
    // weakly_canonical resolves the part of the path that exists and appends the rest, so a folder
    // that has not been made yet is accepted too.
    fs::path resolved = fs::weakly_canonical(fs::absolute(folder), error);
    if (error) Fail("Cannot resolve the folder '" + folder.string() + "': " + error.message(), kExtractRelative);
    return FolderWithSeparator(resolved);
}

void CreateFolder(const fs::path& folder, const char* where) {
    std::error_code error;
    // A folder that already exists is no error here, so this can run again for each entry.
    fs::create_directories(folder, error);
    if (error) Fail("Cannot create the folder '" + folder.string() + "': " + error.message(), where);
}

/// Runs one of the public steps and logs what stopped it; false when something did.
template <class Step>
bool Guarded(Step step, bool withStack) {
    // ZipUtilsError must be caught first: it is also a std::exception, and the general handler has
    // no stack to log. That second handler takes, among others, the std::invalid_argument of an
    // empty destination.
    try {
        step();
        return true;
    } catch (const ZipUtils::ZipUtilsError& error) {
        std::string message = std::string("ZipUtils::Extract, Failed unzipping archive with message: ") + error.what();
        platform::Log::Error(withStack ? message + ", Stack: " + error.stack() : message);
    } catch (const std::exception& error) {
        std::string message = std::string("ZipUtils::Extract, Failed unzipping archive with message: ") + error.what();
        platform::Log::Error(withStack ? message + ", Stack: ZipUtils::Extract" : message);
    }
    return false;
}

}  // namespace

bool ZipUtils::Zip(const std::string& _source_folder_path, const std::string& _destination_zip_path,
                   platform::ZipCompressionLevel _compression_level, bool _include_base_directory) {
    platform::Status status = platform::ZipArchive::CreateFromDirectory(_source_folder_path, _destination_zip_path,
                                                                        _compression_level, _include_base_directory);
    if (!status) platform::Log::Error("ZipUtils::Zip, Failed zipping folder with message: " + status.error().message);
    return status.ok();
}

bool ZipUtils::Extract(const std::string& _archive_path, const std::string& _destination_folder) {
    return Guarded([&] { ExtractToDirectory(_archive_path, _destination_folder); }, true);
}

bool ZipUtils::Extract(std::istream& _stream, const std::string& _destination_folder) {
    return Guarded(
        [&] {
            // Reads from the stream's current position to its end and holds the whole archive in
            // memory. The bytes are declared before the archive, so they outlive it.
            std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(_stream), std::istreambuf_iterator<char>()};
            auto archive = platform::ZipArchive::OpenBytes(bytes);
            if (!archive) Fail(archive.error().message, kExtractToDirectory);
            ExtractToDirectory(*archive.value(), _destination_folder);
        },
        false);
}

void ZipUtils::ExtractToDirectory(const std::string& _archive_path, const std::string& _destination_directory_name) {
    auto archive = platform::ZipArchive::Open(_archive_path);
    if (!archive) Fail(archive.error().message, kExtractToDirectory);
    ExtractToDirectory(*archive.value(), _destination_directory_name, false);
}

void ZipUtils::ExtractToDirectory(platform::ZipArchive& _source, const std::string& _destination_directory_name,
                                  bool _overwrite_files) {
    if (_destination_directory_name.empty()) throw std::invalid_argument("_destination_directory_name");
    for (const platform::ZipEntry& entry : _source.entries())
        ExtractRelativeToDirectory(_source, &entry, _destination_directory_name, _overwrite_files);
}

void ZipUtils::ExtractRelativeToDirectory(platform::ZipArchive& _archive, const platform::ZipEntry* _source,
                                          const std::string& _destination_directory_name, bool _overwrite) {
    if (!_source) throw std::invalid_argument("_source");
    if (_destination_directory_name.empty()) throw std::invalid_argument("_destination_directory_name");
    CreateFolder(_destination_directory_name, kExtractRelative);
    std::string destination = FolderWithSeparator(_destination_directory_name);
    // An absolute stored name replaces the destination when joined, and then lies outside it.
    fs::path target = (fs::path(destination) / _source->name).lexically_normal();
    // For the destination "/app/out/", the name "a/b.txt" gives "/app/out/a/b.txt" and passes,
    // while "../x" gives "/app/x" and is refused. The comparison needs the normalised path, as the
    // raw "/app/out/../x" would match the prefix.
    if (!StartsWith(target.string(), destination))
        Fail("Extracting Zip entry would have resulted in a file outside the specified destination directory.",
             kExtractRelative);
    if (_source->isSymlink)
        Fail("The entry '" + _source->name + "' is a link; links are not extracted.", kExtractRelative);
    // A stored name that ends in a slash leaves no file name: "a/b/" is itself the folder to make,
    // while "a/b.txt" needs its parent "/app/out/a".
    bool isFolder = !target.has_filename();
    fs::path folder = isFolder ? target : target.parent_path();
    // A link already inside the destination must not carry the entry, nor the folders made for
    // it, somewhere else: the path is checked with its links resolved before anything is made.
    const std::string inside = ResolvedFolder(destination);
    // If "/app/out/link" leads to "/srv", the folder "/app/out/link/sub" resolves to "/srv/sub/"
    // and is refused.
    auto checkInside = [&] {
        if (!StartsWith(ResolvedFolder(folder), inside))
            Fail("Extracting Zip entry would have resulted in a file outside the specified destination directory.",
                 kExtractRelative);
    };
    checkInside();
    CreateFolder(folder, kExtractRelative);
    // Checked again now that the folder exists, so the file is written only if the finished path
    // still resolves inside the destination.
    checkInside();
    if (!isFolder) ExtractToFile(_archive, _source, target.string(), _overwrite);
}

void ZipUtils::ExtractToFile(platform::ZipArchive& _archive, const platform::ZipEntry* _source,
                             const std::string& _destination_file_name, bool _overwrite) {
    if (!_source) throw std::invalid_argument("_source");
    if (_destination_file_name.empty()) throw std::invalid_argument("_destination_file_name");
    platform::Status status = _archive.ExtractEntryToFile(*_source, _destination_file_name, _overwrite);
    // The failed Status becomes an exception so that it stops the walk over the entries and
    // reaches Guarded.
    if (!status) Fail(status.error().message, kExtractToFile);
}

}  // namespace Plumora::Utils
