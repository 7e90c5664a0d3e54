// Mark pages as cached pictures, through the built note library.

#include "reader_fixture.h"

#include "document/doc/data/note_data.h"

#include "note_fixture/picture_notes.h"
#include "test_support/binding_test_support.h"
#include "test_support/run_task.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <filesystem>
#include <map>

namespace iw::document::test {
namespace {

using iw::test::kMarkInkBlock;
using iw::test::onFreshThread;

// Each picture is requested through picture(), and renders tells whether the library had to draw
// it or the file in the cache folder was reused.
class NoteDataTest : public LibraryTest {
protected:
    QString cache = file("cache");
    int renders = 0;

    // Returns the path of the PNG, whether it was just drawn or found in the cache. The request
    // runs on a fresh thread, and the counter is installed there before it starts; renders keeps
    // adding up over the calls of a test.
    QString picture(const QString& mark, int page, int device, bool landscape,
                    ExportHandwritingColor color = ExportHandwritingColor::original) {
        QString path;
        onFreshThread([&] {
            NoteData::observeCalls([this](std::string_view) { ++renders; });
            path = iw::test::runTask(NoteData().bitmapSaveAsPng(cache, mark, page, device, landscape, color));
        });
        return path;
    }
    // The model has to suit the device number passed to picture(): the tests pair KESTREL with 3
    // and HERON with 5.
    QString mark(const std::string& name, const std::string& model = "KESTREL") {
        iw::test::MarkNote note;
        note.model = model;
        iw::test::writeMarkNote(folder_.file(name), note);
        return file(name);
    }
};

// The parts of a picture's version key: time, path digest, length, colour.
QStringList keyOf(const QString& png) { return QFileInfo(png).fileName().section(QLatin1Char('.'), -2, -2).split(QLatin1Char('_')); }

// The mark file is changed one property at a time, so that a new path can be put down to that
// property alone.
TEST_F(NoteDataTest, RendersAPageOnceForEachVersionOfTheMarkFile) {
    const QString kestrel = mark("a.pdf.mark");
    const QString first = picture(kestrel, 1, 3, false);
    EXPECT_EQ(renders, 1);
    EXPECT_TRUE(first.startsWith(cache + QStringLiteral("/.cache_mark_png/a.pdf.mark/a.pdf.mark.1."))) << first.toStdString();
    const QImage image(first);
    ASSERT_EQ(image.size(), QSize(1404, 1872));
    // Ten pixels inside the ink block, against fifty beyond its far corner, which keeps both
    // samples clear of the edge.
    EXPECT_GT(qAlpha(image.pixel(kMarkInkBlock.x0 + 10, kMarkInkBlock.y0 + 10)), 0) << "ink";
    EXPECT_EQ(qAlpha(image.pixel(kMarkInkBlock.x1 + 50, kMarkInkBlock.y1 + 50)), 0) << "transparent around it";

    EXPECT_EQ(picture(kestrel, 1, 3, false), first);
    EXPECT_EQ(renders, 1) << "cached";
    // The file still exists under the right name but has no bytes, so existence alone must not
    // count as a cache hit.
    QFile(first).resize(0);
    EXPECT_EQ(picture(kestrel, 1, 3, false), first);
    EXPECT_EQ(renders, 2) << "an empty picture is rendered again";
    EXPECT_GT(QFileInfo(first).size(), 0);

    const auto mtime = std::filesystem::last_write_time(kestrel.toStdString());
    // Set explicitly rather than by waiting, so the time part of the key is certain to differ.
    std::filesystem::last_write_time(kestrel.toStdString(), mtime + std::chrono::seconds(10));
    const QString newer = picture(kestrel, 1, 3, false);
    EXPECT_NE(newer, first);
    QFile grown(kestrel);
    ASSERT_TRUE(grown.open(QIODevice::Append));
    grown.write("x");
    grown.close();
    // Appending also changed the modification time. Setting it back to the value used for newer
    // leaves the length as the one difference.
    std::filesystem::last_write_time(kestrel.toStdString(), mtime + std::chrono::seconds(10));
    EXPECT_NE(picture(kestrel, 1, 3, false), newer) << "a new length";
}

TEST_F(NoteDataTest, SizesByTabletAndOrientationAndKeysByColourAndPath) {
    const QString kestrel = mark("k.pdf.mark");
    const QString osprey = mark("o.pdf.mark", "HERON");
    // A page has one orientation, so the key holds none: each shape gets a mark file of its own.
    const QString ospreyLandscape = mark("ol.pdf.mark", "HERON");
    // Landscape swaps width and height: device 3 gives 1404 by 1872 upright and 1872 by 1404 on
    // its side.
    const struct Row {
        const char* name;
        QString mark;
        int device;
        bool landscape;
        QSize size;
    } rows[] = {
        {"kestrel landscape", kestrel, 3, true, {1872, 1404}},
        {"osprey", osprey, 5, false, {1920, 2560}},
        {"osprey landscape", ospreyLandscape, 5, true, {2560, 1920}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QImage(picture(row.mark, 1, row.device, row.landscape)).size(), row.size);
    }
    // keyOf takes the part before the png suffix and splits it at the underscores. The colour
    // comes last: 0 for blue, 2 for original.
    EXPECT_EQ(keyOf(picture(kestrel, 1, 3, false, ExportHandwritingColor::blue)).last(), QStringLiteral("0"));
    EXPECT_EQ(keyOf(picture(kestrel, 1, 3, false)).last(), QStringLiteral("2"));

    // Paths whose UTF-16 units share their low bytes.
    const QString one = mark("\xe4\xb8\x80.pdf.mark");    // U+4E00
    // The units 4E00 and 4F00 both end in the byte 00, so a digest fed with low bytes alone would
    // be the same for both paths.
    const QString other = mark("\xe4\xbc\x80.pdf.mark");  // U+4F00
    const QString onePicture = picture(one, 1, 3, false);
    const QString otherPicture = picture(other, 1, 3, false);
    EXPECT_NE(onePicture, otherPicture);
    // The picture paths differ already through the mark file's name in them, so the digest part is
    // compared on its own.
    EXPECT_NE(keyOf(onePicture)[1], keyOf(otherPicture)[1]) << "path digests";
}

}  // namespace
}  // namespace iw::document::test
