// Opening files through a route recorder and a recording opener: the route of each kind, the
// pages the recent files keep, the system opener's refusals, and programs confirmed first.

#include "browser_fixture.h"

#include "file_explorer/note_open_impl.h"

#include "lib_base/database/app_database.h"
#include "lib_base/database/recent_file_dao.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/local_paths.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/routing/route_entry.h"
#include "lib_base/translation.h"

namespace iw::file_explorer::test {
namespace {

// Opens files with the ways out of openFile replaced by recorders: pushed routes, the replaced
// current route, the system opener and the question asked before a program runs. A test creates
// its files, opens them and then reads which recorder was reached, so a file taking the wrong way
// shows up as an entry in one list and a gap in another. The recorders live in the fixture, so the
// hooks must be taken out again before it is destroyed. Two plain tests at the end cover path
// shortening and the recognition of programs.
class OpenFileTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        // The pushed page answers at once with an empty result, so an open that awaits its page
        // finishes within run().
        routing::installPageNavigation({.push = {},
                                        .close = {},
                                        .pushForResult = [this](int, const QString& name, const QVariant&) -> QCoro::Task<QVariant> {
                                            pushed << name;
                                            co_return QVariant();
                                        },
                                        .replaceRoute = [this](int, const QString& name, const QVariant&) { current = name; },
                                        .currentRoute = [this](int) { return current; }});
        file_opener::setFileOpener(&opener);
        // The answer is read when the question is asked, so a test can change confirmRun between
        // two opens. It starts as a refusal.
        setRunConfirmation([this](QString path) -> QCoro::Task<bool> {
            asked << path;
            co_return confirmRun;
        });
    }
    // The hooks capture this fixture and the opener is one of its members, so they are removed
    // while both still exist.
    void TearDown() override {
        setRunConfirmation({});
        file_opener::setFileOpener(nullptr);
        routing::installPageNavigation({});
        BrowserTest::TearDown();
    }
    db::RecentFileDao dao() const { return DependencyRegistry::instance().find<db::AppDatabase>()->recentFileDao(); }
    QString opened(const QString& relative, std::optional<int> pageNum = std::nullopt) {
        // Clearing first ties the result to this open alone. When no route was pushed, value(0)
        // gives a null string instead of failing.
        pushed.clear();
        run(openFile(SFile::fromPath(disk(relative)), pageNum));
        return pushed.value(0);
    }
    QStringList pushed;
    QString current = "/home";
    QStringList asked;
    bool confirmRun = false;
    RecordingOpener opener;
};

TEST_F(OpenFileTest, ViewersGetTheirRoutesWithTheKeptPage) {
    write("Note/Kept.note");
    write("Note/New.note");
    // The & and the # have meanings of their own in a route's query, so these names must arrive
    // encoded to stay whole.
    write("Document/Q&A.pdf");
    write("Picture/#1.png");
    run(dao().addLocalRecent(disk("Note/Kept.note"), 3));
    run(dao().addLocalRecent(disk("Document/Q&A.pdf"), 4));
    const QString myscript = run(util::getMyScriptInstalledDirectory());
    const auto note = [&](const char* relative, std::optional<QString> page) {
        routing::QueryPairs pairs{{"notePath", disk(relative)}, {"noteRootPath", util::getLocalPath()}, {"myscriptPath", myscript}};
        // Without a page the pair is left out altogether, not sent empty.
        if (page) pairs.append({"pageNum", *page});
        return routing::routeWithQuery("/noteMainView", pairs);
    };
    // Building the table is what opens the files: the entries are evaluated from top to bottom,
    // and each route is copied out before the next open clears the list. The kept page 3 is used
    // when the caller gives none, and 7 wins when the caller passes it.
    const struct {
        const char* name;
        QString route;
        QString expected;
    } rows[] = {
        {"note with a kept page", opened("Note/Kept.note"), note("Note/Kept.note", "3")},
        {"caller's page wins", opened("Note/Kept.note", 7), note("Note/Kept.note", "7")},
        {"no row, no page", opened("Note/New.note"), note("Note/New.note", std::nullopt)},
        {"pdf", opened("Document/Q&A.pdf"),
         routing::routeWithQuery("/doc_pdfView", {{"path", disk("Document/Q&A.pdf")}, {"lastPageCache", "4"}})},
        {"image", opened("Picture/#1.png"), routing::routeWithQuery("/imageView", {{"path", disk("Picture/#1.png")}})},
    };
    for (const auto& row : rows) EXPECT_EQ(row.route, row.expected) << row.name;
    EXPECT_TRUE(myscript.endsWith("myscriptv4/install")) << myscript.toStdString();
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(OpenFileTest, OtherKindsGoToTheSystemOpener) {
    // "Book.pdf.mark" goes by its last suffix, so the .pdf in the middle does not send it to the
    // PDF viewer. A null route means that nothing was pushed.
    for (const char* relative : {"Document/Book.epub", "Document/Book.pdf.mark", "Document/notes.txt"}) {
        write(relative);
        EXPECT_EQ(opened(relative), QString()) << relative;
    }
    EXPECT_EQ(opener.opened, QStringList({disk("Document/Book.epub"), disk("Document/Book.pdf.mark"), disk("Document/notes.txt")}));

    // When the system has no application for the file, the user gets a hint in a toast; the open
    // itself does not throw.
    opener.answer = file_opener::ResultType::noAppToOpen;
    opened("Document/Book.epub");
    EXPECT_EQ(toastTexts(), QStringList{iw::tr("file_explorer_hint_unsupport")});
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(OpenFileTest, ProgramsAreConfirmedFirst) {
    write("Document/run.sh");
    write("Document/tool");
    // The name "tool" has no suffix, so the owner's execute bit is what marks it as a program,
    // while run.sh is caught by its suffix.
    QFile::setPermissions(disk("Document/tool"), QFile::ReadOwner | QFile::ExeOwner);
    opened("Document/run.sh");
    opened("Document/tool");
    EXPECT_EQ(asked, QStringList({disk("Document/run.sh"), disk("Document/tool")}));
    EXPECT_TRUE(opener.opened.isEmpty());

    // Up to here both questions were answered with no and nothing reached the opener. With a yes
    // the same script goes through.
    confirmRun = true;
    opened("Document/run.sh");
    EXPECT_EQ(opener.opened, QStringList({disk("Document/run.sh")}));
}

TEST_F(OpenFileTest, SecondNoteViewReplacesTheCurrentPageOnce) {
    write("Note/A.note");
    write("Note/B.note");
    run(openFile(SFile::fromPath(disk("Note/A.note")), std::nullopt, true));
    const QString second = routing::routeWithQuery("/page2_view", {{"notePath", disk("Note/A.note")}});
    EXPECT_EQ(current, second);
    // The current route is already a second view, so B is neither put in its place nor pushed as a
    // new page; the route still names A.
    run(openFile(SFile::fromPath(disk("Note/B.note")), std::nullopt, true));
    EXPECT_EQ(current, second) << "already the second view";
    EXPECT_TRUE(pushed.isEmpty());
}

TEST(GetWindowShortPathName, OnlyPathsBeyond260CharactersTakeTheShortForm) {
    const ShortPathForm shortForm = [](const QString&) { return QStringLiteral("/S~1"); };
    // The slash counts too: 1 + 259 = 260 characters keeps its long form, and 1 + 260 = 261 is the
    // first length to be shortened.
    const QString at260 = "/" + QString(259, u'a'), at261 = "/" + QString(260, u'a');
    EXPECT_EQ(getWindowShortPathName(at260, shortForm), at260);
    EXPECT_EQ(getWindowShortPathName(at261, shortForm), "/S~1");
    // With no short form supplied, even a path over the limit comes back unchanged.
    EXPECT_EQ(getWindowShortPathName(at261), at261);
}

TEST(RunsAsProgram, KindsAndExecBit) {
    // Letter case does not matter, as .SH and .AppImage show.
    for (const char* path : {"/x/a.desktop", "/x/a.SH", "/x/a.AppImage", "/x/a.exe", "/x/a.bat", "/x/a.cmd", "/x/a.ps1",
                             "/x/a.js", "/x/a.vbs", "/x/a.jar", "/x/a.msi", "/x/a.lnk"})
        EXPECT_TRUE(runsAsProgram(path)) << path;
    // The whole suffix has to match: .json begins with .js and .shx with .sh, yet neither is a
    // program.
    for (const char* path : {"/x/a.epub", "/x/a.txt", "/x/a.json", "/x/a.shx"}) EXPECT_FALSE(runsAsProgram(path)) << path;
}

}  // namespace
}  // namespace iw::file_explorer::test
