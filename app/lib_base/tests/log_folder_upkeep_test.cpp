/*
 * Runs cleanOldLogs and isToday on real files in a temporary folder, with a fake clock at a fixed
 * moment and the process time zone set to Shanghai. A test writes files with chosen sizes and
 * modification times, runs the upkeep once and compares the sorted names left in the folder; the
 * packing test also reads the new archive through the external zipinfo program. Expected dates
 * depend on the zone being in force before a local time is computed. The time zone and the
 * replaceable file time setter outlast a single test, so the fixture puts them back.
 */
#include "core/iw_error.h"
#include "lib_base/log_folder_upkeep.h"
#include "test_support/fake_clock.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace iw {
namespace {

// Runs a test in a time zone east of UTC, where the local date runs ahead of the UTC date
// for the first hours of every day.
class EastOfUtc {
public:
    EastOfUtc() {
        // The value is copied because setenv may invalidate the pointer that getenv returned. A TZ
        // that was not set leaves saved_ empty, which the destructor tells apart from a TZ set to
        // an empty text.
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        setenv("TZ", "Asia/Shanghai", 1);
        // setenv changes the environment alone; tzset makes the C library take up the new zone.
        tzset();
    }
    ~EastOfUtc() {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

using Names = std::vector<std::string>;

// Without a zone argument QDateTime means local time, so the same arguments give another instant
// once TZ changes. In Shanghai local(3, 5, 1, 30) is 17:30 UTC on 4 March.
QDateTime local(int month, int day, int hour, int minute = 0, int second = 0) {
    return QDateTime(QDate(2024, month, day), QTime(hour, minute, second));
}

// Sets access and modification time alike, in whole seconds. ASSERT_EQ needs a void function and
// leaves this helper alone on failure; the calling test runs on.
void setModified(const QString& path, const QDateTime& when) {
    const timespec times[2] = {{when.toSecsSinceEpoch(), 0}, {when.toSecsSinceEpoch(), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
}

// A temporary log folder at 2024-03-05 01:30 local time: before 08:00 in Shanghai the UTC
// date is still 4 March, so any upkeep step that slips into UTC mistakes today for yesterday.
class LogFolder : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        clock_.setNow(TimePoint(std::chrono::milliseconds(local(3, 5, 1, 30).toMSecsSinceEpoch())));
        clock_.install();
    }
    // Drops a setter that a test installed, so a failing one cannot reach the next test.
    void TearDown() override { setFileTimeSetterForTests(nullptr); }

    QString path(const QString& name) const { return dir_.filePath(name); }

    QString write(const QString& name, const QDateTime& modified, const QByteArray& content) {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the buffered bytes, and that write would stamp the file with the real
        // time, so the chosen time is set afterwards.
        file.close();
        setModified(file.fileName(), modified);
        return file.fileName();
    }

    // A sparse file of the given size: the upkeep sees the size without the disk holding it.
    void writeSparse(const QString& name, const QDateTime& modified, qint64 size) {
        const int fd = ::open(QFile::encodeName(path(name)).constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, size), 0);
        ::close(fd);
        // Creating and extending the file also stamp it with the real time, so this comes last.
        setModified(path(name), modified);
    }

    // Sorted by name, so the expected lists must be in that order too: digits come before letters,
    // and "knowledge_" before "logs_". Subfolders and hidden files are not listed.
    Names names() const {
        Names result;
        for (const QString& name : QDir(dir_.path()).entryList(QDir::Files, QDir::Name))
            result.push_back(name.toStdString());
        return result;
    }

    // Declared first, so the zone is set before the other members are built and restored after
    // they are destroyed.
    EastOfUtc eastOfUtc_;
    QTemporaryDir dir_;
    test::FakeClock clock_;
};

QByteArray logLines(const char* line, int count) { return QByteArray(line).repeated(count); }

// An archive's entries as "zipinfo -T" lists them: method ("def" for any deflate level),
// modification time as yyyymmdd.hhmmss, and name.
Names zipEntries(const QString& archive) {
    QProcess zipinfo;
    zipinfo.start(QStringLiteral("zipinfo"), {QStringLiteral("-T"), archive});
    // A failure here does not stop the helper; the list then stays empty and the caller's
    // comparison fails as well.
    EXPECT_TRUE(zipinfo.waitForFinished()) << "zipinfo did not run";
    Names entries;
    for (const QString& line : QString::fromUtf8(zipinfo.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        // An entry line starts with the permissions of a plain file, such as "-rw-------", and has
        // eight fields. The header and the totals line fail this test. A file name with a space
        // would add a field and be skipped too.
        if (fields.size() != 8 || !fields.first().startsWith(QLatin1Char('-'))) continue;
        // The fourth letter is the deflate level, so "defN" and "defX" both become "def".
        const QString method = fields.at(5).first(3);
        entries.push_back(QStringList{method, fields.at(6), fields.at(7)}.join(QLatin1Char(' ')).toStdString());
    }
    return entries;
}

TEST_F(LogFolder, PacksEachEarlierDayIntoItsArchiveAndKeepsDaysThatHaveOne) {
    // 00:30 local on 4 March is 16:30 UTC on 3 March, so an upkeep that counted days in UTC would
    // get this file's day wrong.
    write("20240304.log", local(3, 4, 0, 30), logLines("2024-03-04 00:30:00.000 💙 INFO home(12) - started\n", 200));
    // An even second, since the classic time field of a zip entry counts in steps of two seconds.
    write("knowledge_20240304.log", local(3, 4, 18, 30, 4),
          logLines("2024-03-04 18:30:04.000 💚 DEBUG kb(7) - indexed\n", 200));
    write("20240303.log", local(3, 3, 12), "left for the size limit\n");
    // The content is no real zip; reading it back at the end shows that the existing archive was
    // neither rewritten nor extended.
    const QString oldArchive = write("logs_2024-03-03.zip", local(3, 3, 0), "packed earlier");
    write("20240305.log", local(3, 5, 1), "today\n");

    cleanOldLogs(dir_.path());

    EXPECT_EQ(names(), (Names{"20240303.log", "20240305.log", "logs_2024-03-03.zip", "logs_2024-03-04.zip"}));
    EXPECT_EQ(zipEntries(path("logs_2024-03-04.zip")),
              (Names{"def 20240304.003000 20240304.log", "def 20240304.183004 knowledge_20240304.log"}));
    // The archive carries the local midnight that starts its day, which makes it older than logs
    // written later that day when the trimming goes by age.
    EXPECT_EQ(QFileInfo(path("logs_2024-03-04.zip")).lastModified(), local(3, 4, 0));
    // QFile::permissions also reports the rights of the current user, which depend on who runs the
    // test. Without those bits the owner's read and write remain, and nothing for group or others.
    EXPECT_EQ(QFile::permissions(path("logs_2024-03-04.zip")) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner)
        << "an archive is the owner's alone, as the day's files were";
    QFile kept(oldArchive);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("packed earlier"));
}

TEST_F(LogFolder, AMissingFolderIsLeftAlone) {
    EXPECT_NO_THROW(cleanOldLogs(path("no-such-folder")));
    EXPECT_FALSE(QFileInfo::exists(path("no-such-folder")));
}

TEST_F(LogFolder, AnArchiveWhoseTimeCannotBeSetEndsTheUpkeep) {
    // One byte above the limit by itself, so a trimming step that still ran would have something
    // to delete. Its day already has an archive, so it is not packed either.
    writeSparse("20240301.log", local(3, 1, 12), kLogFolderSizeLimit + 1);
    write("logs_2024-03-01.zip", local(3, 1, 0), "packed earlier");
    write("20240303.log", local(3, 3, 12), "day three\n");
    write("20240304.log", local(3, 4, 12), "day four\n");
    // Reports failure for each archive, so the first one packed, that of 3 March, ends the run.
    setFileTimeSetterForTests([](const QString&, std::time_t) { return false; });

    try {
        cleanOldLogs(dir_.path());
        FAIL() << "the upkeep did not fail";
    } catch (const IwError& error) {
        EXPECT_STREQ(error.what(), "Failed to set file modification time");
    }
    // Day three was packed; day four stays loose and nothing was trimmed.
    EXPECT_EQ(names(), (Names{"20240301.log", "20240304.log", "logs_2024-03-01.zip", "logs_2024-03-03.zip"}));
}

// The name doubles as the test's name, so it may hold letters, digits and underscores; remaining
// is in the order that names() gives.
struct TrimCase {
    const char* name;
    qint64 bytesOverLimit;
    Names remaining;
};

// GoogleTest finds this by argument type and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const TrimCase& row, std::ostream* out) { *out << row.name; }

class LogFolderTrim : public LogFolder, public testing::WithParamInterface<TrimCase> {};

// Oldest first: today's archive (by its name) with an old time, a day archive, that day's log
// kept because its archive existed, and today's log.
TEST_P(LogFolderTrim, DeletesTheOldestFilesThatAreNotTodaysWhileAboveTheLimit) {
    constexpr qint64 archiveSize = 1000;
    constexpr qint64 todaySize = 150 * 1024 * 1024;
    writeSparse("logs_2024-03-05.zip", local(2, 1, 12), archiveSize);
    writeSparse("logs_2024-03-01.zip", local(3, 1, 0), archiveSize);
    // Takes up what the other three files leave, so the four add up to the limit plus
    // bytesOverLimit: 1000 + 1000 + 150 MiB + (limit - 2000 - 150 MiB + n) = limit + n.
    writeSparse("20240301.log", local(3, 1, 12),
                kLogFolderSizeLimit - 2 * archiveSize - todaySize + GetParam().bytesOverLimit);
    writeSparse("20240305.log", local(3, 5, 1), todaySize);

    cleanOldLogs(dir_.path());

    EXPECT_EQ(names(), GetParam().remaining);
}

// One byte over, deleting the 1000-byte archive of 1 March is enough. At 1001 over, that still
// leaves one byte too many, so the log of 1 March goes as well. Exactly at the limit nothing goes.
const TrimCase kTrimCases[] = {
    {"exactly_at_the_limit", 0, {"20240301.log", "20240305.log", "logs_2024-03-01.zip", "logs_2024-03-05.zip"}},
    {"one_byte_over", 1, {"20240301.log", "20240305.log", "logs_2024-03-05.zip"}},
    {"over_by_more_than_the_oldest_file", 1001, {"20240305.log", "logs_2024-03-05.zip"}},
};

INSTANTIATE_TEST_SUITE_P(SizeLimit, LogFolderTrim, testing::ValuesIn(kTrimCases),
                         [](const testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.name); });

TEST_F(LogFolder, TodaysFilesAndArchiveSurviveEvenWhenTheyAloneExceedTheLimit) {
    writeSparse("logs_2024-03-05.zip", local(1, 1, 12), 1000);
    // Local midnight is the first moment that counts as today; in UTC it is still 16:00 on 4
    // March.
    writeSparse("20240305.log", local(3, 5, 0), 150 * 1024 * 1024);
    writeSparse("knowledge_20240305.log", local(3, 5, 1), 100 * 1024 * 1024);
    write("logs_2024-03-02.zip", local(3, 2, 0), "packed earlier");
    write("20240302.log", local(3, 2, 9), "day two\n");

    cleanOldLogs(dir_.path());

    EXPECT_EQ(names(), (Names{"20240305.log", "knowledge_20240305.log", "logs_2024-03-05.zip"}));
}

struct TodayCase {
    const char* name;
    const char* fileName;
    int month, day, hour, minute;  // local modification time in 2024
    bool today;
};

void PrintTo(const TodayCase& row, std::ostream* out) { *out << row.name; }

class IsToday : public LogFolder, public testing::WithParamInterface<TodayCase> {};

TEST_P(IsToday, ByArchiveNameOrByLocalModificationDate) {
    const TodayCase& row = GetParam();
    write(row.fileName, local(row.month, row.day, row.hour, row.minute), "x");
    EXPECT_EQ(isToday(path(row.fileName)), row.today);
}

// For a zip the name alone decides: "logs_latest.zip" was written today and still does not count.
// Other files go by local date. Yesterday's log at 20:00 is 12:00 UTC on 4 March, the same UTC
// date as the clock's 17:30, so a comparison in UTC would wrongly call it today's.
const TodayCase kTodayCases[] = {
    {"log_at_local_midnight", "20240305.log", 3, 5, 0, 0, true},
    {"log_of_yesterday_evening", "20240304.log", 3, 4, 20, 0, false},
    {"module_log_of_today", "knowledge_20240305.log", 3, 5, 1, 29, true},
    {"old_name_but_written_today", "20240301.log", 3, 5, 1, 0, true},
    {"todays_archive_with_an_old_time", "logs_2024-03-05.zip", 1, 1, 12, 0, true},
    {"yesterdays_archive_written_today", "logs_2024-03-04.zip", 3, 5, 1, 0, false},
    {"archive_name_that_is_no_date", "logs_latest.zip", 3, 5, 1, 0, false},
    {"archive_like_name_without_zip_goes_by_time", "logs_2024-03-05.log", 3, 4, 12, 0, false},
};

INSTANTIATE_TEST_SUITE_P(LogFolderFiles, IsToday, testing::ValuesIn(kTodayCases),
                         [](const testing::TestParamInfo<TodayCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace iw
