// The eight listing orders over one folder of names, sizes and times, with the text codec's
// collator, and the name order's fallback when the collator cannot be had.

#include "browser_fixture.h"

#include "file_explorer/file_order.h"

#include "native_library/thread_library.h"
#include "text_codec_binding/text_codec_lib.h"
#include "test_support/run_task.h"

#include <QRegularExpression>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>

namespace iw::file_explorer::test {
namespace {

// Runs the orders with the real text codec over files made on disk. SetUp loads the codec and
// writes entries of known size and time, and sorted() lists them, adds one made-up entry and
// returns the names in the requested order. The codec instance, the library folder and the
// collation factory are shared beyond a single test, so TearDown resets them.
class FileOrderTest : public BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        // The instance may still carry the state of an earlier test, so it is reset first. The
        // library folder has to be known before init runs.
        text_codec::TextCodecLib::instance().resetForTests();
        setNativeLibraryFolder(QStringLiteral(IW_BIN_DIR));
        iw::test::runTask(text_codec::TextCodecLib::instance().init());
        // name, size, modification time (seconds after the epoch)
        const struct {
            const char* name;
            int size;
            int time;
        } files[] = {{"10.pdf", 40, 500},     {"apple.pdf", 10, 100}, {"Banana.pdf", 30, 300}, {"中文.pdf", 20, 200},
                     {"a.pdf", 50, 600},      {"A.pdf", 60, 700},     {"noext", 70, 800}};
        for (const auto& file : files) {
            const QString relative = QStringLiteral("Note/") + QString::fromUtf8(file.name);
            write(relative, QByteArray(file.size, 'x'));
            // The time is set after the content, because writing a file renews its modification
            // time.
            setTime(disk(relative), file.time);
        }
        // The folders lie at both ends of the time range, 50 and 900 against 100 to 800 for the
        // files, so a time order that mixed folders with files would show at once.
        for (const auto& [name, time] : {std::pair{"zeta", 900}, std::pair{"Alpha", 50}}) {
            QDir().mkpath(disk(QStringLiteral("Note/") + QString::fromUtf8(name)));
            setTime(disk(QStringLiteral("Note/") + QString::fromUtf8(name)), time);
        }
    }
    void TearDown() override {
        // A factory set by a test may refer to that test's local variables and must not be called
        // once the test is over.
        setNameCollationFactory({});
        text_codec::TextCodecLib::instance().resetForTests();
        setNativeLibraryFolder({});
        BrowserTest::TearDown();
    }
    static void setTime(const QString& path, int seconds) {
        // The first entry is the access time, the second the modification time.
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.toUtf8().constData(), times, 0), 0);
    }
    // The folder's entries and one with an empty name, in the order.
    QStringList sorted(SortBy sort, OrderBy order) {
        std::vector<FileEntity> entries = run(SDirectory::fromPath(disk(QStringLiteral("Note"))).list());
        // A path that ends in a slash yields the empty name. The entry exists only in this list,
        // with size 0 and the epoch as its time, so it comes first among the files when size or
        // time ascends.
        entries.emplace_back(EntityKind::localFile, disk(QStringLiteral("Note/")), FileStat{0, QDateTime::fromSecsSinceEpoch(0), {}});
        QStringList names;
        for (const FileEntity& entry : run(sortEntities(std::move(entries), sort, order))) names << entry.name();
        return names;
    }
};

TEST_F(FileOrderTest, EveryOrderOverOneFolder) {
    const QString zh = QStringLiteral("中文.pdf");
    // Folders lead in every order here except newest first, where they come last. Their own order
    // turns round with the direction for name and time, but not for size. The empty name is last
    // when names ascend and first among the files when they descend.
    const struct {
        const char* name;
        SortBy sort;
        OrderBy order;
        QStringList names;
    } rows[] = {
        {"name, ascending: digits, letters regardless of case, ideographs, the empty name", SortBy::name, OrderBy::asc,
         {"Alpha", "zeta", "10.pdf", "a.pdf", "A.pdf", "apple.pdf", "Banana.pdf", "noext", zh, ""}},
        {"name, descending: folders still first", SortBy::name, OrderBy::desc,
         {"zeta", "Alpha", "", zh, "noext", "Banana.pdf", "apple.pdf", "A.pdf", "a.pdf", "10.pdf"}},
        {"size, ascending", SortBy::size, OrderBy::asc, {"Alpha", "zeta", "", "apple.pdf", zh, "Banana.pdf", "10.pdf", "a.pdf", "A.pdf", "noext"}},
        {"size, descending: folders keep their path order", SortBy::size, OrderBy::desc,
         {"Alpha", "zeta", "noext", "A.pdf", "a.pdf", "10.pdf", "Banana.pdf", zh, "apple.pdf", ""}},
        {"time, oldest first", SortBy::time, OrderBy::asc,
         {"Alpha", "zeta", "", "apple.pdf", zh, "Banana.pdf", "10.pdf", "a.pdf", "A.pdf", "noext"}},
        {"time, newest first: files lead", SortBy::time, OrderBy::desc,
         {"noext", "A.pdf", "a.pdf", "10.pdf", "Banana.pdf", zh, "apple.pdf", "", "zeta", "Alpha"}},
    };
    // a.pdf and A.pdf compare equal; their order is not fixed.
    const auto tied = [](QStringList names) { return names.replaceInStrings(QRegularExpression("^A\\.pdf$"), "a.pdf"); };
    // Both sides are folded to one spelling, so either order of the equal pair passes while its
    // place among the other names is still checked.
    for (const auto& row : rows) EXPECT_EQ(tied(sorted(row.sort, row.order)), tied(row.names)) << row.name;

    // The type order: folders by path, then by extension; a name without a dot sorts by its
    // whole lower-cased path ("/" before "pdf"); the six PDFs share their key.
    const QStringList pdfs{"10.pdf", "A.pdf", "Banana.pdf", "a.pdf", "apple.pdf", zh};
    const QStringList typeAsc = sorted(SortBy::type, OrderBy::asc);
    // Both keys are whole paths, and the one ending in "Note/" is a prefix of the one ending in
    // "Note/noext", so the empty name comes first.
    EXPECT_EQ(typeAsc.mid(0, 4), (QStringList{"Alpha", "zeta", "", "noext"}));
    // Compared as sets, since entries that share a key have no fixed order.
    EXPECT_EQ(QSet<QString>(typeAsc.begin() + 4, typeAsc.end()), QSet<QString>(pdfs.begin(), pdfs.end()));
    const QStringList typeDesc = sorted(SortBy::type, OrderBy::desc);
    EXPECT_EQ(typeDesc.mid(0, 2), (QStringList{"Alpha", "zeta"}));
    // Two folders and six PDFs fill places 0 to 7. The direction turns the files round but leaves
    // the folders in path order.
    EXPECT_EQ(typeDesc.mid(8), (QStringList{"noext", ""}));
}

TEST_F(FileOrderTest, EmptyListsStayEmpty) {
    for (SortBy sort : {SortBy::name, SortBy::type, SortBy::size, SortBy::time})
        for (OrderBy order : {OrderBy::asc, OrderBy::desc}) EXPECT_TRUE(run(sortEntities({}, sort, order)).empty());
}

// A collation whose keys fail, counting its releases.
class FailingCollation final : public NameCollation {
public:
    // The counter belongs to the test and must outlive the collation. It is kept outside because
    // the sort owns the collation and the test cannot ask it afterwards.
    explicit FailingCollation(int* disposed) : disposed_(disposed) {}
    QByteArray sortKey(const QString&) const override { throw std::runtime_error("text codec gone"); }
    bool isDigits(char32_t) const override { return false; }
    bool isLetter(char32_t) const override { return true; }
    void dispose() override { ++*disposed_; }

private:
    int* disposed_;
};

// A collator that can be created but fails on its first key must neither break the sort nor leak.
// The sort falls back to lower-cased paths, which moves the empty name from the end to the front
// of the files, since its path is the shortest.
TEST_F(FileOrderTest, WithoutTheCollatorNamesFallBackToLowerCasedPaths) {
    int disposed = 0;
    setNameCollationFactory([&](const QString&) { return std::make_unique<FailingCollation>(&disposed); });
    const QStringList names = sorted(SortBy::name, OrderBy::asc);
    // Only a lower bound, as the number of collators made for one sort is not fixed.
    EXPECT_GE(disposed, 1) << "the collator is released";
    QStringList files = names.mid(2);
    files.replaceInStrings(QRegularExpression("^A\\.pdf$"), "a.pdf");
    EXPECT_EQ(names.mid(0, 2), (QStringList{"Alpha", "zeta"}));
    EXPECT_EQ(files, (QStringList{"", "10.pdf", "a.pdf", "a.pdf", "apple.pdf", "Banana.pdf", "noext", QStringLiteral("中文.pdf")}));
}

}  // namespace
}  // namespace iw::file_explorer::test
