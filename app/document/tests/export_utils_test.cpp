// The annotated-document export against the built engine and note library, judged by qpdf and
// mutool: byte copies, reordered pages with their links, stamped marks in their colours,
// segments of long documents, failures that leave nothing behind, and free output names.

#include "pdf_peer.h"
#include "reader_fixture.h"

#include "document/doc/data/page_links.h"
#include "document/doc/data/pdf_provider.h"
#include "document/doc/utils/export_paths.h"
#include "document/doc/utils/export_utils.h"

#include "note_fixture/paged_note.h"
#include "note_fixture/picture_notes.h"
#include "pdf_fixture/pdf_builder.h"
#include "test_support/log_tail.h"
#include "test_support/run_task.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace iw::document::test {
namespace {

using plugin_note::ExportDialogType;
using plugin_note::ExportHandwritingColor;
using plugin_note::ExportHandwritingPages;
using Message = std::tuple<int, QString, ExportDialogType, int>;

// Each page n (from 1) shows "page n"; page 3 links to pages 1 and 2, "https://example.org" and
// "HTTPS://x.org"; page 1 links to page 2 at y 100 (engine space, from the top).
constexpr iw::test::PdfRect kFirstPageLink{72, 672, 200, 692};

// The target given to goToLink counts from 0, so 1 means page 2. Rectangles are in PDF space with
// y going up, which puts the top edge 692 at 792 - 692 = 100 from the top. With a single page the
// link to page 2 is left out, since it would have no target. A rotation is written to page 1
// alone.
void writeLinkedPdf(const std::string& path, int pages = 3, const std::string& firstRotate = {}) {
    iw::test::PdfBuilder pdf;
    for (int n = 1; n <= pages; ++n) {
        pdf.page(612, 792).textLine(72, 700, 14, "page " + std::to_string(n));
        if (n == 1 && !firstRotate.empty()) pdf.rotate(firstRotate);
        if (n == 1 && pages > 1) pdf.goToLink(kFirstPageLink, 1);
        if (n == 3) {
            pdf.goToLink({72, 500, 200, 520}, 0).goToLink({72, 450, 200, 470}, 1);
            pdf.uriLink({72, 400, 200, 420}, "https://example.org").uriLink({72, 350, 200, 370}, "HTTPS://x.org");
        }
    }
    pdf.write(path);
}

// Public: the failure table's cases drive the fixture.
class ExportUtilsTest : public LibraryTest {
public:
    QString src = file("Book.pdf");
    QString dst = file("out/Book.pdf");
    std::vector<Message> messages;
    ui::ObservableBool cancelled;
    // An optional hook that runs after each message has been recorded. It lets a test act in the
    // middle of an export, for example to cancel it.
    std::function<void(const Message&)> onMessage;

    void SetUp() override {
        LibraryTest::SetUp();
        QDir().mkpath(file("out"));
        writeLinkedPdf(src.toStdString());
    }

    // Exports src to dst and waits for the result. The messages are cleared first, so they
    // describe the latest run alone. The cancelled flag is left as the caller set it, which lets a
    // test cancel before the start.
    bool run(ExportHandwritingPages page, QList<int> pages = {}, ExportHandwritingColor color = ExportHandwritingColor::red,
             std::optional<QString> password = std::nullopt) {
        messages.clear();
        return iw::test::runTask(ExportUtils::instance().exportByPath(
            src, dst, color, &cancelled, std::move(pages), std::move(password), page,
            [this](int percent, QString path, ExportDialogType kind, int pageNum) {
                messages.emplace_back(percent, path, kind, pageNum);
                if (onMessage) onMessage(messages.back());
            }));
    }
    // The mark lies beside the document under its full name plus ".mark". The path follows src at
    // the time of the call, so a test that changes src has to do so first.
    void writeMark(const iw::test::MarkNote& note = {}) { iw::test::writeMarkNote((src + ".mark").toStdString(), note); }
    void writePagedMark(int pages) {
        iw::test::PagedNotePlan plan;
        plan.fileType = "mark";
        plan.pages.resize(std::size_t(pages));
        iw::test::buildPagedNote(plan).file.writeFile((src + ".mark").toStdString());
    }
    // The percentages of the stamping messages in the order they came; the init, progress and
    // success messages are left out.
    std::vector<int> markPercents() const {
        std::vector<int> percents;
        for (const auto& [percent, path, kind, pageNum] : messages)
            if (kind == ExportDialogType::mark) percents.push_back(percent);
        return percents;
    }
    // What the run left in the three temporary folders of the cache folder.
    QStringList leftovers() const {
        // Entries are listed as folder/name for the failure output. A folder that does not exist
        // lists nothing and so counts as empty.
        QStringList left;
        for (const char* name : {utils::kExportTempFolder, utils::kExportLinkStepFolder, utils::kExportSegmentFolder}) {
            const QDir folder(QDir(utils::exportCacheDir()).filePath(QLatin1String(name)));
            for (const QString& entry : folder.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
                left << QLatin1String(name) + u'/' + entry;
        }
        return left;
    }
    // The links of the page of dst as the engine reads them (page space, origin at the top left).
    QList<JumpLink> engineLinks(int page) {
        // The provider is one shared instance, so the document is cleared again before returning
        // and the next export does not find dst still loaded. The page counts from 0.
        PDFProvider& provider = PDFProvider::instance();
        EXPECT_TRUE(provider.loadDocument(dst));
        const QList<JumpLink> links = pdfPageLinks(provider, page, provider.getChapterCount());
        provider.clearMuPDF();
        return links;
    }
};

TEST_F(ExportUtilsTest, WithoutAMarkAllPagesAreAByteCopy) {
    ASSERT_TRUE(run(ExportHandwritingPages::all));
    // cmp ends with 0 when the two files are equal in every byte.
    EXPECT_EQ(iw::test::runProgram(QStringLiteral("cmp"), {src, dst}).exitCode, 0);
    // No stamping message appears, as there is no mark, and the output path comes with the success
    // message alone.
    const std::vector<Message> expected{{0, "", ExportDialogType::init, 0},
                                        {100, "", ExportDialogType::progress, 0},
                                        {100, dst, ExportDialogType::success, 0}};
    EXPECT_EQ(messages, expected);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

TEST_F(ExportUtilsTest, CustomPagesWithoutAMarkKeepTheirOrderAndEachExportedLinkOnce) {
    // The list holds source pages counted from 1, in the order they are to have in the output.
    ASSERT_TRUE(run(ExportHandwritingPages::custom, {3, 1}));
    EXPECT_EQ(peerPageCount(dst), 2);
    EXPECT_TRUE(peerText(dst, 1).contains(QStringLiteral("page 3")));
    EXPECT_TRUE(peerText(dst, 2).contains(QStringLiteral("page 1")));
    const QList<PeerPage> pages = peerPages(dst);
    ASSERT_EQ(pages.size(), 2);
    // Output page 1 (source page 3): its link to page 1 goes to output page 2; the link to page 2
    // and "HTTPS://x.org" (not a web address as written) are gone; the web link stays.
    ASSERT_EQ(pages[0].links.size(), 2);
    // An inner link is noted by its target and a web link by its address. Sorting makes the check
    // independent of the order in which the links are stored. The "1" is output page 2, because
    // these targets count from 0.
    QStringList kept;
    for (const PeerLink& link : pages[0].links) kept << (link.uri.isEmpty() ? QString::number(link.toPage) : link.uri);
    kept.sort();
    EXPECT_EQ(kept, (QStringList{QStringLiteral("1"), QStringLiteral("https://example.org")}));
    EXPECT_TRUE(pages[1].links.isEmpty()) << "the link of page 1 leads to page 2, which is not exported";
    EXPECT_TRUE(peerCheckClean(dst));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

TEST_F(ExportUtilsTest, AMarkedPageGrowsToTheTabletShapeUnderOneStampInTheChosenColour) {
    writeMark();
    const struct {
        // The limits leave room for smoothing at the edges: a strong channel has to reach 200 and
        // a weak one may go up to 60.
        ExportHandwritingColor color;
        bool (*inked)(QRgb);
    } cases[] = {
        {ExportHandwritingColor::red, [](QRgb c) { return qRed(c) >= 200 && qGreen(c) <= 60 && qBlue(c) <= 60; }},
        {ExportHandwritingColor::blue, [](QRgb c) { return qBlue(c) >= 200 && qRed(c) <= 60 && qGreen(c) <= 60; }},
        {ExportHandwritingColor::original, [](QRgb c) { return qRed(c) <= 60 && qGreen(c) <= 60 && qBlue(c) <= 60; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(plugin_note::toString(c.color).toStdString());
        // The output of the previous colour is removed, so the checks cannot pass on an old file.
        QFile::remove(dst);
        ASSERT_TRUE(run(ExportHandwritingPages::all, {}, c.color));
        const QList<PeerPage> pages = peerPages(dst);
        ASSERT_EQ(pages.size(), 3);
        // The mark's shape is 1404 x 1872, three to four, so a page 612 wide has to be 816 high.
        // The missing 24 units are split evenly: 0 - 12 = -12 below and 792 + 12 = 804 above.
        EXPECT_EQ(pages[0].mediaBox, (QJsonArray{0, -12, 612, 804}));
        EXPECT_EQ(pages[0].stamps, QStringList{QStringLiteral("Inkwarden")});
        EXPECT_EQ(pages[1].mediaBox, (QJsonArray{0, 0, 612, 792})) << "page 2's mark is empty";
        EXPECT_TRUE(pages[1].stamps.isEmpty());
        // The ink block of the 1404 x 1872 mark on the 612 x 816 grown page.
        const double scale = 612.0 / 1404;
        const QImage picture = peerPicture(dst, 1, file("page1.png"));
        ASSERT_EQ(picture.size(), QSize(612, 816));
        const QPoint inkCentre(int((iw::test::kMarkInkBlock.x0 + iw::test::kMarkInkBlock.x1) / 2 * scale),
                               int((iw::test::kMarkInkBlock.y0 + iw::test::kMarkInkBlock.y1) / 2 * scale));
        EXPECT_TRUE(c.inked(picture.pixel(inkCentre))) << std::hex << picture.pixel(inkCentre);
        EXPECT_TRUE(peerCheckClean(dst));
        if (c.color != ExportHandwritingColor::red) continue;
        // With a single page to stamp, its message goes straight to 98 and names page 1. The
        // messages and links are compared in the red case alone.
        const std::vector<Message> expected{{0, "", ExportDialogType::init, 0},
                                            {98, "", ExportDialogType::mark, 1},
                                            {100, "", ExportDialogType::progress, 0},
                                            {100, dst, ExportDialogType::success, 0}};
        EXPECT_EQ(messages, expected);
        // The link moves with the page's content in the engine's space; its /Rect stays.
        const QList<JumpLink> links = engineLinks(0);
        ASSERT_EQ(links.size(), 1);
        // The link's top edge was 100 from the top of the page, and the new margin of 12 above it
        // makes 112.
        EXPECT_DOUBLE_EQ(links[0].y0, 112);
        EXPECT_EQ(links[0].toPage, 2);
        ASSERT_EQ(pages[0].links.size(), 1);
        // The page grew by moving its box edges outwards and not by shifting its content, so the
        // stored rectangle keeps its numbers. The target is 1 here and 2 above because the two
        // readers count from 0 and from 1.
        EXPECT_EQ(pages[0].links[0].rect, (QJsonArray{72, 672, 200, 692}));
        EXPECT_EQ(pages[0].links[0].toPage, 1);
        EXPECT_EQ(pages[2].links.size(), 3) << "page 3 keeps its links once each (HTTPS://x.org goes)";
    }
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

TEST_F(ExportUtilsTest, AQuarterTurnedPageHandsTheEngineTheMarginsSwapped) {
    writeLinkedPdf(src.toStdString(), 2, "90");
    writeMark();
    const iw::test::LogTail log;
    ASSERT_TRUE(run(ExportHandwritingPages::mark));
    // Shown 792 x 612: the picture needs 12 more on each side of its width (the page's height).
    const QStringList stamps = log.matching(QStringLiteral("addBitmap() called with"));
    ASSERT_EQ(stamps.size(), 1);
    // A shown height of 612 calls for a width of 612 * 4 / 3 = 816, which is 792 + 24. The shown
    // width is the height of the unturned page, so the 12 is handed over as repairHeight and
    // repairWidth stays 0.
    EXPECT_TRUE(stamps[0].contains(QStringLiteral("repairWidth = [0],repairHeight = [12]"))) << stamps[0].toStdString();
    // The mark's second page is empty, so exporting the marked pages leaves page 1 alone.
    EXPECT_EQ(peerPageCount(dst), 1);
}

TEST_F(ExportUtilsTest, FourMarkedPagesReportTheirShareAndARepeatedPageIsStampedOnce) {
    writeLinkedPdf(src.toStdString(), 4);
    writePagedMark(4);
    ASSERT_TRUE(run(ExportHandwritingPages::all));
    // The stamps share the way from 10 to 98 evenly, 88 / 4 = 22 each: 32, 54, 76 and 98.
    EXPECT_EQ(markPercents(), (std::vector<int>{32, 54, 76, 98}));

    QFile::remove(dst);
    // Page 1 is asked for twice. Both copies are in the output, but the stamp goes on the first
    // one alone, and the share is reckoned over one stamp, so the single message says 98.
    ASSERT_TRUE(run(ExportHandwritingPages::custom, {1, 1}));
    const QList<PeerPage> pages = peerPages(dst);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].stamps.size(), 1);
    EXPECT_TRUE(pages[1].stamps.isEmpty());
    EXPECT_TRUE(pages[0].links.isEmpty() && pages[1].links.isEmpty()) << "page 1 links to page 2, not exported";
    EXPECT_EQ(markPercents(), (std::vector<int>{98}));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

TEST_F(ExportUtilsTest, ALongDocumentIsSavedAndReopenedEveryFiftyStamps) {
    writeLinkedPdf(src.toStdString(), 120);
    writePagedMark(120);
    // The log is watched from before the run, because the test counts lines that the export writes
    // on its way.
    const iw::test::LogTail log;
    ASSERT_TRUE(run(ExportHandwritingPages::all));
    // Of 120 stamps, the 50th and the 100th each bring a save into the segment folder. The last 20
    // go into the final save, so there are two such lines and not three.
    EXPECT_EQ(log.matching(QStringLiteral("savePath = [") + utils::exportCacheDir() + u'/' +
                           QLatin1String(utils::kExportSegmentFolder))
                  .size(),
              2);
    ASSERT_FALSE(markPercents().empty());
    EXPECT_EQ(markPercents().back(), 98);
    // The segment folder itself has to be gone, which is more than leftovers() can tell, as an
    // empty folder lists nothing there.
    EXPECT_FALSE(QFileInfo::exists(QDir(utils::exportCacheDir()).filePath(QLatin1String(utils::kExportSegmentFolder))));
    EXPECT_EQ(peerPageCount(dst), 120);
    EXPECT_TRUE(peerCheckClean(dst));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
}

// Each failure answers false, writes nothing at dst and leaves nothing in the temporary
// folders; the password is in no log line.
TEST_F(ExportUtilsTest, FailuresLeaveNothingBehind) {
    const std::string password = "s3cret-word";
    const QString encrypted = file("Locked.pdf");
    // The locked copy is made from the three-page document before the table runs. A case below
    // rewrites Book.pdf with 60 pages, and the copy keeps its three.
    iw::test::writeEncryptedPdf(src.toStdString(), encrypted.toStdString(), password);
    const struct {
        const char* name;
        std::function<bool(ExportUtilsTest&)> run;
    } cases[] = {
        {"wrong password",
         [&](ExportUtilsTest& t) {
             // src changes before the mark is written, so that the mark lies beside the locked
             // document.
             t.src = encrypted;
             t.writeMark();
             return t.run(ExportHandwritingPages::all, {}, ExportHandwritingColor::red, QStringLiteral("wrong-word"));
         }},
        {"cancelled before it starts",
         [](ExportUtilsTest& t) {
             t.writeMark();
             t.cancelled.setValue(true);
             return t.run(ExportHandwritingPages::all);
         }},
        // The worker reads the cancel at the latest in the pause before the 50th stamp.
        {"cancel at the first stamp",
         [](ExportUtilsTest& t) {
             // Sixty marked pages reach past the pause before the 50th stamp, so the cancel is
             // certain to be read before the export ends.
             writeLinkedPdf(t.src.toStdString(), 60);
             t.writePagedMark(60);
             // The flag is set from inside the progress callback, as soon as the first stamping
             // message arrives.
             t.onMessage = [&t](const Message& m) {
                 if (std::get<2>(m) == ExportDialogType::mark) t.cancelled.setValue(true);
             };
             return t.run(ExportHandwritingPages::all);
         }},
        {"empty custom list", [](ExportUtilsTest& t) { return t.run(ExportHandwritingPages::custom, {}); }},
        {"mark without a mark file", [](ExportUtilsTest& t) { return t.run(ExportHandwritingPages::mark); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const iw::test::LogTail log;
        // The cases change src, the flag, the hook and the mark files, so each one starts from the
        // same state. A mark left by an earlier case would give "mark without a mark file"
        // something to export.
        src = file("Book.pdf");
        cancelled.setValue(false);
        onMessage = {};
        QFile::remove(src + ".mark");
        QFile::remove(encrypted + ".mark");
        EXPECT_FALSE(c.run(*this));
        EXPECT_FALSE(QFileInfo::exists(dst));
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
        // Both the right and the wrong password are searched for, in a log that is set up anew for
        // each case.
        EXPECT_TRUE(log.matching(QString::fromStdString(password)).isEmpty());
        EXPECT_TRUE(log.matching(QStringLiteral("wrong-word")).isEmpty());
    }
    // The right password opens it.
    src = encrypted;
    // The reset at the head of the loop does not run again after the last case, so the state is
    // set by hand here. The locked document also needs its mark anew, since the loop removed it.
    cancelled.setValue(false);
    writeMark();
    const iw::test::LogTail log;
    EXPECT_TRUE(run(ExportHandwritingPages::all, {}, ExportHandwritingColor::red, QString::fromStdString(password)));
    EXPECT_EQ(peerPageCount(dst), 3);
    EXPECT_TRUE(log.matching(QString::fromStdString(password)).isEmpty());
}

TEST_F(ExportUtilsTest, ExportPathsNumberATakenName) {
    const QString folder = file("picked");
    EXPECT_EQ(utils::getExportPath(QStringLiteral("/docs/report.pdf"), folder), folder + QStringLiteral("/report.pdf"));
    // Opening for writing creates the file but not its folder, so the folder has to exist by now.
    // The temporary QFile closes at once and leaves an empty file, which is enough to take the
    // name.
    QFile(folder + QStringLiteral("/report.pdf")).open(QIODevice::WriteOnly);
    EXPECT_EQ(utils::getExportPath(QStringLiteral("/docs/report.pdf"), folder), folder + QStringLiteral("/report(1).pdf"));
    QFile(folder + QStringLiteral("/report(1).pdf")).open(QIODevice::WriteOnly);
    // With report.pdf and report(1).pdf both present, the number goes on to the first free one, 2.
    EXPECT_EQ(utils::getExportPath(QStringLiteral("/docs/report.pdf"), folder), folder + QStringLiteral("/report(2).pdf"));
    QFile(folder + QStringLiteral("/README")).open(QIODevice::WriteOnly);
    // The number goes in front of the extension, and at the very end when the name has none.
    EXPECT_EQ(utils::getExportPath(QStringLiteral("/docs/README"), folder), folder + QStringLiteral("/README(1)"));
    const QString clone = utils::getExportPath(QStringLiteral("/docs/report.pdf"), {}, false);
    EXPECT_EQ(QFileInfo(clone).absolutePath(), QDir(utils::exportCacheDir()).filePath(QLatin1String(utils::kExportTempFolder)));
    // In Qt's permission flags these bits are the rights of the group and of others, so none of
    // them may be set on the folder.
    EXPECT_EQ(QFileInfo(QFileInfo(clone).absolutePath()).permissions() & 0x0077, 0) << "the owner's only";
}

TEST(ExportPaths, AFileInTheSyncFolderIsShownFromTheUserPathAndReported) {
    const QString sync = QStringLiteral("C:/Users/ann/AppData/Roaming/Inkwarden");
    const QString user = QStringLiteral("C:/Users/");
    // The "//?/" prefix is dropped before the path is compared and reported. An empty user path
    // turns the report off even for a file in the sync folder. With a user path that does not lead
    // to the file, the full path is kept and the file still counts as inside.
    const struct {
        QString written;
        QString userPath;
        utils::ReportedExport expected;
    } cases[] = {
        {sync + QStringLiteral("/Document/a.pdf"), user, {sync + QStringLiteral("/Document/a.pdf"), true}},
        {QStringLiteral("//?/") + sync + QStringLiteral("/a.pdf"), user, {sync + QStringLiteral("/a.pdf"), true}},
        {QStringLiteral("D:/Exports/a.pdf"), user, {QStringLiteral("D:/Exports/a.pdf"), false}},
        {sync + QStringLiteral("/a.pdf"), QString(), {sync + QStringLiteral("/a.pdf"), false}},
        {sync + QStringLiteral("/a.pdf"), QStringLiteral("E:/Other/"), {sync + QStringLiteral("/a.pdf"), true}},
    };
    for (const auto& row : cases) {
        const utils::ReportedExport reported = utils::reportedExportPath(row.written, row.userPath, sync);
        EXPECT_EQ(reported.path, row.expected.path) << row.written.toStdString();
        EXPECT_EQ(reported.insideSyncFolder, row.expected.insideSyncFolder) << row.written.toStdString();
    }
}

// Tests put a recording exporter in place of the real one.
TEST(ExportUtilsSeam, AReplacementTakesItsPlaceUntilRemoved) {
    class Recorder : public ExportUtils {
    public:
        // The body is a coroutine, so the call is noted when the task runs. It answers true
        // without touching any file.
        QCoro::Task<bool> exportByPath(QString src, QString, ExportHandwritingColor, QPointer<ui::ObservableBool>,
                                       QList<int>, std::optional<QString>, ExportHandwritingPages, ExportProgress) override {
            calls << src;
            co_return true;
        }
        QStringList calls;
    } recorder;
    ExportUtils::replace(&recorder);
    EXPECT_EQ(&ExportUtils::instance(), &recorder);
    // The recorder is a local object, so it has to be taken out before the test ends, or
    // instance() would go on returning something that no longer exists.
    ExportUtils::replace(nullptr);
    EXPECT_NE(&ExportUtils::instance(), &recorder);
}

}  // namespace
}  // namespace iw::document::test
