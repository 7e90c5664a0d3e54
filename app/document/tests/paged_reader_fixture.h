#pragma once
// The EPUB and the CBZ and XPS readers' controllers without widgets, on the controller world
// (fake clock, app database, window size): books, comics and XPS documents from our builders.

#include "controller_fixture.h"

#include "document/doc/epub/epub_logic.h"
#include "document/doc/other/other_logic.h"

#include "epub_fixture/cbz_builder.h"
#include "epub_fixture/epub_builder.h"
#include "epub_fixture/xps_builder.h"
#include "test_support/wait_until.h"

namespace iw::document::test {

class PagedReaderTest : public ControllerTest {
protected:
    void TearDown() override {
        if (epub) closeEpub();
        if (other) closeOther();
        EPUBProvider::observeCalls({});
        NoteData::answerMarksWith(std::nullopt);
        ControllerTest::TearDown();
    }

    // A book of chapters of a few paragraphs; chapter 0 links to chapter 2 when there is one.
    QString writeBook(const std::string& name, int chapters) {
        iw::test::EpubBuilder book;
        for (int i = 0; i < chapters; ++i) {
            book.chapter("Chapter " + std::to_string(i + 1)).paragraph("Text of chapter " + std::to_string(i + 1));
            if (i == 0 && chapters > 2) book.linkTo(2, "To the third chapter");
        }
        book.write(folder_.file(name));
        return file(name);
    }

    // The book opened as the route does, counted and shown at its first page.
    epub::EPubLogic& openEpub(const QString& path, int lastPage = 0, epub::CountedBookFactory book = epub::engineBook) {
        epub = std::make_unique<epub::EPubLogic>(std::move(book));
        epub->onInit();
        epub->setPath(path);
        epub->setLastPageCache(lastPage);
        iw::test::runTask(epub->loadEpub());
        return *epub;
    }
    bool shown(const PagedReaderLogic& reader) {
        return iw::test::waitUntil([&] { return !reader.isInert() && reader.loadedPage() == reader.currentPage() && !reader.pageImage().isNull(); });
    }
    void closeEpub() {
        epub->onClose();
        epub.reset();
    }

    other::OtherLogic& openOther(const QString& path, int lastPage = 0) {
        other = std::make_unique<other::OtherLogic>();
        other->onInit();
        other->setPath(path);
        other->setLastPageCache(lastPage);
        iw::test::runTask(other->loadOther());
        return *other;
    }
    void closeOther() {
        other->onClose();
        other.reset();
    }

    std::unique_ptr<epub::EPubLogic> epub;
    std::unique_ptr<other::OtherLogic> other;
};

}  // namespace iw::document::test
