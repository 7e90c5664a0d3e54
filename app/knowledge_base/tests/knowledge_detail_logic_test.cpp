// The entry detail's controller over the real store and the fake clock: resolving the entry,
// the sync lock and the save triggers, the text limits, the sync notices, typing during a save,
// the fold measurement and opening the source through the shell's callbacks.

#include "knowledge_base/module/knowledge_detail/knowledge_detail_logic.h"
#include "knowledge_base/module/knowledge_detail/web_meta_info.h"

#include "lib_base/auth_service.h"
#include "lib_base/file_open_service_factory.h"
#include "lib_base/local_paths.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"

#include "handwriting_cloud_fixture.h"
#include "knowledge_screens_fixture.h"
#include "native_library/thread_library.h"
#include "note_fixture/picture_notes.h"
#include "note_fixture/temp_folder.h"

#include "core/iw_error.h"
#include "knowledge_base/core/utils/simple_error_help.h"
#include "knowledge_base/sync/core/knowledge_extension.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QTextCursor>
#include <variant>
#include <QUrlQuery>

using namespace std::chrono_literals;

namespace iw::knowledge_base::test {
namespace {

// No line break follows the last line, so the text has exactly `count` lines; the fold test relies
// on this.
QString lines(int count) {
    QStringList all;
    for (int line = 0; line < count; ++line) all << QStringLiteral("line %1").arg(line);
    return all.join(u'\n');
}

class DetailLogicTest : public KnowledgeWindowTest {
protected:
    void SetUp() override {
        // The base comes first, since the account service below is created in the folder it
        // provides.
        KnowledgeWindowTest::SetUp();
        auth = DependencyRegistry::instance().put(std::make_shared<AuthService>(folder.path()));
        runTask(auth->init());
        // The callbacks record into the fixture and do no real navigation. A removal is noted as
        // the navigator's number and the route's prefix, such as "0 /noteMainView".
        routing::installPageNavigation({.push = {}, .close = {}, .history = [this](int) { return routes; },
                                        .removeFirstRoute = [this](int navigator, const QString& prefix) {
                                            removals << QStringLiteral("%1 %2").arg(navigator).arg(prefix);
                                            return true;
                                        }});
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("openFile"), [this](QVariant link) {
            // Links are kept fully encoded, so a blank in a path shows as %20 in the expectations.
            opened << link.toUrl().toString(QUrl::FullyEncoded);
        });
    }
    void TearDown() override {
        // The controller goes first, while the services it may still use on closing are
        // registered.
        if (logic) close();
        // The factory is a shared instance that outlives the fixture, and the callbacks capture
        // `this`; empty ones take their place so that no later call reaches a destroyed test. The
        // link check is reset here too, although only the opening tests register it.
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("openFile"), [](QVariant) {});
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("checkLinkUseCase"), [](QVariant) {});
        routing::installPageNavigation({});
        // A save of the user box may still be running; it has to finish before the service is
        // removed and the base tears down.
        runTask(auth->userBox().lastSave().wait());
        DependencyRegistry::instance().remove<AuthService>({}, RemoveMode::force);
        KnowledgeWindowTest::TearDown();
    }
    // A controller as a page makes it, resolved.
    void open(std::optional<std::int64_t> id, std::optional<QString> uniqueId = std::nullopt) {
        // Either the id or the identifier is enough; with both absent or unknown the entry ends as
        // deleted.
        logic = std::make_shared<KnowledgeDetailLogic>(id, std::move(uniqueId), *repo);
        logic->onInit();
        runTask(logic->resolve());
        settle();
        // The watch's first rows may start the load before resolve does, and resolve then
        // returns while that load still reads: the entry (or its absence) is awaited here.
        until([&] { return logic->currentKnowledge.value().has_value() || logic->isDeleted.value(); });
    }
    void close() {
        // onClose does the closing work, such as giving up the lock and sending the pending
        // notice, so it comes before the last reference is dropped. The short wait then lets that
        // work finish.
        logic->onClose();
        logic.reset();
        wait(50ms);
    }
    void wait(std::chrono::milliseconds duration) { settleFor(duration); }
    // The toast helper returns texts without their blanks, as "nosuchlink" shows further down, so
    // the expected translation is squeezed the same way.
    static QString tr(const char* key) { return squeezed(iw::tr(QString::fromLatin1(key))); }
    // Replaces the whole document. A test that needs typing at the cursor uses a QTextCursor
    // instead.
    void type(QTextDocument& field, const QString& text) { field.setPlainText(text); }
    // Answers 0 when a limit refuses the texts and 1 when they are accepted.
    std::int64_t save(bool needSync = false) { return runTask(logic->saveData(needSync)); }

    std::shared_ptr<AuthService> auth;
    std::shared_ptr<KnowledgeDetailLogic> logic;
    QStringList routes;
    QStringList removals;
    QStringList opened;
};

// ---- resolving

TEST_F(DetailLogicTest, ResolvingFindsTheEntryOrGivesUpAtOnce) {
    const db::KnowledgeData entry = add(QStringLiteral("First excerpt"), {.metadata = QStringLiteral(R"({"unique_identifier":"u-1","author":"Ada"})")});
    open(std::nullopt, QStringLiteral("u-9"));
    EXPECT_TRUE(logic->isDeleted.value()) << "no entry has that identifier";
    EXPECT_FALSE(logic->currentKnowledge.value());
    EXPECT_EQ(runTask(logic->saveData()), 0) << "nothing shown: the empty content is refused, nothing written";
    close();

    open(std::nullopt, QStringLiteral("u-1"));
    ASSERT_TRUE(logic->currentKnowledge.value());
    // Opened by identifier, the controller still ends up with the entry's numeric id.
    EXPECT_EQ(logic->initId, entry.id);
    EXPECT_EQ(logic->contentController.toPlainText(), QStringLiteral("First excerpt"));
    EXPECT_EQ(logic->authorName.value(), QStringLiteral("Ada"));
    // The base arrives separately from the entry, so it needs its own wait.
    ASSERT_TRUE(until([&] { return logic->currentBase.value().has_value(); }));
    EXPECT_EQ(logic->currentBase.value()->id, 0) << "the default base";

    // Deletes through the repository, behind the controller's back: only its watch on the store
    // can notice.
    runTask(repo->deleteKnowledgeById(entry.id));
    EXPECT_TRUE(until([&] { return logic->isDeleted.value(); })) << "deleted elsewhere";
    EXPECT_FALSE(logic->currentKnowledge.value());
}

// ---- lock and saves

TEST_F(DetailLogicTest, TheLockFollowsTheFocusAndLeavingBothFieldsSaves) {
    const db::KnowledgeData entry = add(QStringLiteral("abc"));
    open(entry.id);
    // Reads the store afresh at each call, so comparing it with the entry's first digest tells
    // whether a save has been written.
    const auto md5 = [&] { return stored(entry.id)->dataMD5; };
    // The comment is changed before any focus moves, so there is something to save and an
    // unchanged digest really means that no save ran.
    type(logic->commentController, QStringLiteral("note"));
    logic->setFieldFocus(true, false);
    ASSERT_TRUE(until([&] { return stored(entry.id)->syncLock; }));
    logic->setFieldFocus(false, true);
    // Longer than the pause between leaving both fields and the save, so a save wrongly started by
    // the move would show here.
    wait(600ms);
    EXPECT_TRUE(stored(entry.id)->syncLock) << "moved to the comment";
    EXPECT_EQ(md5(), entry.dataMD5) << "nothing saved on the move";

    logic->setFieldFocus(false, false);
    wait(200ms);
    // Coming back does not cancel the pending save. With the waits around it, the save must come
    // after 400 ms and no later than 600 ms from leaving.
    logic->setFieldFocus(true, false);  // back within the pause: the save still runs
    wait(200ms);
    EXPECT_EQ(md5(), entry.dataMD5);
    wait(200ms);
    EXPECT_EQ(stored(entry.id)->commentStr, QStringLiteral("note"));

    logic->setFieldFocus(false, true);
    type(logic->commentController, QStringLiteral("every minute"));
    // The focus stays in the comment, so only the regular save can write this text.
    wait(KnowledgeDetailLogic::kSaveInterval);
    EXPECT_EQ(stored(entry.id)->commentStr, QStringLiteral("every minute"));

    close();
    EXPECT_TRUE(until([&] { return !stored(entry.id)->syncLock; })) << "closed with the comment focused";
}

// ---- limits

TEST_F(DetailLogicTest, SavesCheckTheLimitsInUnitsAndWriteTrimmedTexts) {
    const db::KnowledgeData entry = add(QStringLiteral("stored"), {.metadata = QStringLiteral(R"({"author":"Ada"})")});
    open(entry.id);
    // One character in four UTF-8 bytes, but two units in a QString. With 14999 letters that makes
    // 15001 units, one over the limit, though it looks like 15000 characters.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    struct Row {
        const char* name;
        QString content;
        QString comment;
        std::optional<const char*> refusal;  // none: stored
    };
    const Row rows[] = {
        {"content at the limit", QString(15000, u'a'), {}, std::nullopt},
        {"content over it", QString(15001, u'a'), {}, "digest_knowledge_content_too_long"},
        {"an emoji counts two", QString(14999, u'a') + emoji, {}, "digest_knowledge_content_too_long"},
        {"comment at the limit", QStringLiteral("c"), QString(2000, u'b'), std::nullopt},
        {"comment over it", QStringLiteral("c"), QString(2001, u'b'), "digest_knowledge_comment_too_long"},
        {"blanks are empty", QStringLiteral(" \n "), {}, "digest_knowledge_content_empty"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Takes down the toast of the row before, so that the texts read below belong to this row
        // alone.
        ui::EasyFloat::instance().dismiss();
        type(logic->contentController, row.content);
        // Both fields are set in each row, so a comment that was too long cannot spoil the next
        // one.
        type(logic->commentController, row.comment);
        const std::int64_t result = save();
        if (row.refusal) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(toastTexts(), QStringList{tr(*row.refusal)});
        } else {
            EXPECT_EQ(result, 1) << "one row written";
            EXPECT_EQ(stored(entry.id)->content, row.content);
        }
    }
    // The fields still hold the blanks of the last row. With the old toast gone, the one expected
    // below must come from the regular save.
    ui::EasyFloat::instance().dismiss();
    wait(KnowledgeDetailLogic::kSaveInterval);
    EXPECT_EQ(toastTexts(), QStringList{tr("digest_knowledge_content_empty")}) << "the minute's save refuses the blanks too";

    type(logic->contentController, QStringLiteral("kept"));
    type(logic->commentController, QString());
    ASSERT_EQ(save(), 1);
    // The save returns before the reloaded entry is certain to be in the controller. The wait
    // makes the next save compare the fields with "kept" and not with an older content.
    ASSERT_TRUE(until([&] { return logic->currentKnowledge.value()->content == QStringLiteral("kept"); }));
    const QString digest = stored(entry.id)->dataMD5;
    const TimePoint modified = stored(entry.id)->lastModifiedTime;
    // Moves the clock on, so that a write would leave a later modification time.
    clock.advance(1s);
    // An unchanged save still answers 1: the result tells accepted from refused, not whether
    // anything was written.
    EXPECT_EQ(save(), 1) << "unchanged";
    EXPECT_EQ(stored(entry.id)->lastModifiedTime, modified) << "nothing written";
    type(logic->contentController, QStringLiteral("kept "));
    EXPECT_TRUE(logic->hasChanges()) << "a trailing blank is a change";
    EXPECT_EQ(save(), 1);
    EXPECT_EQ(stored(entry.id)->content, QStringLiteral("kept")) << "stored trimmed";
    // The digest matches because the stored content is the trimmed one, the same as before.
    EXPECT_EQ(stored(entry.id)->dataMD5, digest);
    EXPECT_EQ(logic->contentController.toPlainText(), QStringLiteral("kept ")) << "the field keeps its blank";

    // Clearing the author keeps the key with an empty text; it is not dropped from the metadata.
    logic->authorName.setValue(QString());
    EXPECT_EQ(save(), 1);
    EXPECT_EQ(stored(entry.id)->metadata, QStringLiteral(R"({"author":""})"));
}

// ---- notices

TEST_F(DetailLogicTest, TheSyncHearsOfSavesOnceOnClosingAndOfAuthorsAndMovesAtOnce) {
    const db::KnowledgeBaseData reading = addBase(QStringLiteral("Reading"));
    const db::KnowledgeData entry = add(QStringLiteral("abc"));
    const QString update = QStringLiteral("entry %1 update").arg(entry.id);
    struct Row {
        const char* name;
        std::function<void()> edit;
        // The notices are not cleared on closing, so `afterClose` holds the whole list. An update
        // in both columns means that closing added nothing, while an empty first column means that
        // the update waited for the close.
        QStringList whileOpen;
        QStringList afterClose;
    };
    // The rows run in order on one entry and build on each other: the author and the base set here
    // are still there for the checks after the loop.
    const Row rows[] = {
        {"nothing changed", [] {}, {}, {}},
        {"two plain saves",
         [this] {
             type(logic->contentController, QStringLiteral("abcd"));
             save();
             type(logic->contentController, QStringLiteral("abcde"));
             save();
         },
         {}, {update}},
        {"an author",
         [this] {
             logic->authorName.setValue(QStringLiteral("Bo"));
             // Asks for the sync at once, which is why closing has nothing left to report, unlike
             // the plain saves above.
             save(true);
         },
         {update}, {update}},
        {"a move through the sheet",
         [this, &reading] {
             // The shown base changes at once, while the write and its notice follow; the wait
             // after it is for them.
             logic->moveSelect(reading);
             EXPECT_EQ(logic->currentBase.value()->uniqueAttribute, reading.uniqueAttribute);
             wait(50ms);
         },
         {update}, {update}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        open(entry.id);
        // The move needs the base to be loaded. Waiting also keeps the opening's own work ahead of
        // the clearing below.
        ASSERT_TRUE(until([&] { return logic->currentBase.value().has_value(); }));
        notifier->notices.clear();
        row.edit();
        EXPECT_EQ(notifier->notices, row.whileOpen);
        close();
        EXPECT_EQ(notifier->notices, row.afterClose);
    }
    EXPECT_EQ(stored(entry.id)->knowledgeBaseUniqueAttribute, reading.uniqueAttribute);
    EXPECT_EQ(KnowledgeExtension::author(*stored(entry.id)), QStringLiteral("Bo"));
}

// ---- typing during a save

TEST_F(DetailLogicTest, AReloadDuringTypingLeavesTheFocusedFieldAlone) {
    const db::KnowledgeData entry = add(QStringLiteral("x"));
    open(entry.id);
    logic->setFieldFocus(true, false);
    type(logic->contentController, QStringLiteral("abc"));
    // Only the clock moves here and the event loop does not run in the test's own code, so the
    // letter below is typed before the reload is awaited.
    clock.advance(KnowledgeDetailLogic::kSaveInterval);  // the minute's save reads "abc" and writes
    // Inserts at the end as a keystroke would, leaving the rest of the document alone.
    QTextCursor end(&logic->contentController);
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("d"));
    // The loop only: moving the fake clock on while a loaded machine keeps the reload waiting
    // would reach the next minute's save, whose reload reads "abcd".
    ASSERT_TRUE(iw::test::waitUntil([&] { return logic->currentKnowledge.value()->content == QStringLiteral("abc"); }))
        << "the reload arrived";
    // The reload brought "abc", but the focused field keeps the letter typed since. Overwriting it
    // would lose that letter.
    EXPECT_EQ(logic->contentController.toPlainText(), QStringLiteral("abcd"));
    // Leaving the fields saves the remaining difference, so the store catches up with the field.
    logic->setFieldFocus(false, false);
    EXPECT_TRUE(until([&] { return stored(entry.id)->content == QStringLiteral("abcd"); }));
}

// ---- measure

TEST_F(DetailLogicTest, LongContentFoldsWhenLoadedAndStaysOpenWhileTyping) {
    struct Row {
        const char* name;
        int lineCount;
        bool typed;
        // None: short enough, so there is nothing to fold. False: folded. True: long, but left
        // open.
        std::optional<bool> expanded;
    };
    // The fold begins above ten lines. The same eleven lines are folded when loaded and stay open
    // when typed, so the text does not collapse under the cursor.
    const Row rows[] = {{"ten lines", 10, false, std::nullopt}, {"eleven loaded", 11, false, false}, {"eleven typed", 11, true, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The typed row starts from a short entry, so its length comes from the typing alone.
        const db::KnowledgeData entry = add(row.typed ? QStringLiteral("short") : lines(row.lineCount));
        open(entry.id);
        if (row.typed) {
            logic->setFieldFocus(true, false);
            type(logic->contentController, lines(row.lineCount));
        }
        EXPECT_EQ(logic->isExpanded.value(), row.expanded);
        close();
    }
    EXPECT_EQ(measuredLines(lines(10), detailContentFont(), KnowledgeDetailLogic::kMeasureWidth), 10);
    // The text has no line break, so more than one line can come only from wrapping at the width.
    // The exact number depends on the font and is not checked.
    EXPECT_GT(measuredLines(QString(400, u'w'), detailContentFont(), KnowledgeDetailLogic::kMeasureWidth), 1) << "long lines wrap";
}

// ---- opening the source

class OpeningTest : public DetailLogicTest {
protected:
    void SetUp() override {
        DetailLogicTest::SetUp();
        // Expected paths are built from this root, so it is read after the base has set up the
        // folders.
        root = util::getLocalPath();
    }
    // The link check answers with the note and page, or fails with the text.
    void answerLinkCheck(std::variant<QVariantMap, QString> answer) {
        // The coroutine reads its captures from the stored lambda, so the callback must stay
        // registered while a check is running.
        FileOpenServiceFactory::instance().registerCallback(QStringLiteral("checkLinkUseCase"), [this, answer](QVariant question) -> QCoro::Task<QVariant> {
            // Noted before the failure is thrown, so a failed check counts as asked too.
            questions << question.toMap();
            // Thrown inside the coroutine, so it reaches the caller when the task is awaited.
            if (const QString* failure = std::get_if<QString>(&answer)) throw IwError(*failure);
            co_return std::get<QVariantMap>(answer);
        });
    }
    // The page is parsed from the entry's own fields, as openFile expects it to be handed in
    // beside the entry.
    void openSource(const db::KnowledgeData& entry) { runMoving(openFile(KnowledgeExtension::parsePage(entry), entry, *repo)); }
    db::KnowledgeData note(const QString& metadata) {
        // The file name holds a blank on purpose, so that a link built from it shows whether the
        // path is encoded.
        return add(QStringLiteral("n"), {.metadata = metadata, .sourcePath = QStringLiteral("/Note/a b.note")}, QString(), 2);
    }

    QString root;
    QList<QVariantMap> questions;
};

TEST_F(OpeningTest, ANoteIsCheckedAndOpensAtItsPageWhichTheEntryFollows) {
    // The entry is stored at page 3 under one path, while the check answers page 5 and another
    // path. The link and the stored page must follow the answer.
    const db::KnowledgeData entry = note(QStringLiteral(R"({"note_fileId":"f1","note_pageId":"p1","note_page":"3"})"));
    answerLinkCheck(QVariantMap{{QStringLiteral("linkFilePath"), root + QStringLiteral("/Note/moved.note")}, {QStringLiteral("destPageNum"), 5}});
    notifier->notices.clear();
    openSource(entry);
    ASSERT_EQ(questions.size(), 1);
    // The check gets the full path below the local root and the page as a number, although the
    // entry holds both a relative path and a page in text form.
    EXPECT_EQ(questions[0], (QVariantMap{{QStringLiteral("filePath"), root + QStringLiteral("/Note/a b.note")},
                                         {QStringLiteral("fileId"), QStringLiteral("f1")},
                                         {QStringLiteral("page"), QVariant::fromValue<qlonglong>(3)},
                                         {QStringLiteral("pageId"), QStringLiteral("p1")}}));
    EXPECT_EQ(removals, QStringList{QStringLiteral("0 /noteMainView")});
    // The local root is cut from the answered path, and the rest follows the link's host.
    EXPECT_EQ(opened, QStringList{QStringLiteral("inkwarden://cloud.file/Note/moved.note?page=5")});
    // Written back as text, in the form the metadata had before.
    EXPECT_EQ(KnowledgeExtension::metaMap(*stored(entry.id))["note_page"], "5");
    EXPECT_EQ(notifier->notices, QStringList{QStringLiteral("entry %1 update").arg(entry.id)});

    answerLinkCheck(QVariantMap{{QStringLiteral("linkFilePath"), root + QStringLiteral("/Note/moved.note")}, {QStringLiteral("destPageNum"), 5}});
    notifier->notices.clear();
    // Starts from the stored entry, which now says page 5. The answer agrees with it, so neither a
    // write nor a notice is due.
    openSource(*stored(entry.id));
    EXPECT_TRUE(notifier->notices.isEmpty()) << "the same page: nothing rewritten";
}

TEST_F(OpeningTest, AFailedCheckToastsItsTextAndOpensNothing) {
    const db::KnowledgeData entry = note(QStringLiteral(R"({"note_fileId":"f1","note_pageId":"p1","note_page":"1"})"));
    answerLinkCheck(QStringLiteral("no such link"));
    openSource(entry);
    EXPECT_TRUE(opened.isEmpty());
    // The words stand together because the helper drops the blanks; the user's toast is not meant
    // to look like this.
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("nosuchlink")});
}

TEST_F(OpeningTest, LinksAreBuiltOnlyBelowTheSyncRoot) {
    struct Row {
        const char* name;
        QString path;
        std::optional<QString> page;
        // When set, the row is opened as a note and this path, not `path`, is what the link is
        // built from.
        std::optional<QString> linkFilePath;  // set: a note whose check answers this path
        QStringList opened;
    };
    // The third row leaves the root by its own stored path, the fourth only through the check's
    // answer, so both sources of a path are tested. Neither may open anything.
    const Row rows[] = {
        {"a document at its page", QStringLiteral("/Document/Reading/Book 1.pdf"), QStringLiteral("11"), std::nullopt,
         {QStringLiteral("inkwarden://cloud.file/Document/Reading/Book%201.pdf?page=11")}},
        {"a document without page", QStringLiteral("/Document/b.pdf"), std::nullopt, std::nullopt, {QStringLiteral("inkwarden://cloud.file/Document/b.pdf?page")}},
        {"a path up out of the root", QStringLiteral("../../etc/passwd"), std::nullopt, std::nullopt, {}},
        {"a note that now lives outside", QStringLiteral("/Note/a.note"), std::nullopt, QStringLiteral("/etc/x.note"), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The lists belong to the fixture and would carry over from row to row.
        opened.clear();
        removals.clear();
        db::KnowledgeData entry;
        if (row.linkFilePath) {
            // The stored and the answered page are both 2, so no page is rewritten and the row
            // tests the path alone.
            entry = note(QStringLiteral(R"({"note_fileId":"f","note_pageId":"p","note_page":"2"})"));
            answerLinkCheck(QVariantMap{{QStringLiteral("linkFilePath"), *row.linkFilePath}, {QStringLiteral("destPageNum"), 2}});
        } else {
            // A document takes its page from sourcePage; its metadata is empty and no check is
            // registered for it in this row.
            entry = add(QStringLiteral("d"), {.metadata = QStringLiteral("{}"), .sourcePage = row.page, .sourcePath = row.path}, QString(), 1);
        }
        openSource(entry);
        EXPECT_EQ(opened, row.opened);
        // Each opening goes with one closed route. A refused link must leave the routes alone, or
        // the user would lose the open view for nothing.
        EXPECT_EQ(removals.size(), row.opened.size()) << "a route is closed only before an opening";
    }
    // Without a page the link still carries the key "page", but with no equals sign or value.
    EXPECT_EQ(createInkwardenCloudUri(QStringLiteral("a/b"), std::nullopt).toString(), QStringLiteral("inkwarden://cloud.file/a/b?page"));
    // A leading slash is dropped and a path without one stays as it is, so both forms give the
    // same link.
    EXPECT_EQ(_relativePath(QStringLiteral("/x")), QStringLiteral("x"));
    EXPECT_EQ(_relativePath(QStringLiteral("x")), QStringLiteral("x"));
}

TEST_F(OpeningTest, ANoteWithoutAReadablePageOpensAtItsStartUnchecked) {
    const db::KnowledgeData entry = note(QStringLiteral(R"({"note_fileId":"f1","note_pageId":"p1"})"));
    // Set to fail, so a check made by mistake would toast and open nothing, and the expected link
    // would be absent.
    answerLinkCheck(QStringLiteral("never asked"));
    openSource(entry);
    EXPECT_TRUE(questions.isEmpty());
    // The blank in the name comes out as %20, and the page key has no value.
    EXPECT_EQ(opened, QStringList{QStringLiteral("inkwarden://cloud.file/Note/a%20b.note?page")});
}

// ---- handwriting

class DetailHandwritingTest : public HandwritingCloudTest {
protected:
    void SetUp() override {
        HandwritingCloudTest::SetUp();
        // Drawing a mark needs the native library, which is looked for in the folder given by the
        // build.
        setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
    }
    void TearDown() override {
        // Undone before the base tears down, so that later tests find the default folder again.
        setNativeLibraryFolder({});
        HandwritingCloudTest::TearDown();
    }
    std::shared_ptr<KnowledgeDetailLogic> openLogic(std::int64_t id) {
        auto logic = std::make_shared<KnowledgeDetailLogic>(id, std::nullopt, *repo);
        logic->onInit();
        runTask(logic->resolve());
        // The mark's path becomes known after the entry is resolved, and the caller needs it for
        // loadMarkData.
        EXPECT_TRUE(iw::test::waitUntil([&] { return logic->markFilePath.value().has_value(); }));
        // The caller owns the controller and has to call onClose itself; this fixture's TearDown
        // does not.
        return logic;
    }
};

TEST_F(DetailHandwritingTest, TheCommentsMarkIsFetchedAndDrawnOrItsFailureReachesThePage) {
    iw::test::TempFolder scratch;
    iw::test::writeMarkNote(scratch.path() / "m.mark");
    QFile written(QString::fromStdString((scratch.path() / "m.mark").string()));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Uses the bytes of a real note, since the mark is actually drawn here and not only fetched.
    std::shared_ptr<KnowledgeDetailLogic> logic = openLogic(entryWithMark(written.readAll().toStdString()).id);
    const std::optional<QString> png = runTask(logic->loadMarkData(logic->markFilePath.value()));
    ASSERT_TRUE(png);
    // The answer is a file path; loading it shows that a readable picture was written there.
    EXPECT_FALSE(QImage(*png).isNull());
    EXPECT_EQ(downloads(), 1u);
    logic->onClose();

    // Removes the local marks, so that the next one can come only from the cloud, which now
    // reports the file as missing.
    QDir(markFolder()).removeRecursively();
    cloud.withModel([](CloudModel& model) { model.download.missing = true; });
    logic = openLogic(entryWithMark("another mark").id);
    // Kept outside the try block so that the failure can be checked and turned into a text after
    // the handler has ended.
    std::exception_ptr failure;
    try {
        runTask(logic->loadMarkData(logic->markFilePath.value()));
    } catch (...) {
        failure = std::current_exception();
    }
    ASSERT_TRUE(failure) << "the page shows the failure";
    EXPECT_FALSE(errorHelp(failure).isEmpty());
    // The cloud still reports files as missing, so an answer of none shows that without a path no
    // failure arises.
    EXPECT_EQ(runTask(logic->loadMarkData(std::nullopt)), std::nullopt);
    logic->onClose();
}

TEST(WebMetaInfo, ReadsTextsLenientlyAndWritesWhatIsSet) {
    // The number under "url" is not a text and reads as an empty one, and the null author reads as
    // none, where a strict reader would throw.
    const WebMetaInfo read = WebMetaInfo::fromJson(nlohmann::ordered_json::parse(
        R"({"url":3,"site_name":"Site","author":null,"description":"d","publish_time":"2024-05-01T10:00:00"})"));
    EXPECT_EQ(read.url, QString());
    EXPECT_EQ(read.siteName, QStringLiteral("Site"));
    EXPECT_EQ(read.author, std::nullopt);
    ASSERT_TRUE(read.publishTime);
    // The url is written even when empty, while the absent author is left out. The time gains its
    // milliseconds, so the output need not repeat the input exactly.
    EXPECT_EQ(read.toJson().dump(), R"({"url":"","site_name":"Site","description":"d","publish_time":"2024-05-01T10:00:00.000"})");
    // An unreadable time becomes none, and below a value that is not even an object gives the
    // defaults; neither throws.
    EXPECT_EQ(WebMetaInfo::fromJson(nlohmann::ordered_json::parse(R"({"publish_time":"yesterday"})")).publishTime, std::nullopt);
    EXPECT_EQ(WebMetaInfo::fromJson(nlohmann::ordered_json::array()).url, QString());
}

}  // namespace
}  // namespace iw::knowledge_base::test
