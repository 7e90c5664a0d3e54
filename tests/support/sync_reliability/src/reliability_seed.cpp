#include "sync_reliability/reliability_seed.h"

#include "sync_soak/soak_checks.h"
#include "sync_soak/soak_settle.h"
#include "sync_soak/soak_generator.h"
#include "sync_soak/soak_world.h"
#include "test_support/scripted_eio_peer.h"

#include "new_sync/net/cloud_path_mapping.h"

#include "core/iw_error.h"

#include <QElapsedTimer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>

namespace iw::test::reliability {
namespace {

using namespace soak;
using nlohmann::ordered_json;

// The fake cloud's routes that change its tree: a push-hold round holds the first of each
// before the model, so nothing the engine does reaches the tree before the held changes.
const char* const treeRoutes[] = {"file/2/files/create_folder_v2", "file/3/files/move_v3", "file/3/files/copy_v3",
                                  "file/3/files/delete_folder_v3", "file/2/files/upload/finish"};

// How long held changes wait for the child's push connection.
constexpr std::chrono::milliseconds connectionBound(20000);

int within(std::mt19937_64& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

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

QString describeRound(const RunFault& fault, const Disturbance& disturbance) {
    QStringList parts;
    if (disturbance.restartAfterMs) parts << QStringLiteral("restart in process at %1 ms").arg(disturbance.restartAfterMs);
    if (isKill(fault.kind)) parts << QStringLiteral("SIGKILL at the held request, then a fresh child");
    if (disturbance.withKill) parts << QStringLiteral("with the kill %1").arg(describe(*disturbance.withKill));
    if (disturbance.heldCloudChanges)
        parts << QStringLiteral("%1 cloud changes pushed while request %2 (or the first changing the cloud's tree) is held %3 ms")
                     .arg(disturbance.heldCloudChanges)
                     .arg(disturbance.holdAt)
                     .arg(disturbance.holdMs);
    parts << (disturbance.dropAfterBatchMs >= 0 ? QStringLiteral("push connection dropped %1 ms after the last batch").arg(disturbance.dropAfterBatchMs)
                                                : QStringLiteral("push connection kept"));
    return parts.join(QStringLiteral(", "));
}

// The holds of a push-hold round: its request, and the first of each route changing the tree.
std::vector<fake_cloud::NumberedFault> holdsOf(const Disturbance& disturbance) {
    using Kind = fake_cloud::NumberedFault::Kind;
    std::vector<fake_cloud::NumberedFault> holds{{.kind = Kind::holdBefore, .k = disturbance.holdAt}};
    for (const char* route : treeRoutes) holds.push_back({.kind = Kind::holdBefore, .k = 1, .method = "POST", .path = route});
    return holds;
}

class Seed {
public:
    Seed(std::uint64_t seed, const QString& runner)
        : seed_(seed), plan_(reliabilityPlanOf(seed)), world_(runner, false), generator_(world_, seed, plan_.soak) {
        peer_.setGreeting(ScriptedEioPeer::openPacket(600000, 60000));
        qputenv("IW_PUSH_ORIGIN", peer_.origin().toString().toUtf8());
    }
    ~Seed() { quiet(); }

    SeedOutcome run() {
        generator_.writeFirstTree();
        quiet();
        if (!settled(world_.run({}))) return report();
        for (int round = 0; round < soakRounds; ++round) {
            const RunFault fault = plan_.soak.rounds[static_cast<std::size_t>(round)].fault;
            const Disturbance& disturbance = plan_.rounds[static_cast<std::size_t>(round)];
            generator_.ledger().startRound(world_.localTree(), world_.cloudTree());
            log() << QStringLiteral("round %1 disturbances: %2").arg(round + 1).arg(describeRound(fault, disturbance));
            RunOutcome faulty = runChanging(round, fault, disturbance);
            log() << QStringLiteral("  the run %1, the changes %2")
                         .arg(faulty.killed ? QStringLiteral("killed") : QStringLiteral("ended %1").arg(faulty.exitCode),
                              changed_ ? QStringLiteral("made while it ran") : QStringLiteral("made after it"));
            if (disturbance.withKill && !faulty.alsoMet) {
                // The kill came first: the fresh child meets the second fault, at one of the four
                // requests every full sync makes.
                RunFault also = *disturbance.withKill;
                also.numbered.k = std::min<std::size_t>(also.numbered.k, 4);
                quiet();
                faulty = world_.run(also);
                log() << QStringLiteral("  the fresh child's %1 %2, the run ended %3")
                             .arg(QString::fromLatin1(faultName(disturbance.withKill->kind)),
                                  faulty.faultMet ? QStringLiteral("met its request") : QStringLiteral("found no request"))
                             .arg(faulty.exitCode);
            }
            quiet();
            if (!settled(faulty)) return report();
        }
        return {true, {}, log()};
    }

    // The seed's report with one more failure: what stopped it.
    SeedOutcome failed(const QString& why) {
        failures_ << why;
        return report();
    }

private:
    QStringList& log() { return generator_.log(); }

    // The engine's fault-free runs: no restart, no settling time, nothing done while they run.
    void quiet() {
        qunsetenv("IW_RESTART_AFTER_MS");
        qunsetenv("IW_SETTLE_MS");
        world_.setDuringRun({});
    }

    // The round's run: once the child's push connection is up (bounded), both sides' changes and
    // the cloud's batch pushed, but for the held-back ones, made and pushed while a request is
    // held; the connection perhaps dropped after the last batch. The changes are made after the
    // run when the child ended (or was killed) before connecting or before a request was held.
    RunOutcome runChanging(int round, const RunFault& fault, const Disturbance& disturbance) {
        changed_ = false;
        bool heldMade = disturbance.heldCloudChanges == 0;
        if (disturbance.restartAfterMs) qputenv("IW_RESTART_AFTER_MS", QByteArray::number(disturbance.restartAfterMs));
        else qunsetenv("IW_RESTART_AFTER_MS");
        qputenv("IW_SETTLE_MS", "3000");
        const int connectionsBefore = peer_.connectionCount();
        std::optional<QElapsedTimer> sinceBatch;
        bool dropped = false;
        world_.setDuringRun([&] {
            if (!changed_ && peer_.connectionCount() > connectionsBefore) {
                makeChanges(round, disturbance.heldCloudChanges);
                sinceBatch.emplace();
                sinceBatch->start();
            }
            if (heldMade && sinceBatch && !dropped && disturbance.dropAfterBatchMs >= 0 && sinceBatch->elapsed() >= disturbance.dropAfterBatchMs) {
                peer_.dropConnections();
                dropped = true;
            }
        });
        RunExtras extras;
        extras.also = disturbance.withKill;
        std::optional<QElapsedTimer> heldFor;
        if (disturbance.heldCloudChanges) {
            extras.hold = RunHold{holdsOf(disturbance), [&] {
                if (!heldFor) {
                    heldFor.emplace();
                    heldFor->start();
                }
                // Held before the push connection came: the changes wait for it (bounded).
                if (!changed_) return heldFor->elapsed() > connectionBound.count();
                if (!heldMade) {
                    pushHeldBack(QStringLiteral(" while the request was held"));
                    heldMade = true;
                    sinceBatch.emplace();
                    sinceBatch->start();
                    heldFor->start();
                }
                return heldFor->elapsed() >= disturbance.holdMs;
            }};
        }
        const RunOutcome outcome = world_.run(fault, extras);
        world_.setDuringRun({});
        if (!changed_) makeChanges(round, 0);
        if (!heldMade) pushHeldBack(QStringLiteral(" after the run, no request held"));
        return outcome;
    }

    void makeChanges(int round, int heldBack) {
        const Settled before = settledOf(world_);
        generator_.makeChanges(round, heldBack);
        changed_ = true;
        push(before, QString());
    }

    void pushHeldBack(const QString& when) {
        const Settled before = settledOf(world_);
        if (generator_.makeHeldBack() > 0) push(before, when);
    }

    void push(const Settled& before, const QString& when) {
        const ordered_json batch = cloudBatch(before, settledOf(world_));
        if (!batch.empty() && peer_.connectionCount() > 0) peer_.send(serverMessageFrame(batch));
        log() << QStringLiteral("  pushed %1 cloud changes%2").arg(batch.size()).arg(when);
    }

    bool settled(const RunOutcome& outcome) {
        failures_ << settleAndCheck(world_, generator_.ledger(), outcome);
        return failures_.isEmpty();
    }

    SeedOutcome report() {
        return {false, QStringLiteral("seed %1\nchanges:\n%2\nfailures:\n%3")
                           .arg(seed_)
                           .arg(log().join(QLatin1Char('\n')), failures_.join(QLatin1Char('\n'))),
                log()};
    }

    std::uint64_t seed_;
    ReliabilityPlan plan_;
    ScriptedEioPeer peer_;
    SoakWorld world_;
    SoakGenerator generator_;
    bool changed_ = false;
    QStringList failures_;
};

}  // namespace

ReliabilityPlan reliabilityPlanOf(std::uint64_t seed) {
    ReliabilityPlan plan{planOf(seed, false), {}};
    // Two streams: the restarts and drops as the check first drew them (so a seed kept those
    // when the later draws came), and the later draws.
    std::mt19937_64 first(seed ^ 0x5eed'0f'5a'fe'77ULL);
    std::mt19937_64 later(seed * 0xD1B54A32D192ED03ULL + 0x7a);
    for (const RoundPlan& round : plan.soak.rounds) {
        Disturbance drawn;
        const bool kill = isKill(round.fault.kind);
        if (!kill) drawn.restartAfterMs = within(first, 300, 5000);
        if (within(first, 0, 1) == 1) drawn.dropAfterBatchMs = within(first, 0, 1500);
        if (kill && within(later, 0, 1) == 1) {
            RunFault also;
            also.kind = within(later, 0, 1) == 0 ? FaultKind::status500 : FaultKind::cut;
            also.numbered.k = static_cast<std::size_t>(within(later, 1, 8));
            also.numbered.cutAfter = static_cast<std::size_t>(within(later, 0, 39));
            drawn.withKill = also;
        }
        if (!kill && within(later, 0, 1) == 1) {
            drawn.heldCloudChanges = within(later, 1, round.cloudChanges);
            drawn.holdAt = static_cast<std::size_t>(within(later, 1, 20));
            drawn.holdMs = within(later, 100, 1500);
        }
        plan.rounds.push_back(drawn);
    }
    return plan;
}

SeedOutcome runSeed(std::uint64_t seed, const QString& engineRunner) {
    // A run the world gives up on (a runner that never ends, say) fails this seed alone, with
    // the change log so far, and the caller goes on with the next one.
    std::optional<Seed> running;
    try {
        running.emplace(seed, engineRunner);
        return running->run();
    } catch (const std::exception& error) {
        const QString what = QString::fromUtf8(error.what());
        if (running) return running->failed(what);
        return {false, QStringLiteral("seed %1\nfailures:\n%2").arg(seed).arg(what), {}};
    }
}

}  // namespace iw::test::reliability
