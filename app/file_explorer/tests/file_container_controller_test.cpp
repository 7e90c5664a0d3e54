// The file container controller offscreen on a sync world with the fake clock: listing and its
// retries, navigation in the target-folder mode, the clipboard payloads, copies, moves,
// deletes, new folders, imports through a picker seam, and the stored order.

#include "browser_fixture.h"

#include "file_explorer/file_browser.h"
#include "file_explorer/file_container_controller.h"
#include "file_explorer/file_names.h"
#include "file_explorer/recent_file_manager.h"

#include "core/clock.h"
#include "lib_base/database/recent_file_dao.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/settings_service.h"
#include "lib_base/translation.h"
#include "lib_base/ui/message_dialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>

#include <cerrno>

namespace iw::file_explorer::test {
namespace {

// Runs the coroutines of a FileContainerController to their end on the world's disk and compares
// the names, contents and toasts that result. The fixture holds the seams from which controller()
// builds one: the picker answers from `picked`, the question about names from `confirm`, and
// `offered` keeps what was asked. A test that replaces a seam does so before it calls
// controller(), while `picked` and `confirm` are read at the call and may change between two
// imports.
class ControllerTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        // Starts from the default seams and replaces the two that would ask the user; the others
        // stay as they are unless a test changes them.
        seams = defaultContainerSeams();
        // A copy: QCoro moves from what co_return names.
        seams.pickFiles = [this]() -> QCoro::Task<std::optional<QStringList>> { co_return std::optional<QStringList>(picked); };
        seams.confirmIllegalNames = [this](QList<IllegalName> names) -> QCoro::Task<bool> {
            // Recorded before the answer, so a refused question counts too and the tests can index
            // the questions by their order.
            offered.push_back(names);
            co_return confirm;
        };
    }
    // Builds a controller rooted at Note, which is therefore the folder that imports go to and
    // that navigation can't leave upwards.
    std::unique_ptr<FileContainerController> controller() {
        auto made = std::make_unique<FileContainerController>(seams);
        made->changeRootDir(SDirectory::fromPath(disk(QStringLiteral("Note"))));
        return made;
    }
    // The names in the order in which the controller returns them, unsorted here, so that the
    // tests see its filter and its sorting.
    QStringList listed(FileContainerController& container, const QString& relative) {
        QStringList shown;
        for (const FileEntity& entry : run(container.entityList(disk(relative)))) shown << entry.name();
        return shown;
    }
    FileEntity file(const QString& relative) const { return SFile::fromPath(disk(relative)); }
    FileEntity folder(const QString& relative) const { return SDirectory::fromPath(disk(relative)); }
    // The expected toast, built from the translated pattern with the translated name of the
    // operation put in. The test therefore doesn't depend on the language.
    static QString succeeded(const char* key) {
        return iw::trArgs(QStringLiteral("assistant_operate_succeed_hint"), {iw::tr(QString::fromUtf8(key))});
    }
    static QString failed(const char* key) {
        return iw::trArgs(QStringLiteral("assistant_operate_failed_hint"), {iw::tr(QString::fromUtf8(key))});
    }
    std::shared_ptr<SettingsService> settings() const { return DependencyRegistry::instance().find<SettingsService>(); }

    ContainerSeams seams;
    std::optional<QStringList> picked;
    bool confirm = true;
    std::vector<QList<IllegalName>> offered;
};

TEST_F(ControllerTest, RootsAndTheVisibleEntries) {
    QStringList roots;
    for (const FileEntity& entry : run(initRootList())) {
        EXPECT_EQ(entry.kind(), EntityKind::localDirectory);
        roots << entry.path();
    }
    // The order is fixed and not alphabetical: Document comes after Note.
    EXPECT_EQ(roots, (QStringList{disk("Note"), disk("Document"), disk("INBOX"), disk("SCREENSHOT"), disk("EXPORT"), disk("MyStyle")}));

    // The mark beside a document and the folder that begins with a dot are left out of the
    // listing, whereas desktop.ini is an ordinary visible file.
    for (const char* name : {"Note/a.pdf", "Note/a.pdf.mark", "Note/desktop.ini", "Note/.git/config"}) write(QString::fromUtf8(name));
    auto container = controller();
    EXPECT_EQ(listed(*container, QStringLiteral("Note")), (QStringList{"a.pdf", "desktop.ini"}));
    EXPECT_TRUE(container->databaseReady());
}

TEST_F(ControllerTest, AClosedDatabaseChannelIsRetriedTwiceOtherErrorsNot) {
    std::vector<qint64> attempts;
    QString failure = QStringLiteral("Bad state: Channel was closed");
    // The lambda refers to `failure` and `attempts`, so the second half of the test can change the
    // error and clear the times without building a new controller.
    seams.listFolder = [&](QString) -> QCoro::Task<std::vector<FileEntity>> {
        attempts.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(clock().now().time_since_epoch()).count());
        throw IwError(failure);
        // Never reached, but a co_return in the body is what makes this lambda a coroutine.
        co_return {};
    };
    const qint64 start = std::chrono::duration_cast<std::chrono::milliseconds>(clock().now().time_since_epoch()).count();
    auto container = controller();
    EXPECT_TRUE(listed(*container, QStringLiteral("Note")).isEmpty());
    ASSERT_EQ(attempts.size(), 3u);
    EXPECT_EQ(attempts[0] - start, 500) << "the first listing waits for the database";
    EXPECT_EQ(attempts[1] - attempts[0], 200);
    // On the fake clock the attempts fall at 500, 700 and 1100 ms after the start: the first pause
    // is 200 ms and the second 400. After the third failure the list is empty and no exception
    // comes out.
    EXPECT_EQ(attempts[2] - attempts[0], 600);

    attempts.clear();
    // Another error text is not retried: one attempt, and again an empty list.
    failure = QStringLiteral("disk gone");
    EXPECT_TRUE(listed(*container, QStringLiteral("Note")).isEmpty());
    EXPECT_EQ(attempts.size(), 1u);
}

TEST_F(ControllerTest, TheClipboardHoldsTheSelectedUrisInTheFormatOfTheOperation) {
    write(QStringLiteral("Note/a.pdf"));
    write(QStringLiteral("Note/b.pdf"));
    QDir().mkpath(disk(QStringLiteral("Note/sub")));
    auto container = controller();
    // The flag says whether an item is selected. b.pdf is not, so it must be missing, and a.pdf is
    // given twice but must appear once.
    const std::vector<SelectAble> items{{file("Note/a.pdf"), true}, {file("Note/b.pdf"), false}, {folder("Note/sub"), true},
                                        {file("Note/a.pdf"), true}};
    // The separator stands between two addresses, not after the last, and a folder's address ends
    // in a slash.
    const QByteArray expected = "file://" + disk("Note/a.pdf").toUtf8() + "<:|?*>file://" + disk("Note/sub").toUtf8() + "/";
    run(container->addToClipboard(items, true));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(kCopyFormat), expected);
    // A move carries the same bytes as a copy; the format alone tells a paste which of the two is
    // meant.
    run(container->addToClipboard(items, false));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(kMoveFormat), expected);
    // With nothing selected the clipboard is still written: the format is there with empty data,
    // so the earlier addresses are gone.
    run(container->addToClipboard({{file("Note/a.pdf"), false}}, true));
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(kCopyFormat));
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->data(kCopyFormat).isEmpty());
}

TEST_F(ControllerTest, APastedDocumentWithItsMarkIsCopiedOnce) {
    write(QStringLiteral("Note/a.pdf"), "pdf");
    write(QStringLiteral("Note/a.pdf.mark"), "mark");
    auto container = controller();
    // The mark follows its document anyway and is also named in the list. A second copy of it
    // would have to appear as a numbered file, which the names below rule out. The target folder
    // doesn't exist before the call.
    run(container->batchCopyFile({file("Note/a.pdf"), file("Note/a.pdf.mark")}, disk(QStringLiteral("Document/new"))));
    EXPECT_EQ(names(QStringLiteral("Document/new")), (QStringList{"a.pdf", "a.pdf.mark"}));
    EXPECT_EQ(read(QStringLiteral("Document/new/a.pdf.mark")), "mark");
    EXPECT_EQ(toastTexts(), QStringList{succeeded("assistant_file_manager_copy")});
}

TEST_F(ControllerTest, MovesTakeFreeNamesTheMarkAndTheRecentRowFollow) {
    write(QStringLiteral("Note/report.pdf"), "moved");
    write(QStringLiteral("Note/report.pdf.mark"), "marks");
    // Takes the name in the target folder, so the moved document has to give way and this one must
    // keep its content.
    write(QStringLiteral("Document/report.pdf"), "kept");
    const db::RecentFileDao recent = DependencyRegistry::instance().find<db::AppDatabase>()->recentFileDao();
    run(recent.addLocalRecent(disk(QStringLiteral("Note/report.pdf")), 12));
    auto container = controller();

    run(container->moveFile(file("Note/report.pdf"), disk(QStringLiteral("Document"))));
    // The mark takes the document's new name, report(1).pdf plus .mark, rather than a number of
    // its own, and so the pair stays together.
    EXPECT_EQ(names(QStringLiteral("Document")), (QStringList{"report(1).pdf", "report(1).pdf.mark", "report.pdf"}));
    EXPECT_EQ(read(QStringLiteral("Document/report(1).pdf.mark")), "marks");
    EXPECT_EQ(read(QStringLiteral("Document/report.pdf")), "kept");
    EXPECT_TRUE(names(QStringLiteral("Note")).isEmpty());
    EXPECT_EQ(toastTexts(), QStringList{succeeded("assistant_file_manager_move")});
    // Polled, because the row may follow after the move itself has ended. The page 12 must then be
    // found under the new path.
    EXPECT_TRUE(settleUntil([&] { return run(recent.getPageNoByPath(disk(QStringLiteral("Document/report(1).pdf")))) == 12; }));

    // A plain move: the mark follows under the same name.
    write(QStringLiteral("Note/plain.pdf"));
    write(QStringLiteral("Note/plain.pdf.mark"));
    run(container->moveFile(file("Note/plain.pdf"), disk(QStringLiteral("INBOX"))));
    EXPECT_EQ(names(QStringLiteral("INBOX")), (QStringList{"plain.pdf", "plain.pdf.mark"}));
}

TEST_F(ControllerTest, MovesThatWouldGoNowhereDoNothing) {
    QDir().mkpath(disk(QStringLiteral("Note/dir/inner")));
    write(QStringLiteral("Note/a.pdf"));
    auto container = controller();
    // The three cases in turn: a folder into itself, a folder into one of its own subfolders, and
    // a file into the folder where it already lies.
    run(container->moveFile(folder("Note/dir"), disk(QStringLiteral("Note/dir"))));
    run(container->moveFile(folder("Note/dir"), disk(QStringLiteral("Note/dir/inner"))));
    run(container->moveFile(file("Note/a.pdf"), disk(QStringLiteral("Note"))));
    EXPECT_EQ(names(QStringLiteral("Note")), (QStringList{"a.pdf", "dir"}));
    EXPECT_EQ(names(QStringLiteral("Note/dir")), QStringList{"inner"});
    // Such a move counts neither as a success nor as a failure, so no toast appears.
    EXPECT_TRUE(toastTexts().isEmpty());
}

TEST_F(ControllerTest, DeletesGoToTheTrashADocumentThatStaysKeepsItsMarks) {
    write(QStringLiteral("Note/a.pdf"));
    write(QStringLiteral("Note/a.pdf.mark"));
    write(QStringLiteral("Note/b.txt"));
    auto container = controller();
    // Only the document is named, but its mark has to go to the trash with it.
    run(container->batchDelete({{file("Note/a.pdf"), true}, {file("Note/b.txt"), true}}));
    EXPECT_TRUE(names(QStringLiteral("Note")).isEmpty());
    EXPECT_EQ(QDir(trashFolder() + QStringLiteral("/files")).entryList(QDir::Files, QDir::Name),
              (QStringList{"a.pdf", "a.pdf.mark", "b.txt"}));
    EXPECT_EQ(toastTexts(), QStringList{succeeded("assistant_buttons_delete")});

    // Clears the toast of the first half, so that the count of one below refers to the failed
    // delete.
    ui::EasyFloat::instance().dismiss();
    write(QStringLiteral("Note/c.pdf"));
    write(QStringLiteral("Note/c.pdf.mark"));
    // Both the trash and the plain removal fail for this file, so the document stays on the disk
    // whichever way is tried. Its mark must stay too, or the annotations of a document that still
    // exists would be lost.
    world->files().failOn(FsOp::trash, disk(QStringLiteral("Note/c.pdf")), EBUSY);
    world->files().failOn(FsOp::removeFile, disk(QStringLiteral("Note/c.pdf")), EBUSY);
    run(container->batchDelete({{file("Note/c.pdf"), true}}));
    EXPECT_EQ(names(QStringLiteral("Note")), (QStringList{"c.pdf", "c.pdf.mark"}));
    ASSERT_EQ(toastTexts().size(), 1);
    EXPECT_TRUE(toastTexts()[0].startsWith(failed("assistant_buttons_delete"))) << toastTexts()[0].toStdString();
    // The toast names the path, so that the user learns which item stayed.
    EXPECT_TRUE(toastTexts()[0].contains(disk(QStringLiteral("Note/c.pdf"))));
}

TEST_F(ControllerTest, NewFoldersTakeFreeNamesIllegalNamesAreRefused) {
    auto container = controller();
    run(container->createFolder(disk(QStringLiteral("Note")), QStringLiteral("x")));
    run(container->createFolder(disk(QStringLiteral("Note")), QStringLiteral("x")));
    EXPECT_EQ(names(QStringLiteral("Note")), (QStringList{"x", "x(1)"}));
    // The name is trimmed before it is checked: the message expected below is the one for a:b
    // without the blanks.
    run(container->createFolder(disk(QStringLiteral("Note")), QStringLiteral(" a:b ")));
    EXPECT_EQ(names(QStringLiteral("Note")).size(), 2);
    // The single toast is the refusal, so the two folders created before it showed none.
    EXPECT_EQ(toastTexts(), QStringList{*getIllegalFileNameMsg(QStringLiteral("a:b"))});
}

TEST_F(ControllerTest, ImportsOfferCleanNamesFirst) {
    // Lies beside the container's folders, so the picked files come from elsewhere, as in a real
    // import.
    const QString outside = world->home() + QStringLiteral("/picked");
    QDir().mkpath(outside);
    for (const char* name : {"a:b.txt", ".DS_Store"}) {
        QFile out(outside + u'/' + QString::fromUtf8(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    }
    auto container = controller();

    picked = QStringList{outside + QStringLiteral("/a:b.txt")};
    // The user declines the cleaned name. Nothing may be imported and nothing shown, but the
    // question must have been asked with the old and the new name.
    confirm = false;
    run(container->importFile());
    EXPECT_TRUE(names(QStringLiteral("Note")).isEmpty());
    EXPECT_TRUE(toastTexts().isEmpty());
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], (QList<IllegalName>{{"a:b.txt", "a_b.txt"}}));

    // The same pick again, now accepted: the file arrives as a_b.txt. This is the second question.
    confirm = true;
    run(container->importFile());
    EXPECT_EQ(names(QStringLiteral("Note")), QStringList{"a_b.txt"});
    EXPECT_EQ(toastTexts(), QStringList{succeeded("file_explorer_import")});

    picked = QStringList{outside + QStringLiteral("/.DS_Store")};
    run(container->importFile());
    ASSERT_EQ(offered.size(), 3u);
    // For .DS_Store the question is asked as well, but with no pair of names to show.
    EXPECT_TRUE(offered[2].isEmpty());
    // The fixture's seam keeps the real dialog from opening, so its text is checked here on a
    // dialog that is built but not run. With an empty list it must still show the general sentence
    // and the request to confirm.
    std::unique_ptr<ui::MessageDialog> dialog(illegalNamesDialog(offered[2]));
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(iw::tr(QStringLiteral("file_explorer_illegal_filename_will_be_sanitized")) + u' ' +
                               iw::tr(QStringLiteral("file_explorer_confirm_continue"))));

    // No value means that the picker was cancelled, which is not the same as a list of files.
    picked = std::nullopt;
    ui::EasyFloat::instance().dismiss();
    run(container->importFile());
    EXPECT_TRUE(toastTexts().isEmpty()) << "a cancelled picker shows nothing";
}

TEST_F(ControllerTest, TheStoredOrderIsReadAtTheStart) {
    write(QStringLiteral("Note/small.txt"), "1");
    write(QStringLiteral("Note/large.txt"), "1234567");
    write(QStringLiteral("Note/middle.txt"), "1234");
    // Stored before the controller is built, since it reads the order at its start. The sizes are
    // 7, 4 and 1 bytes, so descending order gives large, middle, small.
    settings()->setSortMode(QStringLiteral("size"));
    settings()->setOrderMode(QStringLiteral("desc"));
    EXPECT_EQ(listed(*controller(), QStringLiteral("Note")), (QStringList{"large.txt", "middle.txt", "small.txt"}));
    // Unknown stored values must not fail: the controller falls back to the name in ascending
    // order.
    settings()->setSortMode(QStringLiteral("bogus"));
    settings()->setOrderMode(QStringLiteral("bogus"));
    auto container = controller();
    EXPECT_EQ(container->getSortedBy(), SortBy::name);
    EXPECT_EQ(container->getOrderBy(), OrderBy::asc);
}

TEST_F(ControllerTest, AFolderBeingMovedCannotBeEntered) {
    QDir().mkpath(disk(QStringLiteral("Note/moving/inner")));
    auto container = controller();
    container->enterMoveMode({folder("Note/moving")});
    // The subfolder is tried first, because the ban covers everything below the moved folder, not
    // just the folder itself. Otherwise it could be chosen as a target inside itself.
    container->openDirectory(folder("Note/moving/inner"));
    container->openDirectory(folder("Note/moving"));
    EXPECT_EQ(container->currentPath(), disk(QStringLiteral("Note")));
    container->exitMoveMode();
    // The same call works once the mode has ended, which shows that the mode was what held it
    // back.
    container->openDirectory(folder("Note/moving"));
    EXPECT_EQ(container->currentPath(), disk(QStringLiteral("Note/moving")));
    run(container->goToParentDirectory());
    // The first step went from Note/moving to Note; this second one starts at the root and must
    // change nothing.
    run(container->goToParentDirectory());
    EXPECT_EQ(container->currentPath(), disk(QStringLiteral("Note"))) << "not above the root";
}

}  // namespace
}  // namespace iw::file_explorer::test
