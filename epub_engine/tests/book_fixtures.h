#pragma once
// Shared pieces of the EPUB engine's in-process tests: the three-chapter book, an instance
// that is freed with the test, standard error captured around a call.

#include "epub_engine/epub_engine.h"
#include "epub_fixture/epub_builder.h"
#include "note_fixture/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace epub_engine::test {

// Three chapters; the first links to the third. One table-of-contents entry per chapter.
iw::test::EpubBuilder threeChapterBook();

struct InstanceDeleter {
    void operator()(EpubInst* inst) const { freeEpubInst(inst); }
};
using Instance = std::unique_ptr<EpubInst, InstanceDeleter>;

// A new instance with the book at path loaded (the test fails when it does not load).
Instance openInstance(const std::string& path);

// Standard error of a call.
template <typename Call>
std::string stderrOf(Call&& call) {
    testing::internal::CaptureStderr();
    call();
    return testing::internal::GetCapturedStderr();
}

struct Render {
    int status = -1;
    unsigned char* samples = nullptr;
    int width = 0, height = 0, components = 0;
};
Render renderPage(EpubInst* inst, int pageNumber);

// A folder with the three-chapter book in "book.epub".
class BookTest : public testing::Test {
protected:
    void SetUp() override { threeChapterBook().write(path_); }
    iw::test::TempFolder folder_;
    std::string path_ = folder_.file("book.epub");
};

}  // namespace epub_engine::test
