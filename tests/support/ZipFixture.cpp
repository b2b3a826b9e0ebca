/*
 * Builds zip archives in memory with libzip and hands back their bytes, or writes them to a file.
 * Failing to create, fill or close the archive throws std::runtime_error.
 */
#include "tests/support/ZipFixture.h"

#include <sys/stat.h>
#include <zip.h>

#include <fstream>
#include <stdexcept>

namespace testsupport {

std::vector<std::uint8_t> MakeZipBytes(const std::vector<ZipFixtureEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("cannot make a zip fixture");
    // Closing the archive gives up its reference to the buffer; this extra one keeps the finished
    // bytes readable until zip_source_free below.
    zip_source_keep(buffer);
    for (const ZipFixtureEntry& entry : entries) {
        zip_int64_t index;
        // A name ending in "/" becomes a directory and its data is ignored, unless the entry is a
        // link.
        if (!entry.name.empty() && entry.name.back() == '/' && !entry.symlink) {
            index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
        } else {
            // The final 0 leaves ownership with the caller. libzip reads the data only in
            // zip_close, so the entries must live until then.
            zip_source_t* data = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
            index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        }
        if (index < 0) throw std::runtime_error("cannot add a zip fixture entry: " + std::string(zip_strerror(archive)));
        // Unix keeps the file mode in the upper 16 bits: S_IFLNK | 0777 is 0xA1FF, stored as
        // 0xA1FF0000.
        if (entry.symlink)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    if (zip_close(archive) != 0) throw std::runtime_error("cannot close a zip fixture");
    std::vector<std::uint8_t> bytes;
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    // The position at the end is the archive's size; the next seek rewinds for reading.
    zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    bytes.resize(static_cast<size_t>(size));
    zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    return bytes;
}

void WriteZipFile(const std::filesystem::path& path, const std::vector<ZipFixtureEntry>& entries) {
    std::vector<std::uint8_t> bytes = MakeZipBytes(entries);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testsupport
