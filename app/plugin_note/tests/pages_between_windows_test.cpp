// Pages between two note windows, as a user would move them: an X server (Xvfb) gives the two
// window processes one clipboard; each process is the test driver (one note window's page
// list as a secondary window), and pastes go through the receiving window's paste menu. The
// test itself is window 9 of the multi-window host when it forges notices.

#include "page_list_fixture.h"

#include <multi_window/multi_window_host.h>
#include <test_support/x_display.h>

#include <QJsonArray>
#include <QProcess>

namespace iw::plugin_note::test_pages {
namespace {

using test::runTask;

class WindowProcess {
public:
    WindowProcess(int id, const QString& notePath, const QProcessEnvironment& environment, const QString& errorLog) {
        process_.setProcessEnvironment(environment);
        process_.setStandardErrorFile(errorLog);
        process_.start(QStringLiteral(IW_PAGE_WINDOW_DRIVER), {QString::number(id), notePath});
    }
    ~WindowProcess() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.write("quit\n");
        if (!process_.waitForFinished(10000)) process_.kill();
        process_.waitForFinished(5000);
    }
    // The next answer line ("" when none came within 90 s); the library's own lines are skipped.
    QString answer() {
        static const QByteArray tag("iw-driver: ");
        const QDeadlineTimer bound(std::chrono::seconds(90));
        while (!bound.hasExpired()) {
            while (process_.canReadLine()) {
                const QByteArray line = process_.readLine().trimmed();
                const qsizetype at = line.indexOf(tag);
                if (at >= 0) return QString::fromUtf8(line.mid(at + tag.size()));
            }
            if (process_.state() == QProcess::NotRunning) break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return {};
    }
    QString run(const QString& command) {
        process_.write(command.toUtf8() + '\n');
        return answer();
    }

private:
    QProcess process_;
};

class PagesBetweenWindowsTest : public note::test_open::NoteOpenTest {
protected:
    void SetUp() override {
        NoteOpenTest::SetUp();
        setClock(nullptr);
        if (!test::XDisplay::available()) GTEST_SKIP() << "no Xvfb";
        display = std::make_unique<test::XDisplay>(test::XDisplay::WindowManager::none, path("x"));
        environment = display->environment();
    }
    void TearDown() override {
        a.reset();
        b.reset();
        display.reset();
        NoteOpenTest::TearDown();
    }
    QString writeNote(const char* name, int count, char prefix) {
        const QString file = path(name);
        test::PagedNotePlan plan;
        plan.pages.resize(std::size_t(count));
        for (int page = 1; page <= count; ++page)
            plan.pages[std::size_t(page - 1)].pageId = std::string(1, prefix) + std::to_string(page);
        test::buildPagedNote(plan).file.writeFile(file.toStdString());
        return file;
    }
    std::unique_ptr<WindowProcess> window(int id, const QString& note) {
        auto process = std::make_unique<WindowProcess>(id, note, environment,
                                                       path(("window" + std::to_string(id) + ".log").c_str()));
        EXPECT_EQ(process->answer(), QStringLiteral("ok ready")) << "window " << id;
        return process;
    }
    QStringList pageIds(const QString& file) const {
        QStringList ids;
        for (int page = 1; page <= note_ffi::fetchTotalPageNumOfNote(file); ++page) ids.append(note_ffi::fetchPageId(file, page));
        return ids;
    }
    QByteArray render(const QString& note, int page) {
        const QString png = path("render.png");
        QFile::remove(png);
        EXPECT_TRUE(runTask(repository->generateThumbnails(note, page, png, 257, 342)));
        return bytesOf(png);
    }
    // Asks the window for its list until it reads `expected` (90 s at most).
    void waitForList(WindowProcess& process, const QString& expected) {
        const QDeadlineTimer bound(std::chrono::seconds(90));
        QString list;
        while ((list = process.run(QStringLiteral("list"))) != expected && !bound.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
        EXPECT_EQ(list.toStdString(), expected.toStdString());
    }
    // What the other process reads from the clipboard once a payload of the format is there:
    // the X server hands a new clipboard owner's data over asynchronously.
    QString clipboardOf(WindowProcess& process, const QString& prefix) {
        const QDeadlineTimer bound(std::chrono::seconds(20));
        QString offered;
        while (!(offered = process.run(QStringLiteral("clipboard"))).startsWith(prefix) && !bound.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        return offered;
    }
    // Lets the windows work for a while (notices that must change nothing).
    static void pause(int ms) {
        const QDeadlineTimer bound(ms);
        while (!bound.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    std::unique_ptr<test::XDisplay> display;
    QProcessEnvironment environment;
    std::unique_ptr<WindowProcess> a;
    std::unique_ptr<WindowProcess> b;
};

TEST_F(PagesBetweenWindowsTest, CutCopyAndPasteBetweenTwoNoteWindows) {
    const QString noteA = writeNote("a.note", 8, 'A');
    const QString noteB = writeNote("b.note", 4, 'B');
    const QByteArray handwriting2 = render(noteA, 2);
    const QByteArray handwriting3 = render(noteA, 3);
    a = window(1, noteA);
    b = window(2, noteB);

    // Cut A's pages 2 and 3, paste them in B before its first page.
    ASSERT_EQ(a->run(QStringLiteral("select 2 3")), QStringLiteral("ok"));
    ASSERT_EQ(a->run(QStringLiteral("cut")), QStringLiteral("ok"));
    const QString prefix = QStringLiteral("ok com.inkwarden.note.pagemove ");
    const QString offered = clipboardOf(*b, prefix);
    ASSERT_TRUE(offered.startsWith(prefix)) << offered.toStdString();
    const json::Json payload = json::Json::parse(offered.mid(prefix.size()).toStdString());
    std::vector<std::string> keys;
    for (const auto& [key, value] : payload.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"windowsId", "notePath", "action", "data", "transferId", "pageIds"}));
    EXPECT_EQ(payload["windowsId"], 1);
    EXPECT_EQ(payload["notePath"], noteA.toStdString());
    EXPECT_EQ(payload["action"], "page-move");
    ASSERT_EQ(payload["data"].size(), 2u);
    std::vector<std::string> pageKeys;
    for (const auto& [key, value] : payload["data"][0].items()) pageKeys.push_back(key);
    EXPECT_EQ(pageKeys, (std::vector<std::string>{"pageNum", "thumbnailPath", "height", "width", "isCurrent",
                                                  "isSelected", "orien", "pngMD5"}));
    EXPECT_EQ(payload["pageIds"], (json::Json{"A2", "A3"}));
    const QString cutTransfer = QString::fromStdString(payload["transferId"].get<std::string>());

    ASSERT_EQ(b->run(QStringLiteral("paste 0")), QStringLiteral("ok"));
    waitForList(*a, QStringLiteral("ok pages 1 2 3 4 5 6 selected"));
    EXPECT_EQ(pageIds(noteB), (QStringList{"A2", "A3", "B1", "B2", "B3", "B4"}));
    EXPECT_EQ(render(noteB, 1), handwriting2) << "A's handwriting";
    EXPECT_EQ(render(noteB, 2), handwriting3);
    EXPECT_EQ(pageIds(noteA), (QStringList{"A1", "A4", "A5", "A6", "A7", "A8"}));
    EXPECT_EQ(b->run(QStringLiteral("list")).toStdString(), "ok pages 1 2 3 4 5 6 selected");

    // The same cut again: its pages are no longer there.
    const QByteArray bAfterCut = bytesOf(noteB);
    EXPECT_EQ(b->run(QStringLiteral("paste 0")), QStringLiteral("ok"));
    EXPECT_EQ(bytesOf(noteB), bAfterCut);

    // Copy in A, paste in B: A keeps its pages and is deselected, B gains copies with new ids.
    const QByteArray aBeforeCopy = bytesOf(noteA);
    ASSERT_EQ(a->run(QStringLiteral("select 1 2")), QStringLiteral("ok"));
    ASSERT_EQ(a->run(QStringLiteral("copy")), QStringLiteral("ok"));
    const QString copied = QStringLiteral("ok com.inkwarden.note.pageCopy ");
    ASSERT_TRUE(clipboardOf(*b, copied).startsWith(copied)) << "B is offered the copy, not the used cut";
    ASSERT_EQ(b->run(QStringLiteral("paste 6")), QStringLiteral("ok"));
    waitForList(*a, QStringLiteral("ok pages 1 2 3 4 5 6 selected"));
    EXPECT_EQ(bytesOf(noteA), aBeforeCopy);
    const QStringList bIds = pageIds(noteB);
    ASSERT_EQ(bIds.size(), 8);
    for (const QString& id : {bIds[5], bIds[6]}) {
        EXPECT_FALSE(QStringList({"A1", "A4", "A2", "A3", "B1", "B2", "B3", "B4"}).contains(id)) << id.toStdString();
    }

    // Cut and paste inside A: moved, and no notice takes the pages away afterwards.
    ASSERT_EQ(a->run(QStringLiteral("select 1")), QStringLiteral("ok"));
    ASSERT_EQ(a->run(QStringLiteral("cut")), QStringLiteral("ok"));
    ASSERT_EQ(a->run(QStringLiteral("paste 4")), QStringLiteral("ok"));
    pause(1500);
    EXPECT_EQ(pageIds(noteA), (QStringList{"A4", "A5", "A6", "A1", "A7", "A8"}));

    // Forged notices, the real one replayed, and one after a newer copy change nothing.
    multi_window::MultiWindowHost& host = multi_window::MultiWindowHost::instance();
    host.start(9);
    ASSERT_EQ(a->run(QStringLiteral("select 2")), QStringLiteral("ok"));
    ASSERT_EQ(a->run(QStringLiteral("cut")), QStringLiteral("ok"));
    const QString pendingCut = QString::fromStdString(
        json::Json::parse(clipboardOf(*b, prefix).mid(prefix.size()).toStdString())["transferId"].get<std::string>());
    const QByteArray aBefore = bytesOf(noteA);
    host.invokeMethod(1, QStringLiteral("notifyOtherWinNoteRefresh"));
    host.invokeMethod(1, QStringLiteral("notifyOtherWinNoteRefresh"), QJsonArray{QStringLiteral("wrong")});
    host.invokeMethod(1, QStringLiteral("notifyOtherWinNoteRefresh"), QJsonArray{cutTransfer});
    ASSERT_EQ(a->run(QStringLiteral("copy")), QStringLiteral("ok"));
    host.invokeMethod(1, QStringLiteral("notifyOtherWinNoteRefresh"), QJsonArray{pendingCut});
    pause(2000);
    EXPECT_EQ(bytesOf(noteA), aBefore);
    EXPECT_EQ(a->run(QStringLiteral("list")).toStdString(), "ok pages 1 2 3 4 5 6 selected 2");

    // A payload naming a file that is no existing note leaves B as it was.
    json::Json forged = payload;
    forged["notePath"] = path("absent.note").toStdString();
    const QByteArray bBefore = bytesOf(noteB);
    ASSERT_EQ(b->run(QStringLiteral("offer ") + QString::fromStdString(forged.dump())), QStringLiteral("ok"));
    EXPECT_EQ(b->run(QStringLiteral("paste 0")), QStringLiteral("ok"));
    forged["notePath"] = path("window1.log").toStdString();
    ASSERT_EQ(b->run(QStringLiteral("offer ") + QString::fromStdString(forged.dump())), QStringLiteral("ok"));
    EXPECT_EQ(b->run(QStringLiteral("paste 0")), QStringLiteral("ok"));
    EXPECT_EQ(bytesOf(noteB), bBefore);
}

}  // namespace
}  // namespace iw::plugin_note::test_pages
