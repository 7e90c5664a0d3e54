/*
 * Answers two questions about a file without changing it. updateCheckImpl classifies it by its
 * type word and then its version text, falling back to the legacy marker at the start of the file.
 * searchFiveStarsImpl opens the file through IwDataFile, takes the page keys from the footer index
 * and reads each page to see whether it has five-star entries.
 */
#include "IwProcess/IwFileProcess/iwdatafile/update_check.h"

#include "IwProcess/IwFileProcess/iw_data_file.h"
#include "IwProcess/iwgenericsfunction/number_text.h"
#include "IwProcess/iwprocessglobal/checked_steps.h"
#include "IwProcess/iwprocessglobal/container_format.h"
#include "IwProcess/iwprocessglobal/file_identification.h"
#include "IwProcess/iwprocessglobal/file_versions.h"
#include "adapter/wfile.h"
#include "log/note_log.h"

#include <algorithm>
#include <string_view>

namespace notecore {
namespace {

constexpr std::size_t kPageKeyLength = container::kPageKeyPrefix.size();

// Byte order as unsigned values over the shorter text, the shorter one first on a tie.
bool sortsBefore(std::string_view first, std::string_view second) {
    // The cast matters where char is signed: byte 0x80 would otherwise sort before every ASCII
    // character.
    return std::lexicographical_compare(first.begin(), first.end(), second.begin(), second.end(),
                                        [](char a, char b) { return static_cast<unsigned char>(a) <
                                                                    static_cast<unsigned char>(b); });
}

}  // namespace

int updateCheckImpl(std::string path) {
    const std::string typeWord = readFileTypeWord(path.c_str());
    if (typeWord == container::kNoteTypeWord || typeWord == container::kMarkTypeWord) {
        const std::string version = readFileVersion(path.c_str());
        // Equality is settled first, so the comparison below only has to tell newer from older. An
        // empty version sorts before the current one and so counts as older.
        if (version == kCurrentFileVersion) return kUpdateCheckCurrent;
        return sortsBefore(kCurrentFileVersion, version) ? kUpdateCheckNewer : kUpdateCheckOlder;
    }
    // Without a known type word, the file can still be a note of the legacy format, which is
    // recognised by the version at its start.
    return readVersionAtStart(path.c_str()) == container::kLegacyVersion ? kUpdateCheckOlder : kUpdateCheckNotNote;
}

int searchFiveStarsImpl(std::string path, std::vector<std::int32_t>& pages) {
    // Testing existence first gives a missing path its own code, 2, apart from the 30 of a failed
    // init_datafile.
    if (wfileAccess(path.c_str(), 0) != 0) {
        NOTE_LOG(ERROR) << "searching Path not exist";
        return 2;
    }
    IwDataFile dataFile;
    if (!dataFile.init_datafile(path)) {
        NOTE_LOG(ERROR) << "init_datafile error";
        return 30;
    }
    IwFileIndexModule index;
    // The index is fetched once and passed to each page read below.
    if (dataFile.fileLoad().fetchIndex(index) != 0) {
        NOTE_LOG(ERROR) << "fetchIndex failed";
        return 14;
    }
    ItemList pageItems;
    index.fetchIndexItemsOfKind(pageItems, std::string(container::kPageKeyPrefix));
    for (const auto& [key, offset] : pageItems) {
        // The page number is the part of the key after the prefix.
        const std::int32_t pageNumber = leadingIntOrZero(std::string_view(key).substr(kPageKeyLength));
        // A fresh page object for each key keeps one page's five-star entries from counting for
        // the next.
        IwPageFeature page;
        if (dataFile.fileLoad().fetchPageFeatureForSearch(page, index, pageNumber) != 0) {
            NOTE_LOG(ERROR) << "fetchPageFeature failed";
            return 13;
        }
        if (!page.m_fivestar.empty()) pages.push_back(pageNumber);
    }
    return 0;
}

}  // namespace notecore
