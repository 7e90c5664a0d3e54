// Downloads in the sync world, as a user meets them: the real sync manager against the loopback
// fake cloud; a PDF and its companion seeded as synced, their local copies removed while the
// program was closed, opened from the file browser through the download dialog. Also a local
// copy that needs no download, a dismissed dialog while the cloud stalls, and the error texts.

#include "browser_fixture.h"

#include "file_explorer/download_util.h"
#include "file_explorer/file_errors.h"
#include "file_explorer/note_open_impl.h"

#include "assistant/model/net/net_exception.h"
#include "http_client/http_error.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/routing/route_entry.h"
#include "lib_base/sync_directory/file_system_ops.h"
#include "lib_base/translation.h"
#include "new_sync/sync_manager.h"
#include "new_sync/utils/sync_errors.h"
#include "test_support/wait_until.h"

#include <QApplication>
#include <QTimer>

#include <cerrno>

namespace iw::file_explorer::test {
namespace {

// Opens cloud records through openFile while page navigation is replaced by a recorder, so a
// document that opens shows up as a route name in `pushed`. Files are seeded as synced, and a
// local copy is removed inside whileClosed where a download is wanted. The call runs detached and
// reports its end through a shared flag, while the test finds the download dialog among the
// top-level widgets and watches or dismisses it. Waiting goes through waitFor, which also moves
// the fake clock.
class DownloadTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        // The push answers at once with an empty value, so openFile is not held up by a page
        // nobody closes. The lambda captures the fixture, which is why TearDown installs an empty
        // navigation.
        routing::installPageNavigation({.push = {},
                                        .close = {},
                                        .pushForResult = [this](int, const QString& name, const QVariant&) -> QCoro::Task<QVariant> {
                                            pushed << name;
                                            co_return QVariant();
                                        },
                                        .replaceRoute = {},
                                        .currentRoute = [](int) { return QStringLiteral("/home"); }});
    }
    void TearDown() override {
        // Cancel first, then let the stalled requests go, then turn the loop, so that leftover
        // work can end while the world and the recorder still exist.
        file_sync::SyncManager::instance()->cancelFirstSync();
        world->fakeCloud().releaseStalled();
        // The condition never holds, so this is a plain wait of 400 turns: 400 ms on the fake
        // clock.
        waitFor([] { return false; }, 400);
        routing::installPageNavigation({});
        BrowserTest::TearDown();
    }
    static FileDownloadDialog* dialog() {
        // openFile does not hand out its dialog, so it is looked up here; the visibility check
        // passes over one that is closed but not yet deleted. Null means that none is showing.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<FileDownloadDialog*>(widget); found && found->isVisible()) return found;
        }
        return nullptr;
    }
    bool downloadsAsked() const {
        for (const auto& request : world->fakeCloud().requests())
            if (request.path.find("download") != std::string::npos) return true;
        return false;
    }
    // Starts opening the cloud file; done turns true when the call completes.
    void open(const QString& recordPath, std::shared_ptr<bool> done) {
        // The lambda captures nothing on purpose: parameters are copied into the coroutine's
        // frame, whereas captures would die with the temporary lambda at the first suspension. The
        // shared flag stays valid even if the call ends after the test stopped waiting.
        startDetached([](QString path, std::shared_ptr<bool> finished) -> QCoro::Task<> {
            QCoro::Task<> opening = openFile(FileEntity(EntityKind::cloudFile, path));
            co_await std::move(opening);
            *finished = true;
        }(recordPath, done));
    }

    QStringList pushed;
};

// The mark's cloud name differs from its document's in letter case: it comes down under the
// document's case, and its record and cloud entry take that name. In a sub-folder: a rename needs
// its folder's record, and the seeded world leaves the roots without the records a real sync has.
TEST_F(DownloadTest, ACloudOnlyPdfBringsItsMarkFirstThenOpens) {
    // Both files have the same size, so the first one complete is 4096 of 8192 bytes, the "50%"
    // expected below.
    world->seedSynced({{QStringLiteral("Document\\Shelf\\Book.pdf"), QByteArray(4096, 'p')},
                       {QStringLiteral("Document\\Shelf\\Book.PDF.MARK"), QByteArray(4096, 'm')}});
    world->whileClosed([&] {
        world->local().remove(QStringLiteral("Document\\Shelf\\Book.pdf"));
        world->local().remove(QStringLiteral("Document\\Shelf\\Book.PDF.MARK"));
    });
    auto done = std::make_shared<bool>(false);
    open(QStringLiteral("Document\\Shelf\\Book.pdf"), done);
    // The loop has not turned since open(), so the dialog must already be showing when openFile
    // first suspends.
    FileDownloadDialog* shown = dialog();
    ASSERT_NE(shown, nullptr);
    // The first text is taken by hand, so "0%" cannot be missed and texts.last() below always has
    // an element.
    QStringList texts{shown->text()};
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (FileDownloadDialog* now = dialog(); now && texts.last() != now->text()) texts << now->text();
    });
    // An interval of zero fires whenever waitFor processes events, which catches short-lived
    // texts; a repeated text is stored once.
    poll.start(0);
    ASSERT_TRUE(waitFor([&] { return *done; })) << (dialog() ? dialog()->text().toStdString() : "");
    EXPECT_EQ(texts.first(), "0%");
    EXPECT_TRUE(texts.contains("50%")) << texts.join(u' ').toStdString();
    EXPECT_EQ(texts.last(), "100%");
    // One push only: the mark is downloaded along with the document but not opened itself.
    EXPECT_EQ(pushed.size(), 1);
    // value(0) gives an empty string when nothing was pushed, so the check fails without an index
    // out of range.
    EXPECT_TRUE(pushed.value(0).startsWith("/doc_pdfView?path=")) << pushed.value(0).toStdString();
    EXPECT_EQ(world->local().read(QStringLiteral("Document\\Shelf\\Book.pdf")), QByteArray(4096, 'p'));
    EXPECT_EQ(world->local().read(QStringLiteral("Document\\Shelf\\Book.pdf.mark")), QByteArray(4096, 'm'));
    EXPECT_FALSE(world->local().exists(QStringLiteral("Document\\Shelf\\Book.PDF.MARK")));
    EXPECT_FALSE(world->cloud().idOf(QStringLiteral("Document\\Shelf\\Book.pdf.mark")).isEmpty()) << "the cloud takes the name";
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(DownloadTest, ALocalCopyOpensAtOnceAndADismissedDialogOpensNothing) {
    world->seedSynced({{QStringLiteral("Document\\Here.pdf"), "here"}, {QStringLiteral("Document\\Slow.pdf"), QByteArray(8192, 's')}});
    auto done = std::make_shared<bool>(false);
    // The record is a cloud entity, yet the copy on disk is used: one page is pushed and no
    // download is requested.
    open(QStringLiteral("Document\\Here.pdf"), done);
    ASSERT_TRUE(waitFor([&] { return *done; }));
    EXPECT_EQ(pushed.size(), 1);
    EXPECT_FALSE(downloadsAsked());

    world->whileClosed([&] { world->local().remove(QStringLiteral("Document\\Slow.pdf")); });
    // The cloud holds the answer back until releaseStalled, which leaves the dialog open long
    // enough to be dismissed.
    world->fakeCloud().setFault("GET", "/download/", {.stall = true});
    auto dismissed = std::make_shared<bool>(false);
    open(QStringLiteral("Document\\Slow.pdf"), dismissed);
    // Waits until the cloud holds the request, so that reject() meets a download under way and not
    // one still to start.
    ASSERT_TRUE(waitFor([&] { return world->fakeCloud().stalledCount() > 0; }));
    ASSERT_NE(dialog(), nullptr);
    dialog()->reject();
    // The opening has to end while the cloud is still stalled, so it is the dismissal that ends it
    // and not an answer.
    ASSERT_TRUE(waitFor([&] { return *dismissed; }));
    world->fakeCloud().releaseStalled();
    // Gives the late answer time to arrive; the checks that nothing opened and nothing was written
    // would prove little without it.
    waitFor([] { return false; }, 400);
    EXPECT_EQ(pushed.size(), 1) << "nothing more opened";
    EXPECT_FALSE(world->local().exists(QStringLiteral("Document\\Slow.pdf"))) << "no partial file";
}

TEST_F(DownloadTest, ErrorTextsByKind) {
    const QString missing = iw::tr(QStringLiteral("file_explorer_download_file_not_exists"));
    const file_sync::SyncException sync(file_sync::ErrorCode::UNKNOWN, std::nullopt, QStringLiteral("broken"));
    const assistant::NetException refused(QStringLiteral("E0106"), QStringLiteral("no such file"));
    // The two HttpError rows differ only in their kind: a connection error gets the network text,
    // while a cancel gets the same text as an empty message. The FileException row carries a path
    // that must not appear in the result.
    const struct {
        const char* name;
        std::exception_ptr error;
        QString text;
    } rows[] = {
        {"sync error", std::make_exception_ptr(sync), sync.toString()},
        {"net error", std::make_exception_ptr(http::HttpError(http::HttpErrorKind::connectionError, {}, "down")),
         iw::tr(QStringLiteral("file_explorer_sync_net_error"))},
        {"cancel", std::make_exception_ptr(http::HttpError(http::HttpErrorKind::cancel, {}, "cancelled")), missing},
        {"file system, without its path", std::make_exception_ptr(FileException(QStringLiteral("gone"), QStringLiteral("/x/y"))),
         QStringLiteral("gone")},
        {"the cloud API's refusal, its text form", std::make_exception_ptr(refused), refused.text()},
        {"a text thrown as such", std::make_exception_ptr(QStringLiteral("as such")), QStringLiteral("as such")},
        {"empty", std::make_exception_ptr(QString()), missing},
    };
    for (const auto& row : rows) EXPECT_EQ(downloadErrorText(row.error), row.text) << row.name;
}

}  // namespace
}  // namespace iw::file_explorer::test
