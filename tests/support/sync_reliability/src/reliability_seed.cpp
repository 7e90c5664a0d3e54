#include "sync_reliability/reliability_seed.h"

#include "sync_soak/soak_checks.h"
#include "sync_soak/soak_generator.h"
#include "sync_soak/soak_world.h"
#include "test_support/scripted_eio_peer.h"

#include "new_sync/net/cloud_path_mapping.h"

#include "core/iw_error.h"

#include <QElapsedTimer>

#include <nlohmann/json.hpp>

#include <optional>
#include <random>

namespace iw::test::reliability {
namespace {

using namespace soak;
using nlohmann::ordered_json;

constexpr int faultFreeRuns = 3;

// What disturbs one round besides its request fault.
struct Disturbance {
    int restartAfterMs = 0;      // in-process restart that long after init (0: none)
    int dropAfterBatchMs = -1;   // the push connection dropped that long after the batch (-1: never)
};

// A change of a cloud entry below a root as the server announces it (none for a root or a
// name the cloud path mapping refuses).
std::optional<ordered_json> fileMessage(const char* type, const QString& serverId, const QString& path) {
    if (!path.contains(QLatin1Char('\\'))) return std::nullopt;
    QString parent;
    try {
        parent = file_sync::cloud_paths::platformPath2CloudPath(path.section(QLatin1Char('\\'), 0, -2));
    } catch (const IwError&) {
        return std::nullopt;
    }
    return ordered_json{{"messageType", type},
            {"id", serverId.toLongLong()},
            {"originalPath", parent.toStdString()},
            {"originalName", path.section(QLatin1Char('\\'), -1).toStdString()}};
}

// The entry ids of a settled view by record path (the view keeps them by cloud path); names the
// mapping refuses are left out.
QMap<QString, QString> idsByPath(const Settled& settled) {
    QMap<QString, QString> ids;
    for (auto it = settled.cloudIds.begin(); it != settled.cloudIds.end(); ++it) {
        try {
            ids.insert(file_sync::cloud_paths::cloudPath2PlatformPath(it.key()), it.value());
        } catch (const IwError&) {
        }
    }
    return ids;
}

// The pushes of what changed in the cloud between two settled views: new or edited files,
// moved entries (by id), deleted ones.
ordered_json cloudBatch(const Settled& before, const Settled& after) {
    ordered_json batch = ordered_json::array();
    const auto add = [&](const char* type, const QString& id, const QString& path) {
        if (std::optional<ordered_json> message = fileMessage(type, id, path)) batch.push_back(std::move(*message));
    };
    const QMap<QString, QString> idsBefore = idsByPath(before);
    const QMap<QString, QString> idsAfter = idsByPath(after);
    QMap<QString, QString> pathOfId;
    for (auto it = idsBefore.begin(); it != idsBefore.end(); ++it) pathOfId.insert(it.value(), it.key());
    QSet<QString> stillThere;
    for (auto it = idsAfter.begin(); it != idsAfter.end(); ++it) {
        const QString& path = it.key();
        const QString& id = it.value();
        stillThere.insert(id);
        const bool folder = after.cloud.value(path) == folderMark;
        if (!pathOfId.contains(id)) {
            add(folder ? "ADDFOLDER" : "DOWNLOADFILE", id, path);
        } else if (pathOfId.value(id) != path) {
            add(folder ? "MOVEFOLDER" : "MOVEFILE", id, path);
        } else if (!folder && before.cloud.value(path) != after.cloud.value(path)) {
            add("MODIFYFILE", id, path);
        }
    }
    for (auto it = idsBefore.begin(); it != idsBefore.end(); ++it)
        if (!stillThere.contains(it.value()))
            add(before.cloud.value(it.key()) == folderMark ? "DELETEFOLDER" : "DELETEFILE", it.value(), it.key());
    return batch;
}

QString serverMessageFrame(const ordered_json& batch) {
    const ordered_json envelope = {{"code", "200"}, {"data", batch}};
    return QStringLiteral("42") + QString::fromStdString(ordered_json::array({"ServerMessage", envelope.dump()}).dump());
}

bool isKill(FaultKind kind) {
    return kind == FaultKind::killHoldBefore || kind == FaultKind::killHoldAfter || kind == FaultKind::killS3Part;
}

class Seed {
public:
    Seed(std::uint64_t seed, const QString& runner)
        : seed_(seed), plan_(planOf(seed, false)), world_(runner, false), generator_(world_, seed, plan_), random_(seed ^ 0x5eed'0f'5a'fe'77ULL) {
        peer_.setGreeting(ScriptedEioPeer::openPacket(600000, 60000));
        qputenv("IW_PUSH_ORIGIN", peer_.origin().toString().toUtf8());
    }
    ~Seed() {
        world_.setDuringRun({});
        qunsetenv("IW_RESTART_AFTER_MS");
        qunsetenv("IW_SETTLE_MS");
    }

    SeedOutcome run() {
        generator_.writeFirstTree();
        if (!settle(runQuiet()) || !check()) return report();
        for (int round = 0; round < soakRounds; ++round) {
            const RunFault fault = plan_.rounds[static_cast<std::size_t>(round)].fault;
            const Disturbance disturbance = drawDisturbance(fault);
            generator_.ledger().startRound(world_.localTree(), world_.cloudTree());
            log() << QStringLiteral("round %1 disturbances: %2, %3")
                         .arg(round + 1)
                         .arg(disturbance.restartAfterMs ? QStringLiteral("restart in process at %1 ms").arg(disturbance.restartAfterMs)
                              : isKill(fault.kind)        ? QStringLiteral("SIGKILL at the held request, then a fresh child")
                                                          : QStringLiteral("no restart"),
                              disturbance.dropAfterBatchMs >= 0 ? QStringLiteral("push connection dropped %1 ms after the batch").arg(disturbance.dropAfterBatchMs)
                                                                : QStringLiteral("push connection kept"));
            const RunOutcome faulty = runChanging(round, fault, disturbance);
            log() << QStringLiteral("  the run %1, the changes %2")
                         .arg(faulty.killed ? QStringLiteral("killed") : QStringLiteral("ended %1").arg(faulty.exitCode),
                              changed_ ? QStringLiteral("made while it ran") : QStringLiteral("made after it"));
            if (!settle(faulty) || !check()) return report();
        }
        return {true, {}};
    }

private:
    QStringList& log() { return generator_.log(); }

    Disturbance drawDisturbance(const RunFault& fault) {
        Disturbance drawn;
        if (!isKill(fault.kind)) drawn.restartAfterMs = std::uniform_int_distribution<int>(300, 5000)(random_);
        if (std::uniform_int_distribution<int>(0, 1)(random_) == 1) drawn.dropAfterBatchMs = std::uniform_int_distribution<int>(0, 1500)(random_);
        return drawn;
    }

    RunOutcome runQuiet() {
        qunsetenv("IW_RESTART_AFTER_MS");
        qunsetenv("IW_SETTLE_MS");
        world_.setDuringRun({});
        return world_.run({});
    }

    // The round's run: once the child's push connection is up (bounded), both sides' changes, the
    // cloud's batch pushed, the connection perhaps dropped; the changes are made after the run
    // when the child ended (or was killed) before connecting.
    RunOutcome runChanging(int round, const RunFault& fault, const Disturbance& disturbance) {
        changed_ = false;
        if (disturbance.restartAfterMs) qputenv("IW_RESTART_AFTER_MS", QByteArray::number(disturbance.restartAfterMs));
        else qunsetenv("IW_RESTART_AFTER_MS");
        qputenv("IW_SETTLE_MS", "3000");
        const int connectionsBefore = peer_.connectionCount();
        std::optional<QElapsedTimer> sinceBatch;
        bool dropped = false;
        world_.setDuringRun([&] {
            if (!changed_ && peer_.connectionCount() > connectionsBefore) {
                makeChanges(round);
                sinceBatch.emplace();
                sinceBatch->start();
            }
            if (sinceBatch && !dropped && disturbance.dropAfterBatchMs >= 0 && sinceBatch->elapsed() >= disturbance.dropAfterBatchMs) {
                peer_.dropConnections();
                dropped = true;
            }
        });
        const RunOutcome outcome = world_.run(fault);
        world_.setDuringRun({});
        if (!changed_) makeChanges(round);
        return outcome;
    }

    void makeChanges(int round) {
        const Settled before = settledOf(world_);
        generator_.makeChanges(round);
        changed_ = true;
        const ordered_json batch = cloudBatch(before, settledOf(world_));
        if (!batch.empty() && peer_.connectionCount() > 0) peer_.send(serverMessageFrame(batch));
        log() << QStringLiteral("  pushed %1 cloud changes").arg(batch.size());
    }

    bool settle(RunOutcome outcome) {
        for (int run = 0; outcome.exitCode != 0 && run < faultFreeRuns; ++run) outcome = runQuiet();
        if (outcome.exitCode == 0) return true;
        failures_ << QStringLiteral("no run succeeded; the last one wrote:\n") + QString::fromUtf8(outcome.output);
        return false;
    }

    bool check() {
        failures_ << checkRound(world_, generator_.ledger());
        const Settled before = settledOf(world_);
        const RunOutcome again = runQuiet();
        if (again.exitCode != 0) failures_ << QStringLiteral("the run after the round failed:\n") + QString::fromUtf8(again.output);
        failures_ << compareSettled(before, settledOf(world_));
        return failures_.isEmpty();
    }

    SeedOutcome report() {
        return {false, QStringLiteral("seed %1\nchanges:\n%2\nfailures:\n%3")
                           .arg(seed_)
                           .arg(log().join(QLatin1Char('\n')), failures_.join(QLatin1Char('\n')))};
    }

    std::uint64_t seed_;
    SeedPlan plan_;
    ScriptedEioPeer peer_;
    SoakWorld world_;
    SoakGenerator generator_;
    std::mt19937_64 random_;
    bool changed_ = false;
    QStringList failures_;
};

}  // namespace

SeedOutcome runSeed(std::uint64_t seed, const QString& engineRunner) {
    return Seed(seed, engineRunner).run();
}

}  // namespace iw::test::reliability
