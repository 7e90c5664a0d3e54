// The knowledge PDF: names, crops, the font cache, and a three-entry export judged by qpdf and
// mutool, drawn by Qt with the installed Noto fonts and given its Producer by the PDF engine.

#include "knowledge_base/core/utils/image_util.h"
#include "knowledge_base/core/utils/kept_crop.h"
#include "knowledge_base/core/utils/mark_util.h"
#include "knowledge_base/core/utils/pdf_export.h"
#include "knowledge_base/core/utils/pdf_file_cache.h"
#include "knowledge_base/core/utils/pdf_fonts.h"
#include "knowledge_base/sync/core/file_util.h"

#include "core/app_paths.h"
#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/key_value_store.h"
#include "native_library/thread_library.h"
#include "note_fixture/picture_notes.h"
#include "test_support/run_program.h"
#include "test_support/run_task.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace iw::knowledge_base::test {
namespace {

using iw::test::runProgram;
using iw::test::runTask;

TEST(PdfExporterNames, AreCleanedCutAndNumbered) {
    QTemporaryDir folder;
    const auto name = [&](const QString& title) { return runTask(PdfExporter::getUniqueFileName(folder.path(), title, "pdf")); };
    // Creates an empty file; the temporary QFile closes it at the end of the statement.
    const auto touch = [&](const QString& file) { QFile(folder.filePath(file)).open(QIODevice::WriteOnly); };
    EXPECT_EQ(name(QStringLiteral("a/b:c")), QStringLiteral("a_b_c.pdf"));
    // The outer spaces disappear and the leading dot becomes an underscore, so the result is not a
    // hidden file.
    EXPECT_EQ(name(QStringLiteral(" .notes ")), QStringLiteral("_notes.pdf"));
    touch(QStringLiteral("x.pdf"));
    touch(QStringLiteral("x_1.pdf"));
    // Both "x.pdf" and "x_1.pdf" are taken, so the first free number is 2.
    EXPECT_EQ(name(QStringLiteral("x")), QStringLiteral("x_2.pdf"));
    // The whole name, suffix included, stays within 255 bytes: 251 + 4 = 255.
    EXPECT_EQ(name(QString(300, u'a')), QString(251, u'a') + QStringLiteral(".pdf"));
    // Each of these characters takes three bytes in UTF-8: 83 x 3 + 4 = 253, while 84 would give
    // 256.
    EXPECT_EQ(name(QString(100, QChar(0x4E2D))), QString(83, QChar(0x4E2D)) + QStringLiteral(".pdf"));
    // An empty title is accepted and leaves only the suffix. Once that name is taken, the number
    // goes in front of the suffix as usual.
    EXPECT_EQ(name(QString()), QStringLiteral(".pdf"));
    touch(QStringLiteral(".pdf"));
    EXPECT_EQ(name(QString()), QStringLiteral("_1.pdf"));
    QString emoji;
    for (int i = 0; i < 60; ++i) emoji += QString::fromUtf8("\xf0\x9f\x98\x80");
    const QString cut = name(emoji);
    // An emoji is two UTF-16 units, so the 83 units kept above would end in half a pair; the cut
    // goes back to 82. It is made although 60 emoji are only 240 bytes in UTF-8, so the limit is
    // not a plain count of the title's bytes.
    EXPECT_EQ(cut, emoji.left(82) + QStringLiteral(".pdf")) << "41 whole emoji";
    EXPECT_TRUE(cut.isValidUtf16());
}

TEST(PdfExporterCrop, KeepsTheInkedBandAtLeastAHundredRowsHigh) {
    const struct {
        int firstInk, lastInk;  // -1: no ink
        // First and last row expected in the crop. Ink on 500 to 550 is too low a band and grows
        // down to 599, which makes 100 rows. Ink on 500 to 1000 gives 1000 - 500 = 500 rows. From
        // 2500 a hundred rows would pass the picture's end at 2560, so the crop starts 50 rows
        // higher. Without ink the top hundred rows are taken.
        int top, bottom;
    } cases[] = {{500, 550, 500, 599}, {500, 1000, 500, 999}, {2500, 2559, 2450, 2549}, {-1, -1, 0, 99}};
    for (const auto& c : cases) {
        // The format must not be premultiplied: the marker column keeps its row number in pixels
        // of zero alpha, whose colour would otherwise be lost.
        QImage image(1920, 2560, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // The test for y >= 0 ends the loop at once in the case without ink, where both bounds are
        // -1.
        for (int y = c.firstInk; y >= 0 && y <= c.lastInk; ++y) image.setPixel(960, y, qRgba(0, 0, 0, 255));
        // A marker row, to find where the crop starts.
        for (int y = 0; y < image.height(); ++y) image.setPixel(0, y, qRgba(y % 256, y / 256, 0, y >= c.firstInk && y <= c.lastInk ? 255 : 0));
        const QImage crop = cropImage(image);
        EXPECT_EQ(crop.width(), 1920) << c.firstInk;
        EXPECT_EQ(crop.height(), c.bottom - c.top + 1) << c.firstInk;
        const QRgb first = crop.pixel(0, 0);
        // Red holds the row modulo 256 and green the row divided by 256, as one byte cannot count
        // 2560 rows. Row 2450 is stored as red 146 and green 9: 9 x 256 + 146 = 2450. The marker
        // is opaque on the inked rows only, so it adds no ink elsewhere.
        EXPECT_EQ(qRed(first) + 256 * qGreen(first), c.top) << c.firstInk;
    }
}

// A transparent 1920 x 2560 picture inked on rows first..last, saved as a PNG.
void writeThumbnail(const QString& path, int first, int last) {
    QImage image(1920, 2560, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = first; y <= last; ++y) image.setPixel(960, y, qRgba(0, 0, 0, 255));
    ASSERT_TRUE(image.save(path, "PNG"));
}

void overwrite(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A valid picture with recognisable dimensions, to be planted in place of a kept crop.
QByteArray pngOf(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The kept file is replaced by hand between calls, so what comes back tells whether it was read
// from disk or built again from the thumbnail.
TEST(PdfExporterKeptCrop, IsReusedRebuiltForANewPictureAndNeverServedDamaged) {
    QTemporaryDir folder;
    const QString thumbnail = folder.filePath(QStringLiteral("t.png"));
    writeThumbnail(thumbnail, 500, 800);
    const QImage crop = keptCrop(thumbnail);
    EXPECT_EQ(crop, overWhite(cropImage(QImage(thumbnail))));
    EXPECT_EQ(QImage(keptCropPath(thumbnail)), crop) << "kept losslessly";

    // The width is that of a real crop, but 7 rows is far below the hundred a crop has at least,
    // so this height can only come from the planted file.
    overwrite(keptCropPath(thumbnail), pngOf({1920, 7}));
    EXPECT_EQ(keptCrop(thumbnail).height(), 7) << "an unchanged picture: the kept file is read";

    const QString before = keptCropPath(thumbnail);
    writeThumbnail(thumbnail, 100, 300);
    QFile(thumbnail).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    // The thumbnail's own path is the same; the kept file's path must change with the picture, so
    // the old crop is not found for the new one.
    EXPECT_NE(keptCropPath(thumbnail), before);
    const QImage changed = keptCrop(thumbnail);
    EXPECT_EQ(changed.height(), 300 - 100);
    EXPECT_EQ(changed, overWhite(cropImage(QImage(thumbnail))));

    const QByteArray whole = pngOf({1920, 7});
    const struct {
        const char* name;
        QByteArray bytes;
    } damaged[] = {{"cut short", whole.left(whole.size() / 2)}, {"not a picture", "png"}, {"another width", pngOf({1000, 7})}};
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.name);
        overwrite(keptCropPath(thumbnail), d.bytes);
        EXPECT_EQ(keptCrop(thumbnail), changed);
        // Reads the file itself, to show that the damaged one was replaced and not just bypassed
        // for this call.
        EXPECT_EQ(QImage(keptCropPath(thumbnail)), changed) << "kept again";
    }
}

TEST(PdfFileCacheTest, ServesTheMapThenTheFolder) {
    QTemporaryDir folder;
    {
        PdfFileCache cache(folder.path());
        EXPECT_FALSE(runTask(cache.contains(QStringLiteral("F"))));
        // A miss is an empty optional, not an exception.
        EXPECT_EQ(runTask(cache.get(QStringLiteral("F"))), std::nullopt);
        runTask(cache.add(QStringLiteral("F"), "bytes"));
        EXPECT_TRUE(runTask(cache.contains(QStringLiteral("F"))));
        QFile file(folder.filePath(QStringLiteral("F")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "bytes");
        file.close();
        // With the file gone, the next get can be answered only from memory.
        file.remove();
        EXPECT_EQ(runTask(cache.get(QStringLiteral("F"))), QByteArray("bytes")) << "the map holds it";
    }
    // Written straight into the folder, past the cache, so the new instance below can know of it
    // only by looking on disk.
    QFile g(folder.filePath(QStringLiteral("G")));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("disk");
    g.close();
    PdfFileCache fresh(folder.path());
    EXPECT_TRUE(runTask(fresh.contains(QStringLiteral("G"))));
    EXPECT_EQ(runTask(fresh.get(QStringLiteral("G"))), QByteArray("disk"));
    g.remove();
    EXPECT_EQ(runTask(fresh.get(QStringLiteral("G"))), QByteArray("disk")) << "kept in the map once read";
    // The first cache held F in its own map, which went with it, and the file was deleted above:
    // nothing is shared between instances except the folder.
    EXPECT_FALSE(runTask(fresh.contains(QStringLiteral("F"))));
}

class PdfExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
        auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(stores.path()));
        runTask(auth->init());
        // Counts each font file the exporter asks for and passes the request on. The callback
        // captures the fixture, so TearDown has to clear it before the fixture is destroyed.
        setPdfFontSource([this](const PdfFontFile& font) {
            ++fontReads;
            return readInstalledFont(font);
        });
    }
    void TearDown() override {
        setPdfFontSource({});
        runTask(auth->userBox().lastSave().wait());
        DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
        KeyValueStore::forgetOpenStoresForTests();
        setNativeLibraryFolder({});
    }
    // Returns standard output only. If the program cannot start, the result is empty, and the text
    // checks fail on that.
    QString mutool(const QStringList& arguments, const QString& folder = {}) {
        QProcess process;
        if (!folder.isEmpty()) process.setWorkingDirectory(folder);
        process.start(QStringLiteral("mutool"), arguments);
        process.waitForFinished(60000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QTemporaryDir stores, out;
    std::shared_ptr<AuthService> auth;
    int fontReads = 0;
};

TEST_F(PdfExportTest, ThreeEntriesWithTheirSourcesCommentsAndPicture) {
    db::KnowledgeData document;
    document.sourceType = 1;
    document.sourcePath = QStringLiteral("Document/a.pdf");
    // Pages are stored from 0 and printed from 1, so "2" is expected as "Page 3" in the text.
    document.sourcePage = QStringLiteral("2");
    document.metadata = QStringLiteral(R"({"author":"A"})");
    document.content = QString::fromUtf8("Words of the entry in 中文 and more words.");
    document.commentStr = QStringLiteral("note");
    db::KnowledgeData created;
    created.sourceType = 4;
    created.content = QStringLiteral("Second entry");
    created.commentHandwriteName = QStringLiteral("h.mark");
    // The entry holds only the file's name, so the note must lie in the folder where the exporter
    // looks that name up.
    const QString markPath = file_util::getKnowledgeMarkTempPath() + QStringLiteral("/h.mark");
    iw::test::writeMarkNote(markPath.toStdString());
    db::KnowledgeData pathless;
    pathless.sourceType = 1;
    // Of the same source type as the first entry but with no path, so it must be printed without a
    // source line and without failing.
    pathless.sourcePath = QString();
    pathless.content = QStringLiteral("Third entry");

    const QString pdf = out.filePath(QStringLiteral("T.pdf"));
    runTask(PdfExporter::exportMultiplePdf({document, created, pathless}, pdf, out.filePath(QStringLiteral("support")),
                                           QStringLiteral("T")));
    EXPECT_EQ(runProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}).exitCode, 0);
    EXPECT_FALSE(QFile::exists(pdf + QStringLiteral(".qt.pdf"))) << "the temporary is gone";
    const QString text = mutool({QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("txt"),
                                 QStringLiteral("-o"), QStringLiteral("-"), pdf});
    for (const QString& expected :
         // Qt's text map names the glyph that 文 shares with the radical U+2F42 by the radical, so
         // the Han text is checked by its first character.
         {QStringLiteral("T"), QStringLiteral("a.pdf - Page 3"), QStringLiteral("Author:A"), QString::fromUtf8("Words of the entry in 中"),
          QStringLiteral("Comment"), QStringLiteral("note"), QStringLiteral("Created by Me"), QStringLiteral("Third entry"),
          QStringLiteral("1")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral(" - Page")), 1) << "the third entry has no source line";
    EXPECT_EQ(mutool({QStringLiteral("show"), pdf, QStringLiteral("trailer/Info/Producer")}).trimmed(),
              QStringLiteral("(Inkwarden Tandro)"));
    const QJsonObject json =
        QJsonDocument::fromJson(runProgram(QStringLiteral("qpdf"), {QStringLiteral("--json"), pdf}).output.toUtf8()).object();
    const QJsonObject objects = json.value(QStringLiteral("qpdf")).toArray().at(1).toObject();
    const QJsonArray pages = json.value(QStringLiteral("pages")).toArray();
    // With no pages the loop below would check nothing and still pass.
    ASSERT_FALSE(pages.isEmpty());
    for (const QJsonValue& page : pages) {
        // The page list gives a reference to each page; "obj:" in front of it is the key in qpdf's
        // object table. The size is read from the page's own dictionary, so one inherited from a
        // parent node would not be found.
        const QString ref = page.toObject().value(QStringLiteral("object")).toString();
        const QJsonObject dictionary = objects.value(QStringLiteral("obj:") + ref).toObject().value(QStringLiteral("value")).toObject();
        EXPECT_EQ(dictionary.value(QStringLiteral("/MediaBox")).toArray(), (QJsonArray{0, 0, 1404, 1872}));
    }

    // One image: the picture of the mark, cropped.
    QTemporaryDir images;
    // mutool writes the images into its working directory; an empty folder of its own means that
    // each file found there comes from this PDF.
    mutool({QStringLiteral("extract"), pdf}, images.path());
    const QStringList extracted = QDir(images.path()).entryList({QStringLiteral("image-*")}, QDir::Files);
    ASSERT_EQ(extracted.size(), 1) << extracted.join(' ').toStdString();
    EXPECT_TRUE(extracted[0].endsWith(QStringLiteral(".png"))) << "stored losslessly: " << extracted[0].toStdString();
    // Renders the same note again to get the expected height: the crop of that picture, not a
    // fixed number.
    const std::optional<QString> rendered = runTask(MarkUtil::loadMark(markPath, QString()));
    ASSERT_TRUE(rendered);
    const QImage image(QDir(images.path()).filePath(extracted[0]));
    EXPECT_EQ(image.width(), 1920);
    EXPECT_EQ(image.height(), cropImage(QImage(*rendered)).height());

    // Shows that the first export did go through the counting source; otherwise the zero expected
    // below would prove nothing. This needs fonts that no earlier test in the process has loaded.
    EXPECT_GT(fontReads, 0);
    fontReads = 0;
    runTask(PdfExporter::exportMultiplePdf({document}, out.filePath(QStringLiteral("again.pdf")),
                                           out.filePath(QStringLiteral("support")), QString()));
    EXPECT_EQ(fontReads, 0) << "the second export reads no font file";
}

}  // namespace
}  // namespace iw::knowledge_base::test
