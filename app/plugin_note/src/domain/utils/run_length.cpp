#include <plugin_note/domain/utils/run_length.h>

#include <algorithm>

namespace iw::note {
namespace {

constexpr qsizetype longest = 128;

qsizetype repeatAt(const unsigned char* bytes, qsizetype at, qsizetype size) {
    const qsizetype limit = std::min(size, at + longest);
    const unsigned char value = bytes[at];
    qsizetype end = at + 1;
    while (end < limit && bytes[end] == value) ++end;
    return end - at;
}

// Three equal bytes start here: worth ending a copied stretch for (shorter repeats cost as
// much inside one).
bool repeatStarts(const unsigned char* bytes, qsizetype at, qsizetype size) {
    return at + 2 < size && bytes[at] == bytes[at + 1] && bytes[at] == bytes[at + 2];
}

}  // namespace

void appendRunLength(QByteArray& out, const unsigned char* bytes, qsizetype size) {
    // Written through a pointer into room for the longest coding (a length byte per 128 copied).
    const qsizetype before = out.size();
    const qsizetype room = before + size + (size + longest - 1) / longest;
    if (out.capacity() < room) out.reserve(std::max(room, 2 * out.capacity()));  // grows by doubling
    out.resize(room);
    char* written = out.data() + before;
    qsizetype at = 0;
    while (at < size) {
        const qsizetype repeat = repeatAt(bytes, at, size);
        if (repeat >= 2) {
            *written++ = static_cast<char>(257 - repeat);
            *written++ = static_cast<char>(bytes[at]);
            at += repeat;
            continue;
        }
        const qsizetype start = at++;
        const qsizetype limit = std::min(size, start + longest);
        while (at < limit && !repeatStarts(bytes, at, size)) ++at;
        *written++ = static_cast<char>(at - start - 1);
        written = std::copy(bytes + start, bytes + at, written);
    }
    out.resize(written - out.constData());
}

}  // namespace iw::note
