#pragma once
// The sync world of the search's tests: notes of three versions with keywords and five-star
// pages, a PDF whose mark file holds a keyword and a star on page 3, and files of other kinds;
// the note library is loaded from the build.

#include "browser_fixture.h"

#include "file_explorer/search/search_logic.h"

#include "native_library/thread_library.h"
#include "note_fixture/paged_note.h"

#include <atomic>
#include <memory>

namespace iw::file_explorer::test {

inline QByteArray noteBytes(const std::string& version, std::vector<std::vector<std::string>> keywords, std::vector<int> starred) {
    iw::test::PagedNotePlan plan;
    plan.version = version;
    plan.pages.resize(keywords.size());
    for (std::size_t i = 0; i < keywords.size(); ++i) plan.pages[i].keywords = keywords[i];
    for (int page : starred) plan.pages[page - 1].fiveStar = true;
    const std::string bytes = iw::test::buildPagedNote(plan).file.bytes();
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

class SearchWorld : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        write("Note/Alpha.note", noteBytes("IW_FILE_VER_20260016", {{"Kestrel", "wren"}, {"robin"}, {}}, {3}));
        write("Note/Work/old.note", noteBytes("IW_FILE_VER_20200008", {{"kestrel"}}, {1}));
        // Newer than the library (-2), which cannot verify it, so it is not read; the old one is
        // at the limit and is not read either.
        write("Note/newer.note", noteBytes("IW_FILE_VER_20990001", {{"kestrel"}}, {}));
        write("Document/report.pdf", "%PDF-1.4");
        write("Document/report.pdf.mark", noteBytes("IW_FILE_VER_20260016", {{"heron"}, {}, {}}, {3}));
        for (const char* name : {"Document/letter.docx", "Document/form.dotm", "INBOX/photo.jpeg", "INBOX/scan.jpg", "INBOX/a.txt"})
            write(QString::fromLatin1(name));
        calls = defaultNoteCalls();
        iw::setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
    }
    void TearDown() override {
        release->store(true);
        logic.reset();
        iw::setNativeLibraryFolder({});
        BrowserTest::TearDown();
    }
    NoteCalls calls;
    std::unique_ptr<SearchLogic> logic;
    std::shared_ptr<std::atomic<bool>> release = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace iw::file_explorer::test
