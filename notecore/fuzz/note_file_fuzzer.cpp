// libFuzzer target over whole note files: the input is written as a note, the read-only exports
// read it, and a copy of it goes through updateNoteFile. Nothing may crash, leak or read out of
// bounds, whatever the bytes; the export results themselves are not judged.

#include "notecore/notecore.h"

#include <glog/logging.h>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// One folder per fuzzing process, removed when the process ends.
struct Scratch {
    std::filesystem::path folder;
    std::string note, copy, backup;
    std::int64_t context = 0;

    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "iw-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        note = (folder / "input.note").string();
        copy = (folder / "upgraded.note").string();
        backup = (folder / "backup.note").string();
        context = createInkWardenNote();
    }
    ~Scratch() {
        freeCommon(context);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Scratch& scratch() {
    static Scratch instance;
    return instance;
}

void writeBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void freeText(char* text) { std::free(text); }

void readEverything(const char* path) {
    verifyFileUseful(path);
    updateCheck(path);
    freeText(getNoteVersion(path));
    freeText(fetchFileId(path));
    freeText(fetchFileRecognLanguage(path));
    fetchFileRecognType(path);
    fetchFinalyOperatePage(path);
    getFileCreateDevice(path);
    fetchFileDirtyPages(path);
    freeText(loadHighlightinfo(path));
    const std::int32_t pages = host_fetchTotalPageNumOfNote(path);
    // The first and the last page, and one the footer does not name.
    for (const std::int32_t page : {1, pages, pages + 1}) {
        freeText(fetchPageId(path, page));
        fetchPageOrientation(path, page);
        freeText(fetchPageStyle(path, page));
        freeText(fetchPageStyleMD5(path, page));
        freeText(fetchPageLayerinfo(path, page));
        fetchPageLinkNum(path, page, 0);
        fetchPageLinkNum(path, page, 1);
    }
    const IntArray markPages = fetchPagesOfMark(path);
    std::free(markPages.items);
    const TitleList titles = loadNoteTitleList(path);
    std::free(titles.items);
    const CKeywordList keywords = loadNoteKeywordList(path);
    for (std::int32_t index = 0; index < keywords.count; ++index) std::free(keywords.items[index].keyword);
    std::free(keywords.items);
    const PageOriInfoList stars = searchFiveStars(path);
    std::free(stars.items);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FLAGS_minloglevel = google::GLOG_FATAL;
    Scratch& files = scratch();
    writeBytes(files.note, data, size);
    readEverything(files.note.c_str());
    writeBytes(files.copy, data, size);
    writeBytes(files.backup, data, size);
    updateNoteFile(files.copy.c_str(), files.backup.c_str(), files.context);
    for (const std::string& path : {files.note, files.copy, files.backup}) std::remove(path.c_str());
    std::error_code ignored;
    std::filesystem::remove(files.copy + ".update", ignored);
    std::filesystem::remove(files.copy + ".rollback", ignored);
    return 0;
}
