// The soak of the full sync: per seed a tree synced once, then rounds of random changes on both
// sides, each followed by a full sync in a sync_soak_runner child with one fault (a failed, cut or
// held request, a kill), then fault-free runs until one succeeds, and the checks of the round.
// IW_SYNC_SEED=<n> runs that one seed instead of the fixed ones; IW_SYNC_KEEP keeps its folder.

#include "sync_soak/soak_checks.h"
#include "sync_soak/soak_generator.h"
#include "sync_soak/soak_settle.h"
#include "sync_soak/soak_world.h"

#include "new_sync/net/cloud_path_mapping.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QSet>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace iw::test::soak {
namespace {

// Twelve seeds whose rounds draw every fault kind (checked below); seed 3 writes two big files.
constexpr std::uint64_t fixedSeeds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

std::optional<std::uint64_t> givenSeed() {
    const char* text = std::getenv("IW_SYNC_SEED");
    if (!text || !*text) return std::nullopt;
    return std::stoull(text);
}

class Soak {
public:
    explicit Soak(std::uint64_t seed)
        : seed_(seed), plan_(planOf(seed, NodeS3Peer::available())), world_(QStringLiteral(IW_SYNC_SOAK_RUNNER), plan_.needsS3()),
          generator_(world_, seed, plan_) {}

    // Runs the seed; answers its failures, the change log first.
    QString run() {
        generator_.writeFirstTree();
        if (!settled(world_.run({}))) return report();
        for (int round = 0; round < soakRounds; ++round) {
            generator_.ledger().startRound(world_.localTree(), world_.cloudTree());
            generator_.makeChanges(round);
            const RunOutcome faulty = world_.run(plan_.rounds[static_cast<std::size_t>(round)].fault);
            const bool faultFree = plan_.rounds[static_cast<std::size_t>(round)].fault.kind == FaultKind::none;
            log() << QStringLiteral("  the fault %1, the run %2")
                         .arg(faultFree ? QStringLiteral("was none") : faulty.faultMet ? QStringLiteral("met its request") : QStringLiteral("found no request"),
                              faulty.killed ? QStringLiteral("killed") : QStringLiteral("ended %1").arg(faulty.exitCode));
            if (!settled(faulty)) return report();
        }
        // What each round's fault met, for whoever checks that the seeds still reach every kind.
        for (const QString& line : log())
            if (line.startsWith(QLatin1String("round")) || line.startsWith(QLatin1String("  the fault")))
                std::printf("seed %llu %s\n", static_cast<unsigned long long>(seed_), line.toUtf8().constData());
        return {};
    }

private:
    QStringList& log() { return generator_.log(); }

    bool settled(const RunOutcome& outcome) {
        failures_ << settleAndCheck(world_, generator_.ledger(), outcome);
        return failures_.isEmpty();
    }

    QString report() {
        const QString kept = qEnvironmentVariableIsSet("IW_SYNC_KEEP") ? QStringLiteral("\nkept: ") + world_.dataFolder() : QString();
        return QStringLiteral("seed %1\nchanges:\n%2\nfailures:\n%3\nreplay: IW_SYNC_SEED=%1 ctest -R sync_soak%4")
            .arg(seed_)
            .arg(log().join(QLatin1Char('\n')), failures_.join(QLatin1Char('\n')), kept);
    }

    std::uint64_t seed_;
    SeedPlan plan_;
    SoakWorld world_;
    SoakGenerator generator_;
    QStringList failures_;
};

class SyncSoak : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(SyncSoak, ConvergesWithoutLoss) {
    if (givenSeed()) GTEST_SKIP() << "IW_SYNC_SEED runs its own seed";
    const QString failures = Soak(GetParam()).run();
    EXPECT_TRUE(failures.isEmpty()) << failures.toStdString();
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, SyncSoak, ::testing::ValuesIn(fixedSeeds),
                         [](const ::testing::TestParamInfo<std::uint64_t>& info) { return "seed_" + std::to_string(info.param); });

TEST(SyncSoakSeed, ReplaysTheGivenSeed) {
    const std::optional<std::uint64_t> seed = givenSeed();
    if (!seed) GTEST_SKIP() << "no IW_SYNC_SEED";
    const QString failures = Soak(*seed).run();
    EXPECT_TRUE(failures.isEmpty()) << failures.toStdString();
}

TEST(SyncSoakSeed, TheFixedSeedsDrawEveryFaultAndOneSeedBigFiles) {
    QSet<int> kinds;
    int bigSeeds = 0;
    for (std::uint64_t seed : fixedSeeds) {
        const SeedPlan plan = planOf(seed, true);
        bigSeeds += plan.bigFiles ? 1 : 0;
        for (const RoundPlan& round : plan.rounds) kinds.insert(static_cast<int>(round.fault.kind));
    }
    for (FaultKind kind : allFaultKinds) EXPECT_TRUE(kinds.contains(static_cast<int>(kind))) << faultName(kind);
    EXPECT_EQ(bigSeeds, 1);
}

// A seed's changes depend on the seed and the trees alone: two worlds of one seed make the same.
TEST(SyncSoakSeed, ASeedMakesTheSameChanges) {
    QStringList logs[2];
    for (QStringList& log : logs) {
        SoakWorld world(QStringLiteral(IW_SYNC_SOAK_RUNNER), false);
        SoakGenerator generator(world, 5, planOf(5, false));
        generator.writeFirstTree();
        generator.makeChanges(0);
        log = generator.log();
    }
    EXPECT_EQ(logs[0], logs[1]);
    EXPECT_GT(logs[0].size(), 2);
}

// Cloud changes held back for later are the ones the round would have made at once, drawn from
// the same trees, so a held round replays its change log.
TEST(SyncSoakSeed, HeldBackChangesAreTheSameChanges) {
    const SeedPlan plan = planOf(5, false);
    const int cloudChanges = plan.rounds[0].cloudChanges;
    QStringList logs[2];
    for (int heldBack : {0, cloudChanges}) {
        SoakWorld world(QStringLiteral(IW_SYNC_SOAK_RUNNER), false);
        SoakGenerator generator(world, 5, plan);
        generator.writeFirstTree();
        generator.makeChanges(0, heldBack);
        EXPECT_EQ(generator.makeHeldBack(), heldBack);
        EXPECT_EQ(generator.makeHeldBack(), 0);
        QStringList& log = logs[heldBack ? 1 : 0];
        log = generator.log();
        log.removeAll(QStringLiteral("  while a request is held:"));
    }
    EXPECT_EQ(logs[0], logs[1]);
}

// The sync takes a document's mark along when it moves the document, so the checks must find the
// mark's version under the companion of the new name as well.
TEST(SyncSoakLedger, AMovedDocumentsMarkMayEndUnderItsNewCompanionName) {
    const Tree tree{{QStringLiteral("Document\\d.pdf"), "pdf"}, {QStringLiteral("Document\\d.pdf.mark"), "mark"}};
    const struct {
        const char* to;
        QSet<QString> documentNames;
        QSet<QString> markNames;
    } rows[] = {
        {"Document\\r.pdf", {QStringLiteral("d.pdf"), QStringLiteral("r.pdf")}, {QStringLiteral("d.pdf.mark"), QStringLiteral("r.pdf.mark")}},
        {"Document\\g1\\d.pdf", {QStringLiteral("d.pdf")}, {QStringLiteral("d.pdf.mark")}},
        {"Document\\r.txt", {QStringLiteral("d.pdf"), QStringLiteral("r.txt")}, {QStringLiteral("d.pdf.mark")}},
    };
    const auto text = [](const QSet<QString>& names) {
        QStringList sorted(names.begin(), names.end());
        sorted.sort();
        return sorted.join(QLatin1Char(',')).toStdString();
    };
    for (const auto& row : rows) {
        Ledger ledger;
        ledger.startRound(tree, tree);
        ledger.moved(tree, QStringLiteral("Document\\d.pdf"), QString::fromLatin1(row.to));
        EXPECT_EQ(text(ledger.namesOf(md5Hex("pdf"))), text(row.documentNames)) << row.to;
        EXPECT_EQ(text(ledger.namesOf(md5Hex("mark"))), text(row.markNames)) << row.to;
    }
    const Tree turned{{QStringLiteral("Document\\d.pdf"), "pdf"}, {QStringLiteral("Document\\D.pdf.mark"), "mark"}};
    Ledger ledger;
    ledger.startRound(turned, turned);
    ledger.moved(turned, QStringLiteral("Document\\d.pdf"), QStringLiteral("EXPORT\\d.pdf"));
    EXPECT_EQ(text(ledger.namesOf(md5Hex("mark"))), "D.pdf.mark,d.pdf.mark") << "a mark whose name differs in letter case";
}

// A lost version is named by its class: another device's edit that this device's upload of the
// same file replaced (the drive's unconditional upload finish), or a loss of the engine's own.
TEST(SyncSoakChecks, ALostVersionIsNamedByItsClass) {
    SoakWorld world(QStringLiteral(IW_SYNC_SOAK_RUNNER), false);
    const QString edited = QStringLiteral("Note\\edited.txt");
    const QString gone = QStringLiteral("Note\\gone.txt");
    // Both sides end with this device's version of the edited file; the new cloud file is nowhere.
    QDir().mkpath(QFileInfo(world.diskPath(edited)).path());
    QFile local(world.diskPath(edited));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly) && local.write("mine") == 4);
    local.close();
    world.cloud().withModel([&](fake_cloud::CloudModel& model) {
        model.addFileAt(file_sync::cloud_paths::platformPath2CloudPath(edited).toStdString(), "mine");
    });
    const Tree start{{edited, "old"}};
    Ledger ledger;
    ledger.startRound(start, start);
    const QByteArray old = "old";
    ledger.wrote(Side::local, edited, "mine", &old);
    ledger.wrote(Side::cloud, edited, "theirs", &old);
    ledger.wrote(Side::cloud, gone, "new in the cloud", nullptr);

    const QStringList failures = checkRound(world, ledger);
    ASSERT_EQ(failures.size(), 2) << failures.join(QLatin1Char('\n')).toStdString();
    const auto lineOf = [&](const QByteArray& bytes) {
        const QString md5 = QString::fromLatin1(md5Hex(bytes));
        for (const QString& line : failures)
            if (line.contains(md5)) return line;
        return QString();
    };
    EXPECT_TRUE(lineOf("theirs").startsWith(QLatin1String("lost (drive-side lost update)"))) << lineOf("theirs").toStdString();
    EXPECT_TRUE(lineOf("new in the cloud").startsWith(QLatin1String("lost (by the engine)"))) << lineOf("new in the cloud").toStdString();
}

}  // namespace
}  // namespace iw::test::soak
