#pragma once
// EPUB books for tests, written from the format with verbs:
//
//     EpubBuilder book;
//     book.chapter("One").paragraph("Some text").linkTo(2, "to the third chapter");
//     book.chapter("Two").paragraph("More text");
//     book.chapter("Three");
//     book.write(path);
//
// Chapters count from 0; each verb acts on the last chapter; contentsEntry gives a nested table
// of contents in place of one entry per chapter. The archive holds "mimetype"
// first and stored, the container, the package document, the navigation document (and its
// NCX twin, which older readers take the table of contents from) and one XHTML file per
// chapter, whose title heads it and names its table-of-contents entry.

#include <string>
#include <vector>

namespace iw::test {

class EpubBuilder {
public:
    explicit EpubBuilder(std::string title = "Fixture book");

    EpubBuilder& chapter(std::string title);
    EpubBuilder& paragraph(std::string text);
    // A paragraph that is one link to the start of chapter toChapter.
    EpubBuilder& linkTo(int toChapter, std::string text);

    // A table-of-contents entry leading to the start of the chapter, nested one level below the
    // last entry of depth - 1 (0: top level). Without any, each chapter has one top-level entry
    // named by its title. Titles may repeat.
    EpubBuilder& contentsEntry(std::string title, int chapter, int depth = 0);

    // Every entry stored as it is, not only "mimetype", so that damage done to the file's bytes
    // reaches the documents inside.
    EpubBuilder& uncompressed();

    // The file name of a chapter inside the archive's content folder ("chapter1.xhtml").
    static std::string chapterFile(int chapter);

    std::string bytes() const;
    // Throws std::runtime_error when the file cannot be written.
    void write(const std::string& path) const;

private:
    struct Chapter {
        std::string title;
        std::string body;
    };

    struct ContentsEntry {
        std::string title;
        int chapter;
        int depth;
    };

    Chapter& last();
    std::vector<ContentsEntry> contents() const;
    std::string packageDocument() const;
    std::string navigation() const;
    std::string ncx() const;
    std::string chapterDocument(const Chapter& chapter) const;

    std::string title_;
    std::vector<Chapter> chapters_;
    std::vector<ContentsEntry> contents_;
    bool uncompressed_ = false;
};

}  // namespace iw::test
