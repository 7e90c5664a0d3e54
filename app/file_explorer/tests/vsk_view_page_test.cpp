// The drawing-document page over ".vsk" files made by the sqlite3 program: the picture, its
// absence, and a file with a hot journal left byte-identical.

#include "file_explorer/vsk_view_page.h"

#include "test_support/wait_until.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace iw::file_explorer {
namespace {

// Each test makes real files in its own temporary folder by running the sqlite3 command-line
// program, which must be on the PATH, and then opens them through VskViewPage or readVskThumbnail.
// The page loads asynchronously, so the tests wait for loaded() before they look at its title or
// body. The stored picture is a 30 x 20 image, and its size shows that it came through.
class VskViewPageTest : public ::testing::Test {
protected:
    // Runs the SQL through the sqlite3 program on a new file.
    QString vsk(const QString& name, const QString& sql) {
        // Names must differ within one test: a second CREATE TABLE config on the same file would
        // fail.
        const QString path = dir.filePath(name);
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {path, sql});
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE(sqlite.waitForFinished()) << sqlite.errorString().toStdString();
        EXPECT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
        return path;
    }
    // The PNG is encoded in memory and returned as hex digits, which fit an SQL X'...' literal
    // without any quoting.
    static QString hexPng() {
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return QString::fromLatin1(bytes.toHex());
    }
    // A file that cannot be opened reads as empty bytes.
    static QByteArray bytesOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

// Only the last suffix is dropped: "Sketch.v2.vsk" becomes "Sketch.v2".
TEST_F(VskViewPageTest, ShowsThePictureTitledWithoutTheExtension) {
    const QString path = vsk("Sketch.v2.vsk", "CREATE TABLE config(name TEXT, value BLOB);"
                                              "INSERT INTO config VALUES('thumbnail', X'" + hexPng() + "');");
    VskViewPage page(path);
    ASSERT_TRUE(iw::test::waitUntil([&] { return page.loaded(); }));
    EXPECT_EQ(page.title()->text(), "Sketch.v2");
    EXPECT_EQ(page.body()->pixmap().size(), QSize(30, 20));
    page.resize(480, 320);
    page.show();
    const QString folder = QDir::currentPath() + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(page.grab().save(folder + "/vsk_view_page.png"));
}

TEST_F(VskViewPageTest, NoPictureShowsTheError) {
    // Five ways to have no picture: a table without the thumbnail row, a four-byte blob that is no
    // complete image, a config that is a view, a text file and a path that does not exist. The
    // view does lead to a valid picture, so this case pins down that a view is not accepted.
    const QString noRow = vsk("a.vsk", "CREATE TABLE config(name TEXT, value BLOB); INSERT INTO config VALUES('other', X'00');");
    const QString broken = vsk("b.vsk", "CREATE TABLE config(name TEXT, value BLOB); INSERT INTO config VALUES('thumbnail', X'89504E47');");
    const QString view = vsk("c.vsk", "CREATE TABLE t(name, value); CREATE VIEW config AS SELECT * FROM t;"
                                      "INSERT INTO t VALUES('thumbnail', X'" + hexPng() + "');");
    QFile notDatabase(dir.filePath("d.vsk"));
    ASSERT_TRUE(notDatabase.open(QIODevice::WriteOnly));
    notDatabase.write("not a database at all");
    notDatabase.close();
    for (const QString& path : {noRow, broken, view, notDatabase.fileName(), dir.filePath("missing.vsk")}) {
        VskViewPage page(path);
        ASSERT_TRUE(iw::test::waitUntil([&] { return page.loaded(); })) << path.toStdString();
        EXPECT_EQ(page.body()->text(), "load Image error") << path.toStdString();
        EXPECT_TRUE(page.body()->pixmap().isNull());
    }
}

TEST_F(VskViewPageTest, HotJournalStaysUntouched) {
    const QString path = vsk("hot.vsk", "CREATE TABLE config(name TEXT, value BLOB);"
                                        "INSERT INTO config VALUES('thumbnail', X'" + hexPng() + "');");
    // A rollback journal beside it, as a crash in the middle of a write leaves one.
    QFile journal(path + "-journal");
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    // 8 header bytes and 504 filler bytes make a journal of 512 bytes.
    journal.write(QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8) + QByteArray(504, '\x01'));
    journal.close();
    const QByteArray before = bytesOf(path), journalBefore = bytesOf(journal.fileName());

    EXPECT_TRUE(readVskThumbnail(path).has_value());
    EXPECT_EQ(bytesOf(path), before);
    EXPECT_EQ(bytesOf(journal.fileName()), journalBefore);
    // SQLite normally rolls a hot journal back on the first read and then deletes it. A count of 2
    // means the database and its journal are still there and the read left no further file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

}  // namespace
}  // namespace iw::file_explorer
