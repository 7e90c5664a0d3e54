// The PDF export against a recording PDF engine: batches of 50 pages, names that never
// overwrite, cancelling, failures of the engine, which links reach the PDF, the export's own
// temporary folder and the clearing of what killed exports left; and against the real engine:
// its file, a save it cannot make, and an export killed during its save.

#include "fake_note_data_source.h"

#include <plugin_note/common/global.h>
#include <plugin_note/data/note_repository_impl.h>
#include <plugin_note/data/repositories/pdf_repository_imp.h>
#include <plugin_note/domain/usecases/export_pdf_usecase.h>

#include <core/iw_error.h>
#include <core/program_start.h>
#include <native_library/thread_library.h>
#include <test_support/run_task.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QDirIterator>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>

namespace iw::note {
namespace {

// Every page renders as a small picture; page 51 is landscape; the links are the test's.
class PdfSource : public fakes::FakeNoteDataSource {
public:
    // Answers for the first page of the list alone, so the list must not be empty. The 1090 for
    // page 51 is what turns the fourth page of TheEnginesFilePassesPeerChecks to 1872 by 1404.
    QCoro::Task<QList<PageOrienEntity>> getPagesOrienInfo(QString, QList<int> pages) override {
        co_return QList<PageOrienEntity>{{pages.first(), pages.first() == 51 ? 1090 : 0}};
    }
    // The page number becomes the red value, so a rendered page can be told by its colour: page 2
    // is (2, 40, 90), which the last test looks for in the finished PDF.
    QCoro::Task<bool> generateThumbnails(QString, int page, QString png, int, int) override {
        ++renders;
        // The hook runs after the count and before the picture is saved, so a test can cancel or
        // remove a folder in the middle of a chosen render. The check is needed because calling an
        // empty std::function throws.
        if (afterRender) afterRender(renders);
        QImage picture(14, 18, QImage::Format_RGB32);
        picture.fill(QColor(page, 40, 90));
        co_return picture.save(png);
    }
    QCoro::Task<QString> fetchNoteFileId(QString) override { co_return QStringLiteral("F1"); }
    QCoro::Task<QList<LinkModel>> getNoteLinkForExport(QString, QList<int>) override { co_return links; }
    QCoro::Task<QList<ExternalLinkModel>> getExternalLinkForExport(QString, QList<int>) override { co_return externals; }

    // Runs on over all exports that share this source; a hook that waits for a certain render must
    // allow for the earlier ones.
    int renders = 0;
    std::function<void(int)> afterRender;
    QList<LinkModel> links;
    QList<ExternalLinkModel> externals;
};

// Asks qpdf, a reader independent of the engine, for the page count. A non-zero exit code, as for
// a file it cannot read, gives -1, which no expected count matches.
int pagesOf(const QString& pdf) {
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), pdf});
    qpdf.waitForFinished();
    return qpdf.exitCode() == 0 ? QString::fromLatin1(qpdf.readAllStandardOutput()).trimmed().toInt() : -1;
}

// Counts the pages of each merged file (qpdf reads them) and the links; save writes a byte.
class RecordingPdf : public PdfRepository {
public:
    bool createPDFDocument() override { return opens; }
    // The pages are counted during the call because the merged file is the export's temporary one
    // and may be gone once the export returns. A refused merge is recorded too.
    bool mergPDF(const QString& path) override {
        merged.push_back(pagesOf(path));
        return mergeAnswer;
    }
    bool createPdfLink(int page, const QRectF& rect, int destPage, const QString& uri) override {
        made.push_back({page, rect, destPage, uri});
        return true;
    }
    // Fails by throwing when saveError is set, or by returning false when the file cannot be
    // written. The one byte matters: it gives the file content, so the next export to the same
    // name has to move on to a numbered one.
    bool save(const QString& path) override {
        if (saveError) throw IwError(QStringLiteral("save: cannot save ") + path);
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("%") == 1;
    }
    void clearCache() override { ++clears; }

    // One createPdfLink call as it arrived. The page counts from 0, and an empty uri stands for a
    // link to destPage. The defaulted comparison lets a test compare the whole vector, order
    // included.
    struct Link {
        int page;
        QRectF rect;
        int destPage;
        QString uri;
        bool operator==(const Link&) const = default;
    };
    // These three switches start in the succeeding state; a test that flips one must flip it back
    // before it provokes the next failure.
    bool opens = true;
    bool mergeAnswer = true;
    bool saveError = false;
    std::vector<int> merged;
    std::vector<Link> made;
    int clears = 0;
};

// Runs the real use case and note repository between a fake source and a recording engine. The
// source and the engine must stay declared above useCase, whose initializer copies their pointers.
class ExportPdfTest : public ::testing::Test {
public:
    // The note root is state of the whole process, so TearDown resets it; otherwise a later test
    // would start with the path of a temporary folder that has been deleted.
    void SetUp() override { Global::setNoteRootDir(folder.path()); }
    void TearDown() override { Global::reset(); }
    // Lists the pages 1 to the given count; 0 gives an empty list, which the failure test uses.
    // The name may contain a subfolder, as in "b/a.pdf", but the subfolder has to exist.
    ExportPDFParams params(int pages, const QString& name = QStringLiteral("out.pdf")) const {
        QList<int> list;
        for (int page = 1; page <= pages; ++page) list.append(page);
        return {.pdfPath = folder.filePath(name), .notePath = QStringLiteral("/notes/diary.note"), .pageList = list};
    }
    // Names of the page folders now in the cache. QDir sorts by name unless told otherwise, so the
    // result can be compared with an ordered list.
    static QStringList exportFolders() {
        const QString cache = test::runTask(Global::noteCacheFilePath());
        return QDir(cache).entryList({QStringLiteral("pdf-*")}, QDir::Dirs);
    }
    Result<QString> run(ExportPDFParams p) { return test::runTask(useCase.call(std::move(p))); }

    std::shared_ptr<PdfSource> source = std::make_shared<PdfSource>();
    std::shared_ptr<RecordingPdf> pdf = std::make_shared<RecordingPdf>();
    ExportPDFUseCase useCase{pdf, std::make_shared<NoteRepositoryImpl>(source)};
    QTemporaryDir folder;
};

TEST_F(ExportPdfTest, BatchesOfFiftyPages) {
    // Kept in a variable because run takes a copy: progress is held by pointer, so the value can
    // still be read through this object after the export.
    ExportPDFParams fiftyOne = params(51);
    const Result<QString> written = run(fiftyOne);
    ASSERT_TRUE(written.isValue()) << written.failureRef().message().toStdString();
    EXPECT_EQ(written.valueRef(), folder.filePath(QStringLiteral("out.pdf")));
    // One page over the limit: 51 pages make a batch of 50 and a batch of 1. Exactly 50 pages,
    // below, must make a single batch.
    EXPECT_EQ(pdf->merged, (std::vector<int>{50, 1}));
    EXPECT_DOUBLE_EQ(fiftyOne.progress->progress(), 1.0);
    EXPECT_TRUE(exportFolders().isEmpty()) << "the pages' folder is removed";

    // The recorder adds to the same vector for each export, so the first export's batches have to
    // go before the second is checked.
    pdf->merged.clear();
    ASSERT_TRUE(run(params(50)).isValue());
    EXPECT_EQ(pdf->merged, (std::vector<int>{50})) << "no empty second batch";
}

TEST_F(ExportPdfTest, NamesNeverOverwriteAFileWithContent) {
    // The temporary QFile closes at the end of the statement and leaves a file of zero bytes. Such
    // a file does not count as taken, so the export keeps the name.
    QFile(folder.filePath(QStringLiteral("empty.pdf"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(run(params(1, QStringLiteral("empty.pdf"))).valueRef(), folder.filePath(QStringLiteral("empty.pdf")));
    // Each save leaves one byte behind, so the same request yields out.pdf, then out(1).pdf, then
    // out(2).pdf.
    EXPECT_EQ(run(params(1)).valueRef(), folder.filePath(QStringLiteral("out.pdf")));
    EXPECT_EQ(run(params(1)).valueRef(), folder.filePath(QStringLiteral("out(1).pdf")));
    EXPECT_EQ(run(params(1)).valueRef(), folder.filePath(QStringLiteral("out(2).pdf")));
}

TEST_F(ExportPdfTest, FailuresEndTheExportWithoutOutput) {
    // Returns the failure's message, or "written" and the path if the export succeeded, so an
    // unexpected success shows up in the comparison instead of reading a failure that is not
    // there.
    const auto failureOf = [this](int pages) {
        const Result<QString> result = run(params(pages));
        return result.isFailure() ? result.failureRef().message() : QStringLiteral("written ") + result.valueRef();
    };
    EXPECT_EQ(failureOf(0), QStringLiteral("导出的页面为空！"));

    // Each cause is switched back before the next, so every message can be put down to one cause.
    pdf->opens = false;
    EXPECT_EQ(failureOf(2), QStringLiteral("createPDF failed"));
    pdf->opens = true;

    pdf->mergeAnswer = false;
    EXPECT_TRUE(failureOf(2).startsWith(QStringLiteral("mergPDF failed")));
    pdf->mergeAnswer = true;

    // Here the engine throws instead of returning false; the export has to turn the exception into
    // a failure that keeps its message.
    pdf->saveError = true;
    EXPECT_TRUE(failureOf(2).startsWith(QStringLiteral("save: cannot save")));
    pdf->saveError = false;

    // Earlier exports of this test may already have counted renders; without the reset the count
    // could be past 2 and the hook would never cancel.
    source->renders = 0;
    // Cancels from inside the second of five renders. That render still finishes, and the count of
    // 2 below shows that no third one starts.
    source->afterRender = [this](int renders) {
        if (renders == 2) useCase.cancel();
    };
    // Only an increase is checked, since the number of times an export closes the engine's
    // document is not part of the test.
    const int clearsBefore = pdf->clears;
    EXPECT_EQ(failureOf(5), QStringLiteral("cancel"));
    EXPECT_EQ(source->renders, 2);
    EXPECT_GT(pdf->clears, clearsBefore) << "the engine's document is closed";
    // The failing exports all asked for out.pdf, so this single check at the end covers every one
    // of them.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("out.pdf"))));
    EXPECT_TRUE(exportFolders().isEmpty());
}

TEST_F(ExportPdfTest, OnlyPageLinksOfThisNoteAndWebAddressesReachThePdf) {
    // Builds a link that differs only in what decides its fate: type, file id, address and page
    // index. The rectangle is given as left, top, right, bottom.
    const auto noteLink = [](int type, const QString& fileId, const QString& filePath, int index) {
        LinkModel model;
        model.link.type = type;
        model.link.fileId = fileId;
        model.link.filePath = filePath;
        model.link.index = index;
        model.link.destPageNum = 4;
        model.link.rect = {10, 20, 110, 60};
        return model;
    };
    // The source names this note F1. The first link is kept as a page link, the second belongs to
    // another note, the third has another type, the fourth is a web address, and the fifth has a
    // scheme that is not let through.
    source->links = {noteLink(0, QStringLiteral("F1"), QString(), 1), noteLink(0, QStringLiteral("F2"), QString(), 1),
                     noteLink(1, QStringLiteral("F1"), QString(), 1),
                     noteLink(4, QString(), QStringLiteral("https://example.org/a"), 2),
                     noteLink(4, QString(), QStringLiteral("file:///etc/passwd"), 3)};
    const auto external = [](const QString& url, int index) {
        ExternalLinkModel model;
        model.link.url = url;
        model.link.index = index;
        model.link.destPageNum = 7;
        model.link.rect = {1, 2, 3, 4};
        return model;
    };
    // The web address is kept with its uri, "none" becomes a plain link to page 7, and the last
    // two schemes are dropped.
    source->externals = {external(QStringLiteral("https://example.org/b"), 5), external(QStringLiteral("none"), 5),
                         external(QStringLiteral("javascript:alert(1)"), 5), external(QStringLiteral("myapp://x"), 5)};
    // Six pages cover the indexes 0 to 5, so all links lie on exported pages and one that is
    // missing was dropped for its kind, not for its page.
    const Result<QString> written = run(params(6));
    ASSERT_TRUE(written.isValue()) << written.failureRef().message().toStdString();
    // QRectF built from two corners: (10, 20) and (110, 60) make a box 100 wide and 40 high.
    // Passing the four numbers directly would take the last two as width and height.
    const QRectF box(QPointF(10, 20), QPointF(110, 60));
    const QRectF small(QPointF(1, 2), QPointF(3, 4));
    // The order counts as well: the note's links come first, then the external ones. A web link
    // still carries its destPage, here 4 and 7.
    EXPECT_EQ(pdf->made, (std::vector<RecordingPdf::Link>{{1, box, 4, QString()},
                                                          {2, box, 4, QStringLiteral("https://example.org/a")},
                                                          {5, small, 7, QStringLiteral("https://example.org/b")},
                                                          {5, small, 7, QString()}}));
}

TEST_F(ExportPdfTest, EachExportHasAFolderOfItsOwn) {
    const QString cache = test::runTask(Global::noteCacheFilePath());
    QFile marker(cache + QStringLiteral("/marker"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    // The output name has nothing before its extension. Removing this export's page folder must
    // still leave the cache folder itself and the marker in it alone.
    EXPECT_TRUE(run(params(2, QStringLiteral(".pdf"))).isValue());
    EXPECT_TRUE(QFileInfo::exists(cache + QStringLiteral("/marker")));

    // Two exports of one name at once: the second starts while the first renders.
    auto second = std::make_shared<RecordingPdf>();
    // Has an engine of its own but shares the source. The outputs lie in different folders under
    // the same file name, so only the temporary page folders could collide.
    ExportPDFUseCase other{second, std::make_shared<NoteRepositoryImpl>(source)};
    QDir(folder.path()).mkdir(QStringLiteral("b"));
    // A QCoro task starts running when it is called, so both exports are under way before the
    // first runTask waits for one of them.
    QCoro::Task<Result<QString>> first = useCase.call(params(3, QStringLiteral("a.pdf")));
    QCoro::Task<Result<QString>> next = other.call(params(3, QStringLiteral("b/a.pdf")));
    EXPECT_TRUE(test::runTask(std::move(first)).isValue());
    EXPECT_TRUE(test::runTask(std::move(next)).isValue());
    // This engine has already recorded the two-page export above, hence only the last entry is
    // checked; the second engine is new and must hold exactly one batch of 3.
    EXPECT_EQ(pdf->merged.back(), 3);
    EXPECT_EQ(second->merged, (std::vector<int>{3}));
}

// Dates a file or folder an hour before this program started, as one a killed earlier run left.
void leftByAnEarlierRun(const QString& path) {
    // Measured from the program's start and not from now, since the start is what separates an
    // earlier run's leftovers from this run's files.
    const timespec before{static_cast<time_t>(programStartTime().toSecsSinceEpoch() - 3600), 0};
    const timespec times[2] = {before, before};
    // Sets both access and modification time. A failed ASSERT leaves only this helper; the calling
    // test goes on.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Hidden entries are listed too, so a leftover whose name begins with a dot cannot go unnoticed.
QStringList namesIn(const QString& folder, QDir::Filters filters) {
    return QDir(folder).entryList(filters | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Beside the output, an earlier run's siblings of the path and of its numbered names go; others
// stay: another export's, and this program's own. In the cache, the first look of a process at
// it removes an earlier run's page folders, but not one whose export still holds its lock.
TEST_F(ExportPdfTest, LeftoversOfKilledExportsAreClearedAndNothingElse) {
    // With content at out.pdf the export must pick out(1).pdf, so the clearing has to cover both
    // the requested path and its numbered names.
    writeBytes(folder.filePath(QStringLiteral("out.pdf")), "mine");
    for (const char* name : {"out.pdf.update", "out(1).pdf.update", "other.pdf.update", "out(2).pdf.update"})
        writeBytes(folder.filePath(QLatin1String(name)), "%PDF-partial");
    // out(2).pdf.update is left out on purpose: it keeps its present time and so stands for a
    // sibling that this program is writing.
    for (const char* name : {"out.pdf.update", "out(1).pdf.update", "other.pdf.update"}) leftByAnEarlierRun(folder.filePath(QLatin1String(name)));
    const QString cache = test::runTask(Global::noteCacheFilePath());
    // mkpath makes 1.png a folder as well, so none of the three is empty and removing one takes a
    // recursive delete.
    for (const char* name : {"pdf-killed", "pdf-running", "pdf-young"}) QDir(cache).mkpath(QLatin1String(name) + QStringLiteral("/1.png"));
    // Stands for an export still running in another process. The file name has to be the one the
    // export locks, or the folder would look abandoned.
    QLockFile running(cache + QStringLiteral("/pdf-running/.export.lock"));
    ASSERT_TRUE(running.tryLock(0));
    // Must come after the folders are filled and the lock is taken, because creating an entry sets
    // a folder's modification time to now. pdf-young keeps its present time.
    for (const char* name : {"pdf-killed", "pdf-running"}) leftByAnEarlierRun(cache + u'/' + QLatin1String(name));

    // The cache was already looked at above, and the clearing belongs to a process's first look;
    // the reset makes the next look a first one again. It also drops the note root, which is
    // therefore set anew.
    Global::reset();
    Global::setNoteRootDir(folder.path());
    const Result<QString> written = run(params(2));
    ASSERT_TRUE(written.isValue());
    EXPECT_EQ(written.valueRef(), folder.filePath(QStringLiteral("out(1).pdf")));
    // "other.pdf.update" is old but belongs to another output, and "out(2).pdf.update" is young,
    // so both stay. In the sort order "(" comes before ".", which puts out.pdf last.
    EXPECT_EQ(namesIn(folder.path(), QDir::Files),
              (QStringList{"other.pdf.update", "out(1).pdf", "out(2).pdf.update", "out.pdf"}));
    EXPECT_EQ(exportFolders(), (QStringList{"pdf-running", "pdf-young"}));
    // The lock is given up before its folder is deleted. Both folders survive the export by
    // design, so the test has to remove them itself.
    running.unlock();
    for (const char* name : {"pdf-running", "pdf-young"}) QDir(cache + u'/' + QLatin1String(name)).removeRecursively();
}

// The engine cannot save: the output's folder went away during the export. The failure names
// the path, and nothing is left there or in the cache.
TEST_F(ExportPdfTest, ASaveTheEngineCannotMakeFailsAndLeavesNothing) {
    iw::setNativeLibraryFolder(QStringLiteral(IW_PDF_ENGINE_DIR));
    {
        // The inner block lets go of this engine and its use case before the process-wide library
        // folder is set back below.
        auto engine = std::make_shared<PdfRepositoryImp>(std::make_shared<PdfDataSource>(pdf_engine::newPdfInst()));
        ExportPDFUseCase real{engine, std::make_shared<NoteRepositoryImpl>(source)};
        const QString target = folder.filePath(QStringLiteral("gone"));
        ASSERT_TRUE(QDir().mkpath(target));
        // Render 2 is the last page's, so the folder is there when the export begins and gone by
        // the time the engine saves.
        source->afterRender = [&target](int renders) {
            if (renders == 2) QDir(target).removeRecursively();
        };
        const QString pdf = target + QStringLiteral("/out.pdf");
        const Result<QString> written = test::runTask(real.call({.pdfPath = pdf, .notePath = QStringLiteral("/n.note"), .pageList = {1, 2}}));
        ASSERT_TRUE(written.isFailure()) << written.valueRef().toStdString();
        EXPECT_EQ(written.failureRef().message(), QStringLiteral("save: cannot save ") + pdf);
        // Neither the engine nor the export may bring the vanished folder back in order to save.
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_TRUE(exportFolders().isEmpty()) << exportFolders().join(u' ').toStdString();
    }
    iw::setNativeLibraryFolder({});
}

// An export killed during its save leaves the engine's sibling and its page folder; the next
// export to the path, in a process of its own, clears both, while a file the user put at the path
// meanwhile stays as it is.
TEST(ExportKillTest, AnExportKilledDuringItsSaveLeavesNothingOnceTheNextHasRun) {
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only the child processes get this cache folder. It lies under home, beside the output, so
    // one search finds both kinds of leftovers and the user's own cache is not touched.
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    const QString pdf = home.filePath(QStringLiteral("out.pdf"));
    // Runs the driver as a new process and waits up to two minutes. It returns a pointer because a
    // QProcess can be neither copied nor moved, and the caller still needs its exit state and
    // output.
    const auto exportOnce = [&](const QStringList& extra) {
        auto driver = std::make_unique<QProcess>();
        driver->setProcessEnvironment(environment);
        driver->start(QStringLiteral(IW_EXPORT_KILL_DRIVER), QStringList{pdf} + extra);
        driver->waitForFinished(120000);
        return driver;
    };
    // Finds page folders and siblings at any depth under home, hidden ones included, as paths
    // relative to home.
    const auto leftovers = [&] {
        QStringList found;
        QDirIterator it(home.path(), {QStringLiteral("pdf-*"), QStringLiteral("*.update")}, QDir::AllEntries | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) found << QDir(home.path()).relativeFilePath(it.next());
        return found;
    };
    // The kill lands while the sibling exists nearly always; a run that outpaced it is repeated.
    bool killedInSave = false;
    for (int attempt = 0; attempt < 5 && !killedInSave; ++attempt) {
        // An attempt that finished before the kill has left out.pdf; without this removal the next
        // would write to out(1).pdf, whose sibling the check below does not look at.
        QFile::remove(pdf);
        const auto killed = exportOnce({QStringLiteral("kill")});
        // Both conditions are needed: the process died from a signal, and it died while the
        // sibling was in place.
        killedInSave = killed->exitStatus() == QProcess::CrashExit && QFileInfo::exists(pdf + QStringLiteral(".update"));
    }
    ASSERT_TRUE(killedInSave);
    // The filter keeps paths such as "cache/…/pdf-…" and passes over out.pdf.update, which has no
    // "/pdf-" in it.
    ASSERT_EQ(leftovers().filter(QStringLiteral("/pdf-")).size(), 1) << leftovers().join(u' ').toStdString();

    writeBytes(pdf, "mine");
    // Writes out(1).pdf, as out.pdf now has content, and yet has to clear the sibling of out.pdf,
    // the path it was asked for.
    const auto next = exportOnce({});
    ASSERT_EQ(next->exitCode(), 0) << next->readAllStandardError().toStdString();
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    QFile mine(pdf);
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), "mine");
    EXPECT_EQ(pagesOf(home.filePath(QStringLiteral("out(1).pdf"))), 3);
}

// If qpdf prints no valid JSON the result is an empty object, so the tests see no pages instead of
// crashing.
QJsonObject qpdfJson(const QString& pdf) {
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--json"), pdf});
    qpdf.waitForFinished();
    return QJsonDocument::fromJson(qpdf.readAllStandardOutput()).object();
}

// The pages' MediaBoxes and the kinds of their link annotations, as qpdf reads the file.
struct PeerView {
    QList<QJsonArray> mediaBoxes;
    QList<QStringList> links;  // per page: "page" or the URI
};

// Reads qpdf's JSON: the second element of "qpdf" maps each object to its content, and "pages"
// lists the page objects in document order.
PeerView peerView(const QString& pdf) {
    const QJsonObject json = qpdfJson(pdf);
    const QJsonObject objects = json.value(QStringLiteral("qpdf")).toArray().at(1).toObject();
    // Follows a reference: "5 0 R" is looked up as "obj:5 0 R". An unknown reference gives an
    // empty object.
    const auto objectOf = [&objects](const QString& reference) {
        return objects.value(QStringLiteral("obj:") + reference).toObject().value(QStringLiteral("value")).toObject();
    };
    PeerView view;
    for (const QJsonValue& page : json.value(QStringLiteral("pages")).toArray()) {
        const QJsonObject dictionary = objectOf(page.toObject().value(QStringLiteral("object")).toString());
        view.mediaBoxes.append(dictionary.value(QStringLiteral("/MediaBox")).toArray());
        QStringList links;
        for (const QJsonValue& annotation : dictionary.value(QStringLiteral("/Annots")).toArray()) {
            // A PDF may hold an annotation, and its action below, either in place or as a
            // reference; a JSON string here is a reference.
            const QJsonObject annot = annotation.isString() ? objectOf(annotation.toString()) : annotation.toObject();
            const QJsonValue action = annot.value(QStringLiteral("/A"));
            const QJsonObject a = action.isString() ? objectOf(action.toString()) : action.toObject();
            // qpdf marks a text string with "u:".
            QString uri = a.value(QStringLiteral("/URI")).toString();
            if (uri.startsWith(QStringLiteral("u:"))) uri.remove(0, 2);
            // Anything without a URI is reported as "page", so this does not show which page a
            // link leads to.
            links.append(a.contains(QStringLiteral("/URI")) ? uri : QStringLiteral("page"));
        }
        view.links.append(links);
    }
    return view;
}

TEST_F(ExportPdfTest, TheEnginesFilePassesPeerChecks) {
    iw::setNativeLibraryFolder(QStringLiteral(IW_PDF_ENGINE_DIR));
    {
        auto engine = std::make_shared<PdfRepositoryImp>(std::make_shared<PdfDataSource>(pdf_engine::newPdfInst()));
        ExportPDFUseCase real{engine, std::make_shared<NoteRepositoryImpl>(source)};
        LinkModel toPage;
        toPage.link.type = LinkEntity::notePage;
        toPage.link.fileId = QStringLiteral("F1");
        toPage.link.index = 1;
        toPage.link.destPageNum = 2;
        toPage.link.rect = {10, 20, 110, 60};
        // The copy keeps the file id, target page and rectangle; type, address and index are then
        // replaced.
        LinkModel web = toPage;
        web.link.type = LinkEntity::webAddress;
        web.link.filePath = QStringLiteral("https://example.org/a");
        web.link.index = 2;
        source->links = {toPage, web};
        // Page 51 is the fourth page of the file, so it is found at position 3 of the view.
        QList<int> pages{1, 2, 3, 51};
        const Result<QString> written =
            test::runTask(real.call({.pdfPath = folder.filePath(QStringLiteral("real.pdf")), .notePath = QStringLiteral("/n.note"), .pageList = pages}));
        ASSERT_TRUE(written.isValue()) << written.failureRef().message().toStdString();
        QProcess check;
        check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), written.valueRef()});
        check.waitForFinished();
        // qpdf also exits with a non-zero code for mere warnings, so 0 means it had nothing to
        // report.
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
        EXPECT_EQ(pagesOf(written.valueRef()), 4);
        const PeerView view = peerView(written.valueRef());
        ASSERT_EQ(view.mediaBoxes.size(), 4);
        // The page box is fixed at 1404 by 1872 although the pictures are only 14 by 18; a
        // landscape page swaps the two sides.
        EXPECT_EQ(view.mediaBoxes[0], (QJsonArray{0, 0, 1404, 1872}));
        EXPECT_EQ(view.mediaBoxes[3], (QJsonArray{0, 0, 1872, 1404}));
        // Link indexes count from 0: index 1 lands on the second page and index 2 on the third.
        EXPECT_EQ(view.links, (QList<QStringList>{{}, {QStringLiteral("page")}, {QStringLiteral("https://example.org/a")}, {}}));

        // The page's picture is stored without loss (no JPEG stream): mutool's render shows its
        // colour exactly.
        QFile bytes(written.valueRef());
        ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
        // A stream's dictionary is not compressed in a PDF, so the filter's name would be visible
        // in the raw bytes.
        EXPECT_FALSE(bytes.readAll().contains("/DCTDecode"));
        const QString drawn = folder.filePath(QStringLiteral("page2.png"));
        QProcess mutool;
        // At 72 dpi one PDF point becomes one pixel, so the drawing has the size of the page box.
        // mutool counts pages from 1.
        mutool.start(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("72"),
                                                QStringLiteral("-o"), drawn, written.valueRef(), QStringLiteral("2")});
        mutool.waitForFinished();
        const QImage page = QImage(drawn);
        ASSERT_EQ(page.size(), QSize(1404, 1872));
        // The middle of 1404 by 1872. The picture has a single colour, and the sum of the three
        // channel differences may reach 3 to allow for rounding in the render.
        const QColor centre = page.pixelColor(702, 936);
        EXPECT_LE(std::abs(centre.red() - 2) + std::abs(centre.green() - 40) + std::abs(centre.blue() - 90), 3);
    }
    iw::setNativeLibraryFolder({});
}

}  // namespace
}  // namespace iw::note
