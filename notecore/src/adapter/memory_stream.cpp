#include "adapter/memory_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace notecore {
namespace {

struct Cursor {
    std::shared_ptr<const std::string> bytes;
    off64_t at = 0;
};

ssize_t readCursor(void* cookie, char* into, std::size_t length) {
    auto& cursor = *static_cast<Cursor*>(cookie);
    const auto size = static_cast<off64_t>(cursor.bytes->size());
    if (cursor.at >= size) return 0;
    const auto count = static_cast<std::size_t>(std::min<off64_t>(size - cursor.at, static_cast<off64_t>(length)));
    std::memcpy(into, cursor.bytes->data() + cursor.at, count);
    cursor.at += static_cast<off64_t>(count);
    return static_cast<ssize_t>(count);
}

int seekCursor(void* cookie, off64_t* offset, int whence) {
    auto& cursor = *static_cast<Cursor*>(cookie);
    const off64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? cursor.at : static_cast<off64_t>(cursor.bytes->size());
    if ((whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) || base + *offset < 0) {
        errno = EINVAL;
        return -1;
    }
    cursor.at = base + *offset;
    *offset = cursor.at;
    return 0;
}

int closeCursor(void* cookie) {
    delete static_cast<Cursor*>(cookie);
    return 0;
}

}  // namespace

std::FILE* openMemoryStream(std::shared_ptr<const std::string> bytes) {
    auto* cursor = new Cursor{std::move(bytes)};
    std::FILE* stream = ::fopencookie(cursor, "rb", {readCursor, nullptr, seekCursor, closeCursor});
    if (!stream) delete cursor;
    return stream;
}

}  // namespace notecore
