/*
 * Packs named entries into a zip through libzip, using a memory source in place of a file, and
 * writes finished bytes to disk. The archive is written to that source on close, and the source is
 * then reopened to copy the bytes out. Failures surface as exceptions.
 */
#include "zip_bytes.h"

#include <zip.h>

#include <fstream>
#include <stdexcept>

namespace iw::test {

// Adds the entries in order to a zip held in memory and returns its bytes.
std::string zipBytes(const std::vector<std::pair<std::string, std::string>>& entries, bool storeAll) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!memory) throw std::runtime_error("zip: no zip buffer");
    // Closing the archive gives up its reference to the source; this extra one keeps the written
    // bytes readable afterwards.
    zip_source_keep(memory);
    zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(memory);
        throw std::runtime_error("zip: cannot start the zip");
    }
    bool added = true;
    for (const auto& [name, data] : entries) {
        // The last argument 0 leaves the data with the caller: libzip reads it during zip_close,
        // so entries must live until then.
        zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
        const zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // A failed add leaves the source with the caller; a null source is accepted here.
            zip_source_free(source);
            added = false;
            break;
        }
        // The format asks for the media type uncompressed, so it can be read at a fixed offset.
        if (storeAll || name == "mimetype") zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    if (!added || zip_close(archive) != 0) {
        if (added) zip_discard(archive);
        zip_source_free(memory);
        throw std::runtime_error("zip: cannot write the zip");
    }
    std::string bytes;
    if (zip_source_open(memory) == 0) {
        zip_source_seek(memory, 0, SEEK_END);
        bytes.resize(static_cast<size_t>(zip_source_tell(memory)));
        zip_source_seek(memory, 0, SEEK_SET);
        zip_source_read(memory, bytes.data(), bytes.size());
        zip_source_close(memory);
    }
    zip_source_free(memory);
    if (bytes.empty()) throw std::runtime_error("zip: cannot read the zip back");
    return bytes;
}


void writeFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so this check catches that too.
    if (!out) throw std::runtime_error("fixture: cannot write " + path);
}

}  // namespace iw::test
