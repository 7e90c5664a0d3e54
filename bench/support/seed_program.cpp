/*
 * Parses the seed arguments, runs the chosen range of seeds and turns the tally into an exit
 * status. With one job the seeds run in this process through the callback. With more, each seed
 * runs in a child of the same executable given "--seed", which comes back through the same entry
 * point and takes the in-process path. The parent then relies on the child's exit status and
 * output text, so both are a contract between the two paths.
 */
#include "support/seed_program.h"

#include "sync_soak/own_folders.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace iw::bench {
namespace {

void usage(const char* self) {
    std::fprintf(stderr, "usage: %s --seeds <count> [--from <first seed>] [--jobs <n>] | --seed <seed>\n", self);
}

// stoull throws when there are no digits or the number does not fit; either becomes false and
// leaves value as it was.
bool number(const char* text, std::uint64_t& value) {
    try {
        value = std::stoull(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

struct Tally {
    int passed = 0;
    int failed = 0;
};

void runHere(const char* self, std::uint64_t first, std::uint64_t last, Tally& tally,
             const std::function<SeedResult(std::uint64_t)>& run) {
    for (std::uint64_t seed = first; seed <= last; ++seed) {
        const SeedResult outcome = run(seed);
        if (outcome.passed) {
            ++tally.passed;
            std::printf("seed %llu passed\n", static_cast<unsigned long long>(seed));
        } else {
            ++tally.failed;
            std::printf("%s\nreplay: %s --seed %llu\n", outcome.report.toUtf8().constData(), self, static_cast<unsigned long long>(seed));
        }
        // Stdout to a pipe is block-buffered, so without the flush a crash in a later seed would
        // lose this one's lines.
        std::fflush(stdout);
    }
}

// Each seed in a child "<self> --seed <n>", at most jobs at once; a child's output without its
// own closing count, printed once every seed before it has been.
void runInChildren(const QString& self, std::uint64_t first, std::uint64_t last, int jobs, Tally& tally) {
    struct Finished {
        bool passed = false;
        QByteArray output;
    };
    // Outputs that ended ahead of their turn: if seed 3 ends before seeds 1 and 2, it waits here
    // until toPrint reaches 3.
    std::map<std::uint64_t, Finished> finished;
    std::uint64_t next = first;
    std::uint64_t toPrint = first;
    int running = 0;
    QEventLoop loop;
    const auto print = [&] {
        for (auto it = finished.find(toPrint); it != finished.end(); it = finished.find(++toPrint)) {
            ++(it->second.passed ? tally.passed : tally.failed);
            std::fwrite(it->second.output.constData(), 1, static_cast<std::size_t>(it->second.output.size()), stdout);
            std::fflush(stdout);
            finished.erase(it);
        }
    };
    // A named std::function, since the finished handler calls it again to refill the free slot.
    std::function<void()> startMore = [&] {
        for (; running < jobs && next <= last; ++next, ++running) {
            // A copy for the handler, which runs after next has moved on.
            const std::uint64_t seed = next;
            auto* child = new QProcess(&loop);
            child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QObject::connect(child, &QProcess::finished, &loop, [&, child, seed](int exitCode, QProcess::ExitStatus status) {
                QByteArray output = child->readAllStandardOutput();
                // The exit code means something only after a normal exit, so a crash is tested
                // separately.
                const bool passed = status == QProcess::NormalExit && exitCode == 0;
                // The child's own count closes its output; the count here is over all seeds.
                if (const qsizetype count = output.lastIndexOf(" failed\n"); count >= 0 && count + 8 == output.size())
                    output.truncate(output.lastIndexOf('\n', count) + 1);
                // A child that died before reporting printed no replay command, so one is supplied
                // here.
                if (!passed && !output.contains("replay:"))
                    output += QStringLiteral("seed %1: the child ended %2\nreplay: %3 --seed %1\n")
                                  .arg(seed)
                                  .arg(status == QProcess::NormalExit ? QStringLiteral("with %1").arg(exitCode) : QStringLiteral("by a crash"), self)
                                  .toUtf8();
                finished[seed] = {passed, output};
                child->deleteLater();
                --running;
                print();
                startMore();
                if (running == 0) loop.quit();
            });
            child->start(self, {QStringLiteral("--seed"), QString::number(seed)});
            // A child that fails to start emits no finished signal, so its failure is recorded
            // here; the decrement offsets the loop's own ++running.
            if (!child->waitForStarted()) {
                finished[seed] = {false, QStringLiteral("seed %1: the child did not start\n").arg(seed).toUtf8()};
                delete child;
                --running;
                print();
            }
        }
    };
    startMore();
    // With nothing running, no handler would be left to quit the loop.
    if (running > 0) loop.exec();
}

struct Options {
    std::uint64_t first = 1;
    std::uint64_t count = 1;
    std::uint64_t jobs = 1;
};

// "--seed <n>" alone, or "--seeds <n>" with "--from <s>" and "--jobs <j>" in any order.
std::optional<Options> parse(int argc, char** argv) {
    std::map<std::string, std::uint64_t> given;
    for (int i = 1; i < argc; i += 2) {
        const std::string flag = argv[i];
        std::uint64_t value = 0;
        const bool known = flag == "--seed" || flag == "--seeds" || flag == "--from" || flag == "--jobs";
        // The i + 1 test comes before argv[i + 1] is read; a repeated flag is refused too.
        if (!known || i + 1 == argc || given.count(flag) || !number(argv[i + 1], value)) return std::nullopt;
        given[flag] = value;
    }
    Options options;
    // Count and jobs stay 1 here, which keeps a child from starting children of its own.
    if (given.count("--seed")) {
        if (given.size() != 1) return std::nullopt;
        options.first = given["--seed"];
        return options;
    }
    if (!given.count("--seeds")) return std::nullopt;
    options.count = given["--seeds"];
    if (given.count("--from")) options.first = given["--from"];
    if (given.count("--jobs")) options.jobs = given["--jobs"];
    if (options.count < 1 || options.jobs < 1 || options.jobs > 64) return std::nullopt;
    return options;
}

}  // namespace

int runSeedProgram(int argc, char** argv, std::function<SeedResult(std::uint64_t seed)> run) {
    const std::optional<Options> options = parse(argc, argv);
    if (!options) {
        usage(argv[0]);
        return 2;
    }
    // Declared before the application object, so it is destroyed after it.
    QTemporaryDir home;
    if (!home.isValid()) return 2;
    iw::test::soak::useOwnFolders(home);
    QCoreApplication application(argc, argv);

    Tally tally;
    // Inclusive: first 5 and count 3 give 7.
    const std::uint64_t last = options->first + options->count - 1;
    if (options->jobs > 1) runInChildren(QCoreApplication::applicationFilePath(), options->first, last, static_cast<int>(options->jobs), tally);
    else runHere(argv[0], options->first, last, tally, run);
    // The parent recognises a child's closing line by its " failed" ending, so the wording here
    // and the search in runInChildren must change together.
    std::printf("%d passed, %d failed\n", tally.passed, tally.failed);
    return tally.failed == 0 ? 0 : 1;
}

}  // namespace iw::bench
