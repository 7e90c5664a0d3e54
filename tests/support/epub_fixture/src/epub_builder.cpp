/*
 * Collects chapters and optional table-of-contents entries through chained calls, then assembles
 * an EPUB from them in memory. Paragraph and link text is escaped as it is added, titles only when
 * a document is generated, so a chapter's body is finished markup while titles stay plain text.
 * bytes() generates all the documents and passes them to zipBytes. Links, manifest, both tables of
 * contents and archive entries take their names from chapterFile, which keeps them in agreement.
 */
#include "epub_fixture/epub_builder.h"

#include "zip_bytes.h"

#include <stdexcept>
#include <utility>

namespace iw::test {
namespace {

constexpr const char* kContentFolder = "OEBPS/";

// Works character by character, so an ampersand it has written is not escaped again: "a < b & c"
// becomes "a &lt; b &amp; c". Quotes are covered too, for use inside double-quoted attributes.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Readers find the package document through this path, so it must match kContentFolder and the
// content.opf entry written in bytes().
const char* kContainer =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
    "  <rootfiles>\n"
    "    <rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>\n"
    "  </rootfiles>\n"
    "</container>\n";

}  // namespace

EpubBuilder::EpubBuilder(std::string title) : title_(std::move(title)) {}

EpubBuilder& EpubBuilder::chapter(std::string title) {
    chapters_.push_back({std::move(title), {}});
    return *this;
}

EpubBuilder& EpubBuilder::paragraph(std::string text) {
    last().body += "<p>" + escaped(text) + "</p>\n";
    return *this;
}

EpubBuilder& EpubBuilder::linkTo(int toChapter, std::string text) {
    // The target is not checked and may be a chapter added later: 2 gives "chapter3.xhtml", which
    // must exist by the time the book is written. The bare file name is enough because the
    // chapters share one folder.
    last().body += "<p><a href=\"" + chapterFile(toChapter) + "\">" + escaped(text) + "</a></p>\n";
    return *this;
}

EpubBuilder& EpubBuilder::uncompressed() {
    uncompressed_ = true;
    return *this;
}

std::string EpubBuilder::chapterFile(int chapter) { return "chapter" + std::to_string(chapter + 1) + ".xhtml"; }

// The reference holds only until the next chapter is added, since the vector may then move its
// elements.
EpubBuilder::Chapter& EpubBuilder::last() {
    if (chapters_.empty()) throw std::logic_error("epub: add a chapter first");
    return chapters_.back();
}

std::string EpubBuilder::packageDocument() const {
    std::string manifest =
        "    <item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>\n"
        "    <item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>\n";
    std::string spine;
    for (size_t i = 0; i < chapters_.size(); ++i) {
        // The id ties a chapter's manifest item to its place in the spine, and the spine sets the
        // reading order. File names are relative to the package document, so they carry no folder.
        const std::string id = "c" + std::to_string(i + 1);
        manifest += "    <item id=\"" + id + "\" href=\"" + chapterFile(static_cast<int>(i)) +
                    "\" media-type=\"application/xhtml+xml\"/>\n";
        spine += "    <itemref idref=\"" + id + "\"/>\n";
    }
    // The identifier appears again in ncx(), and the two must stay equal. It and the modification
    // time are constants, so the same calls give the same document.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" unique-identifier=\"id\">\n"
           "  <metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
           "    <dc:identifier id=\"id\">urn:uuid:00000000-0000-4000-8000-000000000053</dc:identifier>\n"
           "    <dc:title>" + escaped(title_) + "</dc:title>\n"
           "    <dc:language>en</dc:language>\n"
           "    <meta property=\"dcterms:modified\">2023-11-10T10:00:00Z</meta>\n"
           "  </metadata>\n"
           "  <manifest>\n" + manifest + "  </manifest>\n"
           "  <spine toc=\"ncx\">\n" + spine + "  </spine>\n"
           "</package>\n";
}

// Depths must start at 0 and rise by at most one from an entry to the next, because navigation()
// opens a single list for a deeper entry. They may fall by any number of levels.
EpubBuilder& EpubBuilder::contentsEntry(std::string title, int chapter, int depth) {
    contents_.push_back({std::move(title), chapter, depth});
    return *this;
}

std::vector<EpubBuilder::ContentsEntry> EpubBuilder::contents() const {
    // One explicit entry is enough to switch the default off, and chapters without an entry are
    // then absent from both tables.
    if (!contents_.empty()) return contents_;
    std::vector<ContentsEntry> entries;
    for (size_t i = 0; i < chapters_.size(); ++i) entries.push_back({chapters_[i].title, static_cast<int>(i), 0});
    return entries;
}

std::string EpubBuilder::navigation() const {
    // Nested lists: an entry's list item stays open while deeper entries follow it.
    std::string items;
    // The depth of the entry whose list item is still open, or -1 before the first entry.
    int open = -1;
    for (const ContentsEntry& entry : contents()) {
        // For depths 0, 1, 0 the second entry opens a list inside the first item. The third closes
        // that item and its list here, then the first item on the next line, and starts beside it.
        for (; open > entry.depth; --open) items += "</li></ol>\n";
        if (open == entry.depth) items += "</li>\n";
        else if (open >= 0) items += "<ol>\n";
        items += "<li><a href=\"" + chapterFile(entry.chapter) + "\">" + escaped(entry.title) + "</a>";
        open = entry.depth;
    }
    // Each step closes an item with the list around it. The outermost list is closed by the
    // template below, so an item at depth 0 needs only its own end tag.
    for (; open > 0; --open) items += "</li></ol>\n";
    if (open == 0) items += "</li>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\">\n"
           "<head><title>" + escaped(title_) + "</title></head>\n"
           "<body>\n"
           "  <nav epub:type=\"toc\">\n"
           "    <ol>\n" + items + "    </ol>\n"
           "  </nav>\n"
           "</body>\n"
           "</html>\n";
}

std::string EpubBuilder::ncx() const {
    // Nested navPoints: an entry's point stays open while deeper entries follow it.
    std::string points;
    int open = -1;
    int order = 0;
    for (const ContentsEntry& entry : contents()) {
        // Points nest directly, with no list between them, so one end tag per level is enough. For
        // depths 0, 1, 0 the second entry closes nothing and the third closes both points before
        // it.
        for (; open >= entry.depth; --open) points += "    </navPoint>\n";
        // Counting from 1 gives the play order and also keeps the ids unique when titles repeat.
        const std::string number = std::to_string(++order);
        points += "    <navPoint id=\"p" + number + "\" playOrder=\"" + number + "\">\n"
                  "      <navLabel><text>" + escaped(entry.title) + "</text></navLabel>\n"
                  "      <content src=\"" + chapterFile(entry.chapter) + "\"/>\n";
        open = entry.depth;
    }
    for (; open >= 0; --open) points += "    </navPoint>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\">\n"
           "  <head><meta name=\"dtb:uid\" content=\"urn:uuid:00000000-0000-4000-8000-000000000053\"/></head>\n"
           "  <docTitle><text>" + escaped(title_) + "</text></docTitle>\n"
           "  <navMap>\n" + points + "  </navMap>\n"
           "</ncx>\n";
}

// The body goes in as it is, since paragraph() and linkTo() have escaped its text. Escaping it
// here would turn its tags into visible text.
std::string EpubBuilder::chapterDocument(const Chapter& chapter) const {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
           "<head><title>" + escaped(chapter.title) + "</title></head>\n"
           "<body>\n"
           "<h1>" + escaped(chapter.title) + "</h1>\n" + chapter.body +
           "</body>\n"
           "</html>\n";
}

std::string EpubBuilder::bytes() const {
    // The order matters: EPUB requires "mimetype" to be the first entry of the archive.
    std::vector<std::pair<std::string, std::string>> entries{
        {"mimetype", "application/epub+zip"},
        {"META-INF/container.xml", kContainer},
        {std::string(kContentFolder) + "content.opf", packageDocument()},
        {std::string(kContentFolder) + "nav.xhtml", navigation()},
        {std::string(kContentFolder) + "toc.ncx", ncx()},
    };
    for (size_t i = 0; i < chapters_.size(); ++i)
        entries.emplace_back(kContentFolder + chapterFile(static_cast<int>(i)), chapterDocument(chapters_[i]));
    return zipBytes(entries, uncompressed_);
}

void EpubBuilder::write(const std::string& path) const { writeFileBytes(path, bytes()); }

}  // namespace iw::test
