#pragma once
#include <istream>
#include <stdexcept>
#include <string>

#include "platform/codec/ZipArchive.h"

namespace Plumora::Utils {

/// Packs a folder into a zip archive and unpacks archives (from a file or a stream) into a folder,
/// for the debug console's game snapshots. Every entry must land inside the destination folder:
/// a name that climbs out ("../x"), an absolute name, a link entry, or a path through a link that
/// leads elsewhere stops the extraction at that entry; entries written before it stay on disk.
class ZipUtils {
public:
    /// Why an extraction step failed, with the chain of steps that led to it.
    class ZipUtilsError : public std::runtime_error {
    public:
        ZipUtilsError(const std::string& message, std::string stack)
            : std::runtime_error(message), stack_(std::move(stack)) {}
        const std::string& stack() const { return stack_; }

    private:
        std::string stack_;
    };

    /// Packs every file and folder under the source into a new archive; true on success.
    static bool Zip(const std::string& _source_folder_path, const std::string& _destination_zip_path,
                    platform::ZipCompressionLevel _compression_level, bool _include_base_directory);
    /// Unpacks the archive file into the folder (never over an existing file); false on any failure.
    static bool Extract(const std::string& _archive_path, const std::string& _destination_folder);
    /// Unpacks an archive read from the stream, which stays open for the caller.
    static bool Extract(std::istream& _stream, const std::string& _destination_folder);

    /// The steps of an extraction; they throw ZipUtilsError (std::invalid_argument naming the
    /// parameter for a missing entry or destination). The short forms do not overwrite.
    static void ExtractToDirectory(const std::string& _archive_path, const std::string& _destination_directory_name);
    static void ExtractToDirectory(platform::ZipArchive& _source, const std::string& _destination_directory_name,
                                   bool _overwrite_files = false);
    static void ExtractRelativeToDirectory(platform::ZipArchive& _archive, const platform::ZipEntry* _source,
                                           const std::string& _destination_directory_name, bool _overwrite = false);
    static void ExtractToFile(platform::ZipArchive& _archive, const platform::ZipEntry* _source,
                              const std::string& _destination_file_name, bool _overwrite);
};

}  // namespace Plumora::Utils
