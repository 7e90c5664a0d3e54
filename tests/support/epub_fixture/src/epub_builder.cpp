#include "epub_fixture/epub_builder.h"

#include <zip.h>

#include <fstream>
#include <stdexcept>
#include <utility>

namespace iw::test {
namespace {

constexpr const char* kContentFolder = "OEBPS/";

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

const char* kContainer =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<container version=\"1.0\" xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
    "  <rootfiles>\n"
    "    <rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>\n"
    "  </rootfiles>\n"
    "</container>\n";

// Adds the entries in order to a zip held in memory and returns its bytes.
std::string zipOf(const std::vector<std::pair<std::string, std::string>>& entries, bool storeAll) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!memory) throw std::runtime_error("epub: no zip buffer");
    zip_source_keep(memory);
    zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(memory);
        throw std::runtime_error("epub: cannot start the zip");
    }
    bool added = true;
    for (const auto& [name, data] : entries) {
        zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
        const zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(source);
            added = false;
            break;
        }
        // The format asks for the media type uncompressed, so it can be read at a fixed offset.
        if (storeAll || name == "mimetype") zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    if (!added || zip_close(archive) != 0) {
        if (added) zip_discard(archive);
        zip_source_free(memory);
        throw std::runtime_error("epub: cannot write the zip");
    }
    std::string bytes;
    if (zip_source_open(memory) == 0) {
        zip_source_seek(memory, 0, SEEK_END);
        bytes.resize(static_cast<size_t>(zip_source_tell(memory)));
        zip_source_seek(memory, 0, SEEK_SET);
        zip_source_read(memory, bytes.data(), bytes.size());
        zip_source_close(memory);
    }
    zip_source_free(memory);
    if (bytes.empty()) throw std::runtime_error("epub: cannot read the zip back");
    return bytes;
}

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
    last().body += "<p><a href=\"" + chapterFile(toChapter) + "\">" + escaped(text) + "</a></p>\n";
    return *this;
}

EpubBuilder& EpubBuilder::uncompressed() {
    uncompressed_ = true;
    return *this;
}

std::string EpubBuilder::chapterFile(int chapter) { return "chapter" + std::to_string(chapter + 1) + ".xhtml"; }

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
        const std::string id = "c" + std::to_string(i + 1);
        manifest += "    <item id=\"" + id + "\" href=\"" + chapterFile(static_cast<int>(i)) +
                    "\" media-type=\"application/xhtml+xml\"/>\n";
        spine += "    <itemref idref=\"" + id + "\"/>\n";
    }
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

std::string EpubBuilder::navigation() const {
    std::string items;
    for (size_t i = 0; i < chapters_.size(); ++i)
        items += "      <li><a href=\"" + chapterFile(static_cast<int>(i)) + "\">" + escaped(chapters_[i].title) +
                 "</a></li>\n";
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
    std::string points;
    for (size_t i = 0; i < chapters_.size(); ++i) {
        const std::string order = std::to_string(i + 1);
        points += "    <navPoint id=\"p" + order + "\" playOrder=\"" + order + "\">\n"
                  "      <navLabel><text>" + escaped(chapters_[i].title) + "</text></navLabel>\n"
                  "      <content src=\"" + chapterFile(static_cast<int>(i)) + "\"/>\n"
                  "    </navPoint>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\" version=\"2005-1\">\n"
           "  <head><meta name=\"dtb:uid\" content=\"urn:uuid:00000000-0000-4000-8000-000000000053\"/></head>\n"
           "  <docTitle><text>" + escaped(title_) + "</text></docTitle>\n"
           "  <navMap>\n" + points + "  </navMap>\n"
           "</ncx>\n";
}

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
    std::vector<std::pair<std::string, std::string>> entries{
        {"mimetype", "application/epub+zip"},
        {"META-INF/container.xml", kContainer},
        {std::string(kContentFolder) + "content.opf", packageDocument()},
        {std::string(kContentFolder) + "nav.xhtml", navigation()},
        {std::string(kContentFolder) + "toc.ncx", ncx()},
    };
    for (size_t i = 0; i < chapters_.size(); ++i)
        entries.emplace_back(kContentFolder + chapterFile(static_cast<int>(i)), chapterDocument(chapters_[i]));
    return zipOf(entries, uncompressed_);
}

void EpubBuilder::write(const std::string& path) const {
    const std::string data = bytes();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) throw std::runtime_error("epub: cannot write " + path);
}

}  // namespace iw::test
