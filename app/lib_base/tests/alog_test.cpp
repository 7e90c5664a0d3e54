/*
 * Tests logging from the call to the file: the composed line, message forms, masking, the choice
 * of file by module and local date, file permissions, failed opening and several threads. A fake
 * clock and a fixed time zone make stamps and file names predictable. Tests that read the log set
 * the clock before they make a LogTail, since file names carry the date. LogWriter is one shared
 * instance that writes later than the call, so tests flush it before they change what an earlier
 * line depends on.
 */
#include "lib_base/alog.h"
#include "lib_base/log_writer.h"
#include "test_support/fake_clock.h"
#include "test_support/log_tail.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace iw {
namespace {

// Runs a test in a fixed zone east of UTC, so local dates differ from UTC ones.
class ALogTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        // Copied into a string because the pointer from getenv may not survive the setenv below.
        // No value records that TZ was not set at all.
        savedZone_ = zone ? std::optional<std::string>(zone) : std::nullopt;
        setenv("TZ", "Asia/Shanghai", 1);
        // Makes the C library take up the changed TZ.
        tzset();
        clock.install();
    }
    void TearDown() override {
        // The writer outlives the test, so a probe left by a test that stopped at a failed
        // assertion is removed here.
        LogWriter::instance().setOpenProbeForTests({});
        // A variable that was unset is unset again rather than set to an empty string, which would
        // mean UTC.
        if (savedZone_) setenv("TZ", savedZone_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

    // 2024-03-05 09:07:01 local (UTC+8) plus the given microseconds.
    static TimePoint localMorning(std::int64_t micros) {
        // 1709600821 seconds is 01:07:01 UTC, eight hours behind the local time; the factor turns
        // seconds into microseconds.
        return TimePoint(Microseconds(1709600821LL * 1000000 + micros));
    }

    test::FakeClock clock;
    std::optional<std::string> savedZone_;
};

TEST_F(ALogTest, ComposesTheLineWithLocalTimeLabelAndCallSite) {
    struct Row {
        std::int64_t micros;
        ALogMode mode;
        const char* stamp;
        const char* label;
    };
    // The stamp has three decimals when the time is a whole number of milliseconds and six
    // otherwise: 123000 gives .123, but 123456 gives .123456.
    const Row rows[] = {
        {123000, ALogMode::info, "2024-03-05 09:07:01.123", "💙 INFO"},
        {123456, ALogMode::debug, "2024-03-05 09:07:01.123456", "💚 DEBUG"},
        {0, ALogMode::warning, "2024-03-05 09:07:01.000", "💛 WARNING"},
        {999001, ALogMode::error, "2024-03-05 09:07:01.999001", "\u2764\uFE0F ERROR"},
    };
    for (const Row& row : rows) {
        clock.setNow(localMorning(row.micros));
        // Made anew for each row: all rows go to the same day's file, yet the check below expects
        // this row's line alone.
        test::LogTail log;
        // The ALog call has to stay on the very next line, because its line number is part of the
        // expected text.
        const int line = __LINE__ + 1;
        const QString written = ALog(QStringLiteral("started"), row.mode);
        const QString expected = QString::fromUtf8(row.stamp) + QLatin1Char(' ') + QString::fromUtf8(row.label) +
                                 QStringLiteral(" alog_test(%1) - started").arg(line);
        EXPECT_EQ(written, expected);
        EXPECT_EQ(log.lines(), QStringList{expected});
    }
}

TEST_F(ALogTest, MessagesOfAnyKindKeepTheirTextFormAndLineBreaks) {
    clock.setNow(localMorning(0));
    test::LogTail log;
    // The map is ordered by key, so count is printed before name although it is given second.
    ALog(QVariantMap{{QStringLiteral("name"), QStringLiteral("n")}, {QStringLiteral("count"), 2}});
    ALog(std::runtime_error("disk full"));
    ALog(QStringLiteral("first\nsecond"));
    const QStringList lines = log.lines();
    // Three calls give four lines, as the break inside the last message starts a line of its own
    // without a stamp. The assertion also guards the indexing below.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" - {count: 2, name: n}"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" - disk full")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" - first")));
    EXPECT_EQ(lines[3], QStringLiteral("second"));
}

// The writer's thread composes the line later: it still shows the moment and zone of the call,
// and a message handed in pieces reads and is masked as the same text built by the caller.
TEST_F(ALogTest, ALineKeepsTheTimeOfItsCallAndPiecesJoinIntoTheMaskedText) {
    clock.setNow(localMorning(250000));
    test::LogTail log;
    const int line = __LINE__ + 1;
    // The word token and its value arrive as separate pieces, so masking has to see the joined
    // text. The call must begin right after the __LINE__ above.
    const LogLine stamped = ALog(LogMessage::joined(QStringLiteral("token: "), QStringLiteral("abc"), QStringLiteral(" n="), -42,
                                                    QStringLiteral(" of "), std::size_t{7}),
                                 ALogMode::info);
    // Clock and zone both change before the line is read. A stamp made from the new ones would
    // show 01:07:04.250 instead of 09:07:01.250.
    clock.advance(3s);
    setenv("TZ", "UTC", 1);
    tzset();
    const QString expected = QStringLiteral("2024-03-05 09:07:01.250 💙 INFO alog_test(%1) - token: ***** n=-42 of 7").arg(line);
    EXPECT_EQ(stamped.text(), expected);
    EXPECT_EQ(log.lines(), QStringList{expected});
}

TEST_F(ALogTest, TheLibrariesLogSinkWritesToStderrUntilALogIsInstalled) {
    clock.setNow(localMorning(0));
    test::LogTail log;
    // Capturing has to begin before the first message, which is expected on stderr because ALog is
    // not installed yet.
    testing::internal::CaptureStderr();
    logToSink(QStringLiteral("before start-up"), ALogMode::warning);
    const std::string early = testing::internal::GetCapturedStderr();
    EXPECT_NE(early.find("WARNING"), std::string::npos) << early;
    EXPECT_NE(early.find("before start-up"), std::string::npos) << early;

    installALogAsLogSink();
    const int line = __LINE__ + 1;
    logToSink(QStringLiteral("after start-up"), ALogMode::info);
    // The sink belongs to the whole process, so the writer is taken out again before other tests
    // run.
    setLogSinkWriter({});
    // A list of exactly one line also shows that the early message did not reach the log file.
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("2024-03-05 09:07:01.000 💙 INFO alog_test(%1) - after start-up")
                                           .arg(line)});
}

TEST_F(ALogTest, ModulesAlternateBetweenTheirFilesInCallOrder) {
    clock.setNow(localMorning(0));
    test::LogTail main;
    test::LogTail knowledge(QStringLiteral("knowledge"));
    // Even numbers go to the knowledge file and odd ones to the main file, so the target changes
    // with every line.
    for (int i = 0; i < 6; ++i)
        ALog(QStringLiteral("line %1").arg(i), ALogMode::info, i % 2 ? QString() : QStringLiteral("knowledge"));

    auto messages = [](const QStringList& lines) {
        QStringList texts;
        // Takes everything after the first separator, which drops the stamp, label and call site.
        for (const QString& line : lines) texts << line.section(QStringLiteral(" - "), 1);
        return texts;
    };
    EXPECT_EQ(messages(knowledge.lines()), (QStringList{"line 0", "line 2", "line 4"}));
    EXPECT_EQ(messages(main.lines()), (QStringList{"line 1", "line 3", "line 5"}));
    EXPECT_TRUE(LogWriter::fileNameFor(QStringLiteral("knowledge"), clock.now())
                    .endsWith(QStringLiteral("/log/knowledge_20240305.log")));
}

TEST_F(ALogTest, LogFilesAreTheOwnersAloneAnOlderOneIncluded) {
    clock.setNow(localMorning(0));
    const QString today = LogWriter::fileNameFor({}, clock.now());
    // A file an older version wrote with the umask's mode.
    ALog(QStringLiteral("first line"));
    // The file has to exist before its permissions can be changed.
    LogWriter::instance().flush();
    ASSERT_TRUE(QFile::setPermissions(today, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    // The file is chosen when the line's turn comes.
    clock.setNow(localMorning(0) + 24h);
    // Logging for another day makes the writer leave today's file, so that the third line has to
    // open it again with the widened permissions in place.
    ALog(QStringLiteral("the next day"));
    LogWriter::instance().flush();
    clock.setNow(localMorning(0));
    ALog(QStringLiteral("back to the first day"));
    LogWriter::instance().flush();
    // One file was widened and reopened, the other newly created; both must end with the same
    // permissions.
    for (const QString& file : {today, LogWriter::fileNameFor({}, localMorning(0) + 24h)}) {
        SCOPED_TRACE(file.toStdString());
        // Qt reports the current user's rights next to the owner's. The user bits are masked out,
        // so that the comparison covers owner, group and others alone.
        EXPECT_EQ(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), QFile::ReadOwner | QFile::WriteOwner);
    }
}

TEST_F(ALogTest, ANewFileBeginsAfterLocalMidnight) {
    // 2024-03-05 23:59:59.5 local; UTC is still the 5th afterwards, the local date is the 6th.
    clock.setNow(TimePoint(Microseconds(1709654399LL * 1000000 + 500000)));
    test::LogTail before;
    ALog(QStringLiteral("before midnight"));
    LogWriter::instance().flush();  // the file is chosen when the line's turn comes
    clock.advance(1s);
    test::LogTail after;
    ALog(QStringLiteral("after midnight"));

    // Still one matching line: the later message went to another file.
    EXPECT_EQ(before.lines().filter(QStringLiteral("midnight")).size(), 1);
    ASSERT_EQ(after.lines().size(), 1);
    // Half a second before midnight plus one second is half a second after it.
    EXPECT_TRUE(after.lines().first().startsWith(QStringLiteral("2024-03-06 00:00:00.500")));
    EXPECT_TRUE(LogWriter::fileNameFor({}, clock.now()).endsWith(QStringLiteral("/20240306.log")));
}

TEST_F(ALogTest, AFileThatCannotBeOpenedLosesOnlyTheLinesOfThatTime) {
    clock.setNow(localMorning(0));
    test::LogTail log(QStringLiteral("calendar"));
    ALog(QStringLiteral("kept 1"), ALogMode::info, QStringLiteral("calendar"));
    ALog(QStringLiteral("switch"), ALogMode::info);  // closes the calendar file
    // Both lines must be written before the probe changes, or they too could meet a refused
    // opening.
    LogWriter::instance().flush();
    // A probe that returns false makes every opening fail.
    LogWriter::instance().setOpenProbeForTests([](const std::string&) { return false; });
    ALog(QStringLiteral("lost"), ALogMode::info, QStringLiteral("calendar"));
    // The lost line has to take its turn while the probe still refuses.
    LogWriter::instance().flush();
    LogWriter::instance().setOpenProbeForTests({});
    // Shows that a failed opening is not remembered: the next line tries the file again.
    ALog(QStringLiteral("kept 2"), ALogMode::info, QStringLiteral("calendar"));

    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("kept 1")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("kept 2")));
}

// Each thread queues its lines on its own; the file still takes every line once, in the order
// of the calls: a thread's lines in its order (across many blocks), and a line logged after
// another thread's line was seen comes after it. Threads that end leave nothing behind.
TEST_F(ALogTest, LinesOfSeveralThreadsArriveOnceEachInCallOrder) {
    clock.setNow(localMorning(0));
    test::LogTail log;
    constexpr int kThreads = 4;
    constexpr int kLines = 700;  // more than a block of lines per thread
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) ALog(LogMessage::joined(QStringLiteral("thread "), t, QStringLiteral(" line "), i));
        });
    }
    for (std::thread& thread : threads) thread.join();
    // Joined before the next call, so the order of the last two lines is fixed.
    std::thread([] { ALog(QStringLiteral("from an ended thread")); }).join();
    ALog(QStringLiteral("after the others"));

    const QStringList lines = log.lines();
    // 4 times 700 lines from the threads plus the two single ones, 2802 in all.
    ASSERT_EQ(lines.size(), kThreads * kLines + 2);
    // Holds the number expected next from each thread. The threads may interleave in any way, but
    // each one's own lines must count up from 0 without a gap or repeat.
    std::vector<int> next(kThreads, 0);
    for (int k = 0; k < kThreads * kLines; ++k) {
        const QStringList words = lines[k].section(QStringLiteral(" - "), 1).split(QLatin1Char(' '));
        ASSERT_EQ(words.size(), 4) << lines[k].toStdString();
        const int t = words[1].toInt();
        // Checked with an assertion because t is used as an index right after.
        ASSERT_TRUE(t >= 0 && t < kThreads) << lines[k].toStdString();
        EXPECT_EQ(words[3].toInt(), next[t]++) << lines[k].toStdString();
    }
    EXPECT_TRUE(lines[kThreads * kLines].endsWith(QStringLiteral(" - from an ended thread")));
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral(" - after the others")));
}

}  // namespace
}  // namespace iw
