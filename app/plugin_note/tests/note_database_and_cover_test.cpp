/*
 * Checks the database of upgraded notes and the cover lookup that reads it. The sqlite3 program
 * inspects and fills the database from outside, which proves the file's place, its table and that
 * it is not encrypted. A cover request first tests whether the note is accepted, then moves the
 * stored cover to the asked path or, without one, renders a page, taken from the upgraded copy if
 * a row names one that exists. The database file appears with the first query, so a row can be
 * inserted only after a lookup.
 */
#include <plugin_note/data/database/db_datasource.h>
#include <plugin_note/domain/usecases/fetch_note_cover_usecase.h>

#include "note_open_fixture.h"
#include "service_stores.h"

#include <core/app_paths.h>
#include <note_fixture/navigation_notes.h>
#include <note_fixture/picture_notes.h>

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>

namespace iw::note {
namespace {

using test_open::NoteOpenTest;

// The sqlite3 program's answer to the statements, on a file it opens without a key.
QString sqlite3(const QString& file, const QString& statements) {
    QProcess process;
    // Error messages come back with the answer, so comparing the result with an empty string also
    // notices a statement that failed.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("sqlite3"), {file});
    process.write(statements.toUtf8());
    // The program reads statements until its input ends; left open, it would keep waiting until
    // the time limit below.
    process.closeWriteChannel();
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAll()).trimmed();
}

QString insertRow(const QString& notePath, const QString& upgradedPath) {
    // The first placeholder takes the upgraded path, the reverse of the parameter order. The id is
    // left out, so SQLite assigns it.
    return QStringLiteral("INSERT INTO upgraded_note (file_id, name, md5, upgraded_path, note_path) "
                          "VALUES ('F1', 'n', 'm', '%1', '%2');")
        .arg(upgradedPath, notePath);
}

TEST(NoteDatabaseTest, OnePlainFilePerUserWithTheUpgradedNoteTable) {
    test_stores::ServiceStores stores;
    NoteDatabase signedOut;
    // This lookup finds nothing, but it creates the file and its table, which the checks below
    // need.
    EXPECT_EQ(test::runTask(signedOut.getUpgradedNoteBypath(QStringLiteral("/a/b.note"))), std::nullopt);
    const QString file = applicationSupportDir() + QStringLiteral("/default/note_db.db");
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_EQ(sqlite3(file, QStringLiteral("PRAGMA user_version;")), "1");
    // Each line gives a column's name, type, not-null flag and primary-key flag, so "id INTEGER 1
    // 1" is a required primary key. The quotes around notnull are needed because it is also an SQL
    // keyword.
    EXPECT_EQ(sqlite3(file, QStringLiteral("SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || pk "
                                           "FROM pragma_table_info('upgraded_note');"))
                  .split('\n'),
              (QStringList{"id INTEGER 1 1", "file_id TEXT 1 0", "name TEXT 1 0", "md5 TEXT 1 0",
                           "upgraded_path TEXT 1 0", "note_path TEXT 1 0"}));
    EXPECT_EQ(sqlite3(file, insertRow("/a/b.note", "/up/b.note")), "");
    // The same open database object must see a row that another process has just written.
    const std::optional<UpgradedNoteData> row = test::runTask(signedOut.getUpgradedNoteBypath(QStringLiteral("/a/b.note")));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->toEntity(), (UpgradedNoteEntity{1, "F1", "n", "m", "/up/b.note", "/a/b.note"}));
    EXPECT_EQ(row->toString(), "UpgradedNoteData(id: 1, fileId: F1, name: n, md5: m, upgradedPath: /up/b.note, notePath: /a/b.note)");
    // Paths are compared with case: B.note is not b.note.
    EXPECT_EQ(test::runTask(signedOut.getUpgradedNoteBypath(QStringLiteral("/a/B.note"))), std::nullopt);

    stores.signIn(42);
    // A new object is made after the sign-in, and its file lies in the folder named after user 42
    // instead of the default one.
    NoteDatabase user;
    test::runTask(user.getUpgradedNoteBypath(QStringLiteral("/a/b.note")));
    EXPECT_TRUE(QFileInfo(applicationSupportDir() + QStringLiteral("/42/note_db.db")).isFile());
}

class FetchNoteCoverTest : public NoteOpenTest {
protected:
    void SetUp() override {
        NoteOpenTest::SetUp();
        QDir().mkpath(covers);
        notes = std::make_shared<DBRepositoryImpl>(std::make_shared<DBDatasource>(std::make_shared<NoteDatabase>()));
    }
    QString cover(const QString& note, const QString& coverPath, int page = 2) {
        FetchNoteCoverParams params;
        params.notePath = note;
        params.pageNum = page;
        params.coverPath = coverPath;
        params.height = 320;
        return test::runTask(FetchNoteCoverUseCase(repository, notes).call(params));
    }

    test_stores::ServiceStores stores;
    std::shared_ptr<DBRepositoryImpl> notes;
    QString covers = path("covers");
};

TEST_F(FetchNoteCoverTest, TheStoredCoverIsMovedToTheAskedPath) {
    const QString note = path("pics.note");
    test::writePicturesNote(note.toStdString());
    const QString target = covers + QStringLiteral("/x.jpg");
    EXPECT_EQ(cover(note, target), target);
    EXPECT_TRUE(QFileInfo(target).isFile());
    // The cover must not be left under the name cover.jpg next to the target.
    EXPECT_FALSE(QFileInfo::exists(covers + QStringLiteral("/cover.jpg")));
    QFile::remove(target);
    // Backslash paths are accepted for both arguments, and the answer comes back with forward
    // slashes. The target was removed first, so the file of the first call cannot be mistaken for
    // a new one.
    EXPECT_EQ(cover(QString(note).replace('/', '\\'), QString(target).replace('/', '\\')), target);
    // A bare file name without a folder yields no cover.
    EXPECT_EQ(cover(note, QStringLiteral("x.jpg")), "");
}

TEST_F(FetchNoteCoverTest, WithoutAStoredCoverAPageThumbnailIsRendered) {
    const QString note = path("plain.note");
    test::writePicturesNote(note.toStdString(), {.userDigest = "ab12", .coverKey = "", .coverBytes = ""});
    const QString target = covers + QStringLiteral("/plain.png");
    EXPECT_EQ(cover(note, target, 1), target);
    // Only the height of 320 is asked for. The width follows from a page of 1404 x 1872: 320 x
    // 1404 / 1872 = 240.
    EXPECT_EQ(QImageReader(target).size(), QSize(240, 320)) << "page 1 is portrait";
    EXPECT_EQ(source->thumbnailSources, QStringList{note});

    // An upgraded copy the database names is rendered instead, while it exists.
    const QString upgraded = path("upgraded.note");
    test::writePicturesNote(upgraded.toStdString(), {.userDigest = "ab12", .coverKey = "", .coverBytes = ""});
    EXPECT_EQ(cover(note, target), target);  // opens the database file
    EXPECT_EQ(sqlite3(NoteDatabase::filePath(), insertRow(note, upgraded)), "");
    EXPECT_EQ(cover(note, target), target);
    QFile::remove(upgraded);
    EXPECT_EQ(cover(note, target), target);
    // One entry for each request: the first, the one that opened the database, the one after the
    // row was inserted, and the one after the upgraded file was removed, which falls back to the
    // note itself.
    EXPECT_EQ(source->thumbnailSources, (QStringList{note, note, upgraded, note}));
}

TEST_F(FetchNoteCoverTest, RefusedNotesGetNoCoverAndNewerOnesStillDo) {
    const QString note = path("pics.note");
    test::writePicturesNote(note.toStdString());
    const QString old = path("old.note");
    test::writeSimpleNote(old.toStdString(), "IW_FILE_VER_20200008", {}, {{}});
    EXPECT_EQ(cover(old, covers + "/old.jpg"), "");
    source->updateCheck = [](QString) -> QCoro::Task<int> { co_return -1; };
    EXPECT_EQ(cover(note, covers + "/unknown.jpg"), "");
    // An empty function brings back the fixture's own answer, so the next refusal is tested alone.
    source->updateCheck = {};
    source->useful = [](QString) -> QCoro::Task<bool> { co_return false; };
    EXPECT_EQ(cover(note, covers + "/refused.jpg"), "");
    // The refusals come before the cover is read, so the source was not asked for one so far.
    EXPECT_EQ(source->calls.value("fetchFileCover"), 0);

    source->useful = {};
    // Unlike -1 above, the answer -2 does not stop the cover.
    source->updateCheck = [](QString) -> QCoro::Task<int> { co_return -2; };
    EXPECT_EQ(cover(note, covers + "/newer.jpg"), covers + "/newer.jpg");
}

}  // namespace
}  // namespace iw::note
