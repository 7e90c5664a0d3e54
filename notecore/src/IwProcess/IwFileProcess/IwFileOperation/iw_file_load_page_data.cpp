// The page data block readers of IwFileLoad: the length and data readers through which the
// upgrade steps copy RECOGNTEXT, RECOGNFILE, IDTABLE and EXTERNALLINKINFO, and the single-value
// readers of a page (its EXTERNALLINKINFO and RECOGNTEXT texts, RECOGNLANGUAGE, ORIENTATION).

#include "IwProcess/IwFileProcess/IwFileOperation/footer_through_tail.h"
#include "IwProcess/IwFileProcess/IwFileOperation/iw_file_load.h"
#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "adapter/wfile.h"
#include "log/note_log.h"

#include <new>

namespace notecore {

using log::ErrmsgLabel;

namespace {

// Reads the length-prefixed blocks that a page feature points to by file offset: a length word of
// four bytes, then the bytes themselves. Upgrade steps make two calls, one for the length and one
// for the bytes, and each call opens and closes the file by path, so no stream survives between
// them. The text readers need one call: they bind the handle, fetch the page, follow its offset
// and cut the bytes at the first zero. Length readers answer 0 for each failure, data readers a
// non-zero code, and text readers an empty string or "none".
constexpr std::string_view kSeekFailed = "fseek failed-----errno:";

// The file's size; none after a logged failure.
std::optional<std::int64_t> sizeOfOpenFile(std::FILE* file) { return fileSizeOrLog(file, kSeekFailed, ErrmsgLabel::Plain); }

// The last close of a page data reader: result, or 25 after "fp close error".
std::int32_t lastClose(IwStream& stream, std::int32_t result) {
    // An empty stream passes the caller's code through, which matters after readLengthWord, since
    // that closes the stream itself once it has the word.
    if (!stream) return result;
    // A failed close replaces whatever code was passed in: the 5 of an offset beyond the end comes
    // back as 25.
    if (!iwfclose(stream, kCloseOnly)) {
        NOTE_LOG(ERROR) << "fp close error";
        return 25;
    }
    return result;
}

// The log texts of one kind of page data block.
struct PageDataBlock {
    std::string_view lengthNoBlock;    // length reader, offset 0
    std::string_view lengthOutside;    // length reader, offset + 4 beyond the end
    std::string_view lengthReadError;  // length reader, the word cannot be read
    std::string_view lengthBadWord;    // length reader, a negative word or one past the end
    std::string_view dataNoBlock;      // data reader, offset 0 or negative
    std::string_view dataOutside;      // data reader, offset + 4 beyond the end
    std::string_view dataReadError;    // data reader, the bytes cannot be read
};

// Runs on a stream the caller has opened. The early exits leave it open, so the caller must still
// finish with lastClose whatever comes back.
std::optional<std::int32_t> readLengthWord(IwStream& stream, const PageDataBlock& block, std::int32_t offset) {
    const std::optional<std::int64_t> fileSize = sizeOfOpenFile(stream.get());
    if (!fileSize) return std::nullopt;
    // The sum is made in 64 bits because an offset near the 32-bit maximum would overflow when 4
    // is added. In a file of 100 bytes, offset 96 passes, its word filling bytes 96 to 99, and 97
    // is refused.
    if (std::int64_t{offset} + 4 > *fileSize) {
        NOTE_LOG(ERROR) << block.lengthOutside;
        return std::nullopt;
    }
    unsigned char word[container::kLengthWordSize];
    if (!seekOrLog(stream.get(), offset, SEEK_SET, kSeekFailed, ErrmsgLabel::Plain) ||
        !readOrLog(stream.get(), word, sizeof word, block.lengthReadError, ErrmsgLabel::Comma))
        return std::nullopt;
    closeOrLog(stream);  // a failing close is logged and keeps the word
    // No writer may size a buffer from a word the file cannot back.
    const std::int32_t stored = container::decodeInt32(word);
    // With 100 bytes in the file and the word at offset 40, the data starts at 44, so 56 is the
    // largest length accepted; 57 would end at 101 and is refused. The stream is already closed
    // here, but the size taken at the start still serves.
    if (stored < 0 || std::int64_t{offset} + 4 + stored > *fileSize) {
        NOTE_LOG(ERROR) << block.lengthBadWord << stored;
        return std::nullopt;
    }
    return stored;
}

// A result of 0 stands for an empty block, a missing block and each failure alike; only the log
// tells them apart. A caller that must treat a failure differently from an empty block cannot do
// so from the number.
std::int32_t readPageDataLength(IwFileLoad& load, const PageDataBlock& block, std::int32_t offset) {
    if (!load.isReady()) {
        NOTE_LOG(ERROR) << "module not init";
        return 0;
    }
    if (wfileAccess(load.path().c_str(), 0) != 0) {
        NOTE_LOG(ERROR) << "file not exist";
        return 0;
    }
    // An offset of 0 or less counts as no block, so readLengthWord only gets positive offsets and
    // its seek from the start of the file never receives a negative one.
    if (offset <= 0) {
        NOTE_LOG(ERROR) << block.lengthNoBlock;
        return 0;
    }
    IwStream stream = iwfopen(load.path().c_str(), "rb");
    if (!stream) return 0;
    const std::optional<std::int32_t> stored = readLengthWord(stream, block, offset);
    // The code from the close is dropped on purpose of the return type: a length is reported here,
    // and a word that was read stays valid even when the close fails.
    lastClose(stream, 0);
    return stored.value_or(0);
}

// Copies exactly length bytes from behind the length word into buffer, which the caller owns and
// must have sized for them. The stored word is skipped and not compared, so length has to be the
// value the matching length reader gave for the same page and file.
std::int32_t readPageData(IwFileLoad& load, const PageDataBlock& block, std::int32_t offset, unsigned char* buffer,
                          std::int32_t length) {
    if (!load.isReady()) {
        NOTE_LOG(ERROR) << "module not init";
        return 12;
    }
    if (wfileAccess(load.path().c_str(), 0) != 0) {
        NOTE_LOG(ERROR) << "file not exist";
        return 21;
    }
    if (offset <= 0) {
        NOTE_LOG(ERROR) << block.dataNoBlock;
        return 6;
    }
    // Writers store the buffer whenever the result is 0, so a file that cannot be opened is 1.
    IwStream stream = openForReading(load.path(), ErrmsgLabel::Comma);
    if (!stream) return 1;
    const std::optional<std::int64_t> fileSize = sizeOfOpenFile(stream.get());
    // Code 38 covers both a size that cannot be found and a failed seek. Going through lastClose
    // keeps each exit after the open from leaking the stream.
    if (!fileSize) return lastClose(stream, 38);
    if (std::int64_t{offset} + 4 > *fileSize) {
        NOTE_LOG(ERROR) << block.dataOutside;
        return lastClose(stream, 5);
    }
    // Steps over the length word: a block at offset 40 has its first data byte at 44.
    if (!seekOrLog(stream.get(), long{offset} + 4, SEEK_SET, kSeekFailed, ErrmsgLabel::Plain)) return lastClose(stream, 38);
    // The sign is tested before the cast, since a length of -1 turned into size_t would become the
    // largest possible count. A negative length shares code 17 with a failed read, but logs
    // nothing here.
    if (length < 0 || !readOrLog(stream.get(), buffer, static_cast<std::size_t>(length), block.dataReadError,
                                 ErrmsgLabel::Comma))
        return lastClose(stream, 17);
    // The success path closes by itself and not through lastClose, so a close that fails after a
    // complete read gives 33, while one that fails after an earlier error gives 25. With 33 the
    // buffer has already been filled.
    if (!iwfclose(stream, kCloseOnly)) {
        NOTE_LOG(ERROR) << "fclose error";
        return 33;
    }
    return 0;
}

// The texts are matched to the fields by position, four for the length reader and then three for
// the data reader. All have the same type, so a swapped pair would still compile and only show up
// as a misleading log line.
const PageDataBlock kRecognText{
    "m_recogntext is 0",       "RecognTextSite site error",  "read RecognText length error-----errno:",
    "RecognText length error:", "iRecognTextSite error",     "RecognText site error",
    "read RecognText error-----errno:",
};
const PageDataBlock kRecognFile{
    "m_recognfile is 0",        "RecognFile site error",  "read RecognFile length error-----errno:",
    "RecognFile length error:", "iRecognFileSite error",  "RecognFile site error",
    "read RecognFile error-----errno:",
};
const PageDataBlock kIdTable{
    "IdTable is 0",          "IdTable site error", "read IdTable length error-----errno:",
    "IdTable length error:", "IdTable error",      "IdTable site error",
    "read IdTable error-----errno:",
};
const PageDataBlock kExternalLinkInfo{
    "m_externallinkinfo is 0",        "ExternalLinkInfo site error",  "read ExternalLinkInfo length error-----errno:",
    "ExternalLinkInfo length error:", "iExternalLinkInfoSite error", "ExternalLinkInfo site error",
    "read ExternalLinkInfo error-----errno:",
};

}  // namespace

// The page supplies nothing but the offset, while the file is the one this handle is bound to.
// Both must belong together, and the page must have been read with a mask that includes this
// block's entry.
std::int32_t IwFileLoad::fetchPageRecognTextLen(const IwPageFeature& page) {
    return readPageDataLength(*this, kRecognText, page.m_recogntext);
}
std::int32_t IwFileLoad::fetchPageRecognText(const IwPageFeature& page, unsigned char* buffer, std::int32_t length) {
    return readPageData(*this, kRecognText, page.m_recogntext, buffer, length);
}
std::int32_t IwFileLoad::fetchPageRecognFileLen(const IwPageFeature& page) {
    return readPageDataLength(*this, kRecognFile, page.m_recognfile);
}
std::int32_t IwFileLoad::fetchPageRecognFile(const IwPageFeature& page, unsigned char* buffer, std::int32_t length) {
    return readPageData(*this, kRecognFile, page.m_recognfile, buffer, length);
}
std::int32_t IwFileLoad::fetchPageIdTableLen(const IwPageFeature& page) {
    return readPageDataLength(*this, kIdTable, page.m_idtable);
}
std::int32_t IwFileLoad::fetchPageIdTable(const IwPageFeature& page, unsigned char* buffer, std::int32_t length) {
    return readPageData(*this, kIdTable, page.m_idtable, buffer, length);
}
std::int32_t IwFileLoad::fetchExternalLinkInfoLen(const IwPageFeature& page) {
    return readPageDataLength(*this, kExternalLinkInfo, page.m_externallinkinfo);
}
std::int32_t IwFileLoad::fetchExternalLinkInfoData(const IwPageFeature& page, unsigned char* buffer,
                                                   std::int32_t length) {
    return readPageData(*this, kExternalLinkInfo, page.m_externallinkinfo, buffer, length);
}

namespace {

// What a text reader of one page block takes from the page and logs.
struct PageTextBlock {
    // Has to be the mask entry that fills the member named by offset, because readPageTextBlock
    // fetches the page with this entry alone.
    PageMaskEntry entry;
    // A pointer to member lets one routine serve several blocks: page.*block.offset picks
    // m_externallinkinfo or m_recogntext from the same page object.
    std::int32_t IwPageFeature::*offset;
    // Chooses only the log level for an offset of 0, ERROR or INFO; the text returned is empty in
    // both cases.
    bool noBlockIsError;
    std::string_view noBlock;
    std::string_view outside;
    std::string_view lengthReadError;
    std::string_view dataReadError;
    bool logResult;  // "sExternalLinkInfo:" and the text at the end
};

// The text block at offset of the open file, up to its first zero byte; none after logging.
std::optional<std::string> readTextAt(std::FILE* file, std::int32_t offset, const PageTextBlock& block) {
    // The caller keeps ownership of the file and closes it on success and failure alike.
    const std::optional<std::int64_t> fileSize = sizeOfOpenFile(file);
    if (!fileSize) return std::nullopt;
    if (std::int64_t{offset} + 4 > *fileSize) {
        NOTE_LOG(ERROR) << block.outside;
        return std::nullopt;
    }
    unsigned char word[container::kLengthWordSize];
    if (!seekOrLog(file, offset, SEEK_SET, kSeekFailed, ErrmsgLabel::Plain) ||
        !readOrLog(file, word, sizeof word, block.lengthReadError, ErrmsgLabel::Comma))
        return std::nullopt;
    const std::int32_t length = container::decodeInt32(word);
    // The length word comes from the file: it must fit between the word and the end.
    if (length < 0 || length > *fileSize - offset - 4) {
        NOTE_LOG(ERROR) << block.outside << " length:" << length;
        return std::nullopt;
    }
    std::string bytes;
    try {
        // One zero byte more than the length is allocated, so the search for a terminator ends
        // inside the buffer even when the stored text has none. A length of 3 gives 4 bytes and a
        // length of 0 gives 1. The cast comes before the addition, which keeps the largest 32-bit
        // length from overflowing.
        bytes.assign(static_cast<std::size_t>(length) + 1, '\0');
    } catch (const std::bad_alloc&) {
        NOTE_LOG(ERROR) << "malloc failed";
        return std::nullopt;
    }
    // No second seek is needed: reading the length word has left the file position on the first
    // data byte.
    if (!readOrLog(file, bytes.data(), static_cast<std::size_t>(length), block.dataReadError, ErrmsgLabel::Comma))
        return std::nullopt;
    return textUpToZero(bytes.data(), bytes.size());
}

const PageTextBlock kExternalLinkText{
    PageMaskEntry::ExternalLinkInfo,
    &IwPageFeature::m_externallinkinfo,
    false,
    "no ExternalLinkInfo",
    "ExternalLinkInfo site error",
    "read ExternalLinkInfo len error-----errno:",
    "read ExternalLinkInfo error-----errno:",
    true,
};
const PageTextBlock kRecognTextText{
    PageMaskEntry::RecognText,
    &IwPageFeature::m_recogntext,
    true,
    "no recogntext saved",
    "recogntext site error",
    "read recogntextlen error-----errno:",
    "read recogntext error-----errno:",
    false,
};

// Binds load to path as a side effect, and the handle stays bound to it afterwards. An empty
// string answers a failure, a page without the block and an empty text alike.
std::string readPageTextBlock(IwFileLoad& load, const PageTextBlock& block, std::string path, int pageNumber) {
    if (wfileAccess(path.c_str(), 0) != 0) {
        NOTE_LOG(ERROR) << "file not exist";
        return "";
    }
    // The path is moved away here, so the code below has to take it from load.path().
    if (!load.init_fileload(std::move(path))) {
        NOTE_LOG(ERROR) << "init_fileload error";
        return "";
    }
    IwPageFeature page;
    if (load.fetchPageFeature(page, pageNumber, PageFeatureMask::only({block.entry})) != 0) {
        NOTE_LOG(ERROR) << "fetchPageFeature error";
        return "";
    }
    const std::int32_t offset = page.*block.offset;
    if (offset == 0) {
        if (block.noBlockIsError)
            NOTE_LOG(ERROR) << block.noBlock;
        else
            NOTE_LOG(INFO) << block.noBlock;
        return "";
    }
    IwStream stream = iwfopen(load.path().c_str(), "rb");
    if (!stream) {
        NOTE_LOG(ERROR) << "file open error";
        return "";
    }
    // A failed read turns into an empty text instead of an early return, so that the close below
    // still happens.
    std::string text = readTextAt(stream.get(), offset, block).value_or("");
    if (!iwfclose(stream, kCloseOnly)) NOTE_LOG(ERROR) << "fclose error";
    if (block.logResult) NOTE_LOG(INFO) << "sExternalLinkInfo:" << text;
    return text;
}

}  // namespace

std::string IwFileLoad::getExternalLinkInfoImpl(std::string path, int pageNumber) {
    return readPageTextBlock(*this, kExternalLinkText, std::move(path), pageNumber);
}

std::string IwFileLoad::fetchPageRecognTextImpl(std::string path, int pageNumber) {
    return readPageTextBlock(*this, kRecognTextText, std::move(path), pageNumber);
}

// Returns "none" when the file or page cannot be read, but an empty string when the page was read
// and holds no language. Callers have to handle both.
std::string IwFileLoad::fetchPageRecognLanguageImpl(std::string path, int pageNumber) {
    if (wfileAccess(path.c_str(), 0) != 0) {
        NOTE_LOG(ERROR) << "file not exist";
        return "none";
    }
    if (!init_fileload(std::move(path))) {
        NOTE_LOG(ERROR) << "init_fileload error";
        return "none";
    }
    IwPageFeature page;
    if (fetchPageFeature(page, pageNumber, PageFeatureMask::only({PageMaskEntry::RecognLanguage})) != 0) {
        NOTE_LOG(ERROR) << "fetchPageFeature error";
        return "none";
    }
    if (page.m_recognlanguage.empty()) NOTE_LOG(ERROR) << "no RecognLanguage saved";
    return page.m_recognlanguage;
}

// Uses a local handle, so no handle of the caller is bound to another path. The result -1 marks a
// failure.
std::int32_t fetchPageOrientationImpl(std::string path, int pageNumber) {
    IwFileLoad load;
    if (!load.init_fileload(std::move(path))) {
        NOTE_LOG(ERROR) << "init_fileload error";
        return -1;
    }
    IwPageFeature page;
    if (load.fetchPageFeature(page, pageNumber, PageFeatureMask::only({PageMaskEntry::Orientation})) != 0) {
        NOTE_LOG(ERROR) << "fetchPageFeature error";
        return -1;
    }
    return page.m_orientation;
}

}  // namespace notecore
