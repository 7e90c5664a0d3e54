/*
 * Checks a note file through a raw descriptor before and after an edit in place. Both checks
 * follow the same path: footerOffset finds the footer from the tail, then forEachNamedOffset reads
 * that footer and hands the block offsets to a callback, which is where the two differ. The header
 * bytes read before the edit travel in the EditBaseline and are compared again afterwards.
 */
#include "IwProcess/iwprocessglobal/edit_file_checks.h"

#include "IwProcess/IwFileProcess/IwFileData/footer_text_items.h"
#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "adapter/system_calls.h"
#include "adapter/wfile.h"
#include "log/note_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>

namespace notecore {
namespace {

using container::kLengthWordSize;
using container::kLengthWordSpan;
using container::kTailWord;
using log::ErrmsgLabel;

// A descriptor opened for reading, closed through the system call table.
class ReadOnlyFile {
public:
    // A null or empty path becomes -1 without an open call, so callers see it through isOpen()
    // like a file that would not open.
    explicit ReadOnlyFile(const char* path) : descriptor_(path && *path ? wfileOpenFd(path, O_RDONLY) : -1) {
        if (descriptor_ < 0) NOTE_LOG_SYSTEM_ERROR("open file failed-----errno:", ErrmsgLabel::Comma);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile() {
        if (descriptor_ >= 0) systemCalls().close(descriptor_);
    }

    bool isOpen() const { return descriptor_ >= 0; }

    std::optional<std::int64_t> size() const {
        struct stat status {};
        if (::fstat(descriptor_, &status) != 0) {
            NOTE_LOG_SYSTEM_ERROR("fstat failed-----errno:", ErrmsgLabel::Comma);
            return std::nullopt;
        }
        return static_cast<std::int64_t>(status.st_size);
    }

    bool readAt(std::int64_t offset, void* buffer, std::size_t count) const {
        // pread leaves the file position alone, so reads can come in any order. Fewer bytes than
        // asked for, as at the end of the file, count as a failure.
        if (::pread(descriptor_, buffer, count, static_cast<off_t>(offset)) == static_cast<ssize_t>(count)) return true;
        NOTE_LOG_SYSTEM_ERROR("read file failed-----errno:", ErrmsgLabel::Comma);
        return false;
    }

    std::optional<std::int32_t> int32At(std::int64_t offset) const {
        unsigned char bytes[kLengthWordSize];
        if (!readAt(offset, bytes, sizeof bytes)) return std::nullopt;
        return container::decodeInt32(bytes);
    }

    // Closes now; false (logged) when the close fails.
    bool close() {
        const int descriptor = descriptor_;
        // Cleared before the close, so the destructor does not close the same number again, which
        // by then could belong to another open file.
        descriptor_ = -1;
        if (systemCalls().close(descriptor) == 0) return true;
        NOTE_LOG(ERROR) << "close error";
        return false;
    }

private:
    int descriptor_;
};

// Length word and payload lie inside the file.
bool blockFits(std::int64_t offset, std::int32_t length, std::int64_t fileSize) {
    // The sum is done in 64 bits, so a length near 2147483647 does not wrap. A block may end
    // exactly at fileSize: offset 24 with length 10 needs at least 38 bytes.
    return length >= 0 && offset >= 0 && offset + kLengthWordSpan + length <= fileSize;
}

// The footer offset the tail names: "tail" at S - 8, then F with 0 <= F < S - 4.
std::optional<std::int64_t> footerOffset(const ReadOnlyFile& file, std::int64_t fileSize) {
    // The smallest size let through is 32, the 24 header bytes plus the 8 of the tail. This also
    // keeps the tail's read offset from going negative.
    if (fileSize < static_cast<std::int64_t>(container::kHeaderSize + container::kTailSize)) {
        NOTE_LOG(ERROR) << "file too short";
        return std::nullopt;
    }
    unsigned char tail[container::kTailSize];
    if (!file.readAt(fileSize - static_cast<std::int64_t>(container::kTailSize), tail, sizeof tail))
        return std::nullopt;
    if (std::string_view(reinterpret_cast<const char*>(tail), kTailWord.size()) != kTailWord) {
        NOTE_LOG(ERROR) << "file tail string error";
        return std::nullopt;
    }
    const std::int64_t offset = container::decodeInt32(tail + kTailWord.size());
    // In a file of 100 bytes 95 passes and 96 does not. Whether the footer block really fits is
    // left to forEachNamedOffset.
    if (offset >= 0 && offset < fileSize - kLengthWordSpan) return offset;
    NOTE_LOG(ERROR) << "file tail site data value error";
    return std::nullopt;
}

// Calls named(offset) for every block the footer at footerAt names (DIRTY and value 0 name
// none), after checking that each offset lies before the footer; false on a footer that cannot
// be read or an offset out of place.
template <typename Named>
bool forEachNamedOffset(const ReadOnlyFile& file, std::int64_t footerAt, std::int64_t fileSize, Named named) {
    const auto length = file.int32At(footerAt);
    if (!length) return false;
    // Checked before the length sizes the string below: a negative word would turn into a huge
    // size_t there.
    if (!blockFits(footerAt, *length, fileSize)) {
        NOTE_LOG(ERROR) << "footer size error:" << *length;
        return false;
    }
    std::string text(static_cast<std::size_t>(*length), '\0');
    if (!file.readAt(footerAt + kLengthWordSpan, text.data(), text.size())) return false;
    // The empty test has to come first, since front() and back() are undefined on an empty string.
    if (text.empty() || text.front() != container::kItemOpen || text.back() != container::kItemClose) {
        NOTE_LOG(ERROR) << "module format error";
        return false;
    }
    bool sound = true;
    // The callback returns nothing and so cannot end the walk. Once sound is false the remaining
    // items are skipped, which also keeps a later good offset from setting it back to true.
    forEachFooterItem(text, [&](std::string_view key, std::int32_t value) {
        if (!sound || key == container::kDirtyKey || value == 0) return;
        if (value < 0 || value > footerAt) {
            NOTE_LOG(ERROR) << "data offset error";
            sound = false;
            return;
        }
        sound = named(static_cast<std::int64_t>(value));
    });
    return sound;
}

// Does the work of checkBeforeEdit, which adds one closing log line for any failure here. Some
// failures, such as a file shorter than the header, log nothing of their own.
std::optional<EditBaseline> baselineOf(const char* path) {
    ReadOnlyFile file(path);
    if (!file.isOpen()) return std::nullopt;
    EditBaseline baseline;
    const auto size = file.size();
    if (!size || *size < static_cast<std::int64_t>(container::kHeaderSize) ||
        !file.readAt(0, baseline.header.data(), baseline.header.size()))
        return std::nullopt;
    const char* const header = baseline.header.data();
    // The version has no terminator when it fills its 20 bytes, so it is cut at the first zero or
    // at the field's end before the comparison.
    if (!isCurrentTypeWord(std::string_view(header, container::kTypeWordSize)) ||
        textUpToZero(header + container::kTypeWordSize, container::kVersionSize) != kCurrentFileVersion) {
        NOTE_LOG(ERROR) << "file type or version is not current";
        return std::nullopt;
    }
    const auto footerAt = footerOffset(file, *size);
    if (!footerAt) return std::nullopt;
    // The callback adds no test of its own: only the footer's form and the range of its offsets
    // count here, and no block is read.
    const bool sound = forEachNamedOffset(file, *footerAt, *size, [](std::int64_t) { return true; });
    if (!sound || !file.close()) return std::nullopt;
    return baseline;
}

}  // namespace

std::optional<EditBaseline> checkBeforeEdit(const char* path) {
    auto baseline = baselineOf(path);
    if (!baseline) NOTE_LOG(ERROR) << "file is not a sound current file";
    return baseline;
}

bool checkAfterEdit(const char* path, const EditBaseline& before, std::int64_t start) {
    ReadOnlyFile file(path);
    if (!file.isOpen()) return false;
    const auto size = file.size();
    // An edit appends at least a footer and a tail, so a size equal to start is refused as well.
    if (!size || *size <= start) return false;
    std::array<char, container::kHeaderSize> header{};
    if (!file.readAt(0, header.data(), header.size())) return false;
    if (header != before.header) {
        NOTE_LOG(ERROR) << "file header changed";
        return false;
    }
    const auto footerAt = footerOffset(file, *size);
    if (!footerAt) return false;
    // An older footer could still be well formed; its place before start shows that the tail does
    // not name one this edit wrote. With start 5000, a footer at 4200 fails and one at 5000
    // passes.
    if (*footerAt < start) {
        NOTE_LOG(ERROR) << "footer is not the edit's";
        return false;
    }
    const bool sound = forEachNamedOffset(file, *footerAt, *size, [&](std::int64_t offset) {
        // A block before the old end is one the edit did not write: it lies inside the file,
        // and its bytes are those the edit found.
        if (offset < start) return true;
        const auto length = file.int32At(offset);
        if (length && blockFits(offset, *length, *size)) return true;
        NOTE_LOG(ERROR) << "appended block does not fit, offset:" << offset;
        return false;
    });
    // The explicit close runs only for a sound file, and its failure fails the check; otherwise
    // the destructor closes.
    return sound && file.close();
}

}  // namespace notecore
