#include "knowledge_reliability/knowledge_seed.h"

#include "fake_cloud/fake_cloud.h"
#include "sync_soak/child_leak_rules.h"
#include "sync_soak/soak_world.h"
#include "test_support/run_task.h"
#include "test_support/scripted_eio_peer.h"
#include "test_support/wait_until.h"

#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/key_value_store.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <signal.h>

#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>

namespace iw::test::knowledge_reliability {
namespace {

using fake_cloud::CloudModel;
using nlohmann::json;
using nlohmann::ordered_json;
using soak::FaultKind;
using soak::RunFault;

constexpr int rounds = 3;
constexpr std::chrono::seconds runBound(200);
constexpr std::chrono::seconds endBound(30);
constexpr qsizetype outputKept = 8000;
// The fault-free passes over both devices at the end, until they and the cloud agree.
constexpr int settlePasses = 5;
// How far apart in real time two concurrent writes must be made for the check to order them.
constexpr qint64 clockSpreadMs = 1000;

const FaultKind roundFaults[] = {FaultKind::status500, FaultKind::cut, FaultKind::killHoldBefore, FaultKind::killHoldAfter};

int within(std::mt19937_64& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) throw std::runtime_error("cannot write " + path.toStdString());
}

std::string digestOf(const std::string& text) {
    return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Md5).toHex().toStdString();
}

// A live entry as every side can tell it.
struct Entry {
    std::string content;
    std::string comment;
    std::string base;
    auto operator<=>(const Entry&) const = default;
};
// Key -> entry; the held twice go to doubled.
struct Live {
    std::map<std::string, Entry> entries;
    std::set<std::string> bases;
    std::set<std::string> doubled;
    bool operator==(const Live& other) const { return entries == other.entries && bases == other.bases; }
};

std::string keyOfMetadata(const ordered_json& record) {
    const json metadata = json::parse(record.value("metadata", std::string("{}")), nullptr, false);
    return metadata.is_object() ? metadata.value("unique_identifier", std::string()) : std::string();
}

constexpr int never = std::numeric_limits<int>::max();

// One change of the round as drawn; applied tells whether the side made it. For what a change
// had seen when it was made: run is the number of the run that made it (the cloud's: the run
// during which they were made), seenUpTo the device's last run that ended synced before it,
// visibleAt the first run after which the change was in the cloud.
struct Change {
    int round = 0;
    char side = 'A';
    json body;
    bool applied = false;
    int run = 0;
    int seenUpTo = 0;
    int visibleAt = never;
    qint64 madeAt = 0;  // real time, ms: a device's at its run's start, before its child made it
};

QString describeChange(const Change& change) {
    return QStringLiteral("  %1 round %2 run %3 (seen to run %4): %5%6")
        .arg(QChar::fromLatin1(change.side))
        .arg(change.round)
        .arg(change.run)
        .arg(change.side == 'C' ? change.run - 1 : change.seenUpTo)
        .arg(QString::fromStdString(change.body.dump()), change.applied ? QString() : QStringLiteral(" (not made)"));
}

struct Device {
    char name;
    QString folder;
};

class Seed {
public:
    Seed(std::uint64_t seed, QString runner) : seed_(seed), random_(seed * 0x9E3779B97F4A7C15ULL + 0x6b), runner_(std::move(runner)) {
        if (!folder_.isValid()) throw std::runtime_error("no temporary folder");
        peer_.setGreeting(ScriptedEioPeer::openPacket(600000, 60000));
        const std::string token = cloud_.withModel([this](CloudModel& model) {
            fake_cloud::CloudUser& user = model.addUser({.email = "knowledge@example.test", .userName = "Knowledge"});
            userId_ = user.userId;
            return model.issueToken(user.userId);
        });
        json config;
        for (const char* index : {"prodCnUrl", "prodComUrl", "testCnUrl", "testComUrl"}) config[std::string("api.") + index] = cloud_.baseUrl().toStdString();
        writeFile(folder_.filePath(QStringLiteral("config.json")), QByteArray::fromStdString(config.dump()));
        for (Device* device : {&a_, &b_}) {
            device->folder = folder_.filePath(QString(QChar::fromLatin1(device->name)));
            QDir().mkpath(device->folder);
            // The device's sign-in, saved before its first child reads it.
            DependencyRegistry& registry = DependencyRegistry::instance();
            const std::shared_ptr<AuthService> auth = registry.put(std::make_shared<AuthService>(device->folder + QStringLiteral("/state")));
            runTask(auth->init());
            runTask(auth->setToken(QString::fromStdString(token)).wait());
            runTask(auth->userBox().lastSave().wait());
            registry.remove<AuthService>({}, RemoveMode::force);
            KeyValueStore::forgetOpenStoresForTests();
        }
    }

    KnowledgeSeedOutcome run() {
        firstState();
        runClean(a_);
        runClean(b_);
        for (int round = 1; round <= rounds; ++round) playRound(round);
        if (!settle()) failures_ << QStringLiteral("the devices and the cloud did not agree after %1 fault-free passes").arg(settlePasses);
        check();
        if (failures_.isEmpty()) checkNothingChanges();
        if (failures_.isEmpty()) return {true, {}, log_};
        return report();
    }

    KnowledgeSeedOutcome failed(const QString& why) {
        failures_ << why;
        return report();
    }

private:
    // The report of a failed seed, its change log as made closing the log.
    KnowledgeSeedOutcome report() {
        log_ << QStringLiteral("changes:");
        for (const Change& change : ledger_) log_ << describeChange(change);
        return {false,
                QStringLiteral("seed %1\nlog:\n%2\nfailures:\n%3\nreplay: knowledge_sync_reliability --seed %1")
                    .arg(seed_)
                    .arg(log_.join(QLatin1Char('\n')), failures_.join(QLatin1Char('\n'))),
                log_};
    }

    std::string freshKey() { return "k" + std::to_string(seed_) + "-" + std::to_string(++counter_); }
    std::string freshText(const char* what) { return std::string(what) + " " + std::to_string(++counter_); }

    // Device A's first state: bases and entries spread over them and the default base.
    void firstState() {
        std::vector<Change> changes;
        std::vector<std::string> bases{""};
        for (int i = 0, n = within(random_, 3, 6); i < n; ++i) {
            const std::string base = freshKey();
            bases.push_back(base);
            changes.push_back({0, 'A', json{{"op", "addBase"}, {"base", base}, {"name", freshText("base")}}});
        }
        for (int i = 0, n = within(random_, 20, 60); i < n; ++i)
            changes.push_back({0, 'A',
                               json{{"op", "add"},
                                    {"key", freshKey()},
                                    {"content", freshText("content")},
                                    {"comment", freshText("comment")},
                                    {"base", bases[static_cast<std::size_t>(within(random_, 0, int(bases.size()) - 1))]}}});
        log_ << QStringLiteral("first state: %1 bases, %2 entries on A").arg(bases.size() - 1).arg(changes.size() - bases.size() + 1);
        pending_[a_.name] = std::move(changes);
    }

    // The cloud's live state (what each side's changes are drawn from).
    Live cloudLive() {
        return cloud_.withModel([this](CloudModel& model) {
            Live live;
            fake_cloud::SummaryModel::Store& store = model.summary.byUser[userId_];
            for (const ordered_json& group : store.groups) live.bases.insert(group.value("uniqueIdentifier", std::string()));
            for (const ordered_json& record : store.summaries) {
                const std::string key = keyOfMetadata(record);
                const Entry entry{record.value("content", std::string()), record.value("commentStr", std::string()),
                                  record.value("parentUniqueIdentifier", std::string())};
                if (!live.entries.emplace(key, entry).second) live.doubled.insert(key);
            }
            return live;
        });
    }

    static Live deviceLive(const Device& device) {
        const QByteArray text = readFile(device.folder + QStringLiteral("/live.json"));
        const json file = json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
        Live live;
        if (!file.is_object()) return live;
        for (const json& base : file.value("bases", json::array())) live.bases.insert(base.value("base", std::string()));
        for (const json& row : file.value("entries", json::array())) {
            const std::string key = row.value("key", std::string());
            if (!live.entries.emplace(key, Entry{row.value("content", std::string()), row.value("comment", std::string()), row.value("base", std::string())}).second)
                live.doubled.insert(key);
        }
        return live;
    }

    // 1-8 changes of one side drawn from the state at the round's start.
    std::vector<Change> draw(int round, char side, const Live& from) {
        std::vector<Change> changes;
        std::vector<std::string> keys;
        for (const auto& [key, entry] : from.entries) keys.push_back(key);
        std::vector<std::string> bases(from.bases.begin(), from.bases.end());
        const auto anyKey = [&] { return keys[static_cast<std::size_t>(within(random_, 0, int(keys.size()) - 1))]; };
        const auto anyBase = [&](bool withDefault) {
            if (bases.empty() || (withDefault && within(random_, 0, 3) == 0)) return std::string();
            return bases[static_cast<std::size_t>(within(random_, 0, int(bases.size()) - 1))];
        };
        for (int i = 0, n = within(random_, 1, 8); i < n; ++i) {
            const int kind = within(random_, 0, 9);
            json body;
            if (kind <= 1 || keys.empty()) {
                body = {{"op", "add"}, {"key", freshKey()}, {"content", freshText("content")}, {"comment", freshText("comment")}, {"base", anyBase(side != 'C')}};
            } else if (kind == 2) {
                body = {{"op", "edit"}, {"key", anyKey()}, {"content", freshText("content")}};
            } else if (kind == 3) {
                body = {{"op", "edit"}, {"key", anyKey()}, {"comment", freshText("comment")}};
            } else if (kind == 4) {
                body = {{"op", "move"}, {"key", anyKey()}, {"base", anyBase(side != 'C')}};
                if (body["base"] == "") continue;  // the cloud side moves between groups only
            } else if (kind == 5 || kind == 6) {
                body = {{"op", "delete"}, {"key", anyKey()}};
            } else if (kind == 7) {
                body = {{"op", "addBase"}, {"base", freshKey()}, {"name", freshText("base")}};
            } else if (kind == 8 && !bases.empty()) {
                body = {{"op", "renameBase"}, {"base", anyBase(false)}, {"name", freshText("base")}};
            } else if (!bases.empty()) {
                body = {{"op", "deleteBase"}, {"base", anyBase(false)}};
            } else {
                continue;
            }
            // The entry's base at the round's start, for the checks (the runner reads no "at").
            if (body.contains("key") && from.entries.contains(body["key"])) body["at"] = from.entries.at(body["key"]).base;
            changes.push_back({round, side, body});
        }
        return changes;
    }

    // The cloud side's changes in the model, as another client's requests would leave it; the
    // "digest" notices of them.
    std::vector<ordered_json> applyCloud(std::vector<Change>& changes) {
        std::vector<ordered_json> notices;
        const auto notice = [&](const char* type, const char* dataType, ordered_json data) {
            data["messageType"] = type;
            data["dataType"] = dataType;
            notices.push_back(std::move(data));
        };
        cloud_.withModel([&](CloudModel& model) {
            fake_cloud::SummaryModel::Store& store = model.summary.byUser[userId_];
            const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
            const auto entryOf = [&](const std::string& key) {
                return std::find_if(store.summaries.begin(), store.summaries.end(), [&](const ordered_json& row) { return keyOfMetadata(row) == key; });
            };
            const auto groupOf = [&](const std::string& base) {
                return std::find_if(store.groups.begin(), store.groups.end(),
                                    [&](const ordered_json& row) { return row.value("uniqueIdentifier", std::string()) == base; });
            };
            const auto touch = [&](ordered_json& row) {
                row["lastModifiedTime"] = now;
                row["md5Hash"] = digestOf(row.dump());
            };
            for (Change& change : changes) {
                const json& body = change.body;
                const std::string op = body["op"];
                if (op == "addBase") {
                    if (store.groups.empty()) continue;
                    ordered_json group = store.groups.front();
                    group["id"] = model.summary.nextId++;
                    group["uniqueIdentifier"] = body["base"];
                    group["name"] = body["name"];
                    touch(group);
                    store.groups.push_back(group);
                    notice("UPDATE_DIGEST", "1", group);
                } else if (op == "renameBase" || op == "deleteBase") {
                    const auto group = groupOf(body["base"]);
                    if (group == store.groups.end()) continue;
                    if (op == "renameBase") {
                        (*group)["name"] = body["name"];
                        touch(*group);
                        notice("UPDATE_DIGEST", "1", *group);
                    } else {
                        for (auto row = store.summaries.begin(); row != store.summaries.end();) {
                            if (row->value("parentUniqueIdentifier", std::string()) != body["base"]) {
                                ++row;
                                continue;
                            }
                            notice("DELETE_DIGEST", "2", ordered_json{{"id", (*row)["id"]}});
                            row = store.summaries.erase(row);
                        }
                        notice("DELETE_DIGEST", "1", ordered_json{{"id", (*group)["id"]}});
                        store.groups.erase(group);
                    }
                } else if (op == "add") {
                    if (store.summaries.empty() || (body["base"] != "" && groupOf(body["base"]) == store.groups.end())) continue;
                    ordered_json row = store.summaries.front();
                    row["id"] = model.summary.nextId++;
                    row["metadata"] = json{{"unique_identifier", body["key"]}}.dump();
                    row["content"] = body["content"];
                    row["commentStr"] = body["comment"];
                    row["parentUniqueIdentifier"] = body["base"];
                    row["creationTime"] = now;
                    touch(row);
                    store.summaries.push_back(row);
                    notice("UPDATE_DIGEST", "2", row);
                } else {
                    const auto row = entryOf(body["key"]);
                    if (row == store.summaries.end()) continue;
                    if (op == "delete") {
                        notice("DELETE_DIGEST", "2", ordered_json{{"id", (*row)["id"]}});
                        store.summaries.erase(row);
                    } else {
                        if (op == "move") {
                            if (groupOf(body["base"]) == store.groups.end()) continue;
                            (*row)["parentUniqueIdentifier"] = body["base"];
                        }
                        if (body.contains("content")) (*row)["content"] = body["content"];
                        if (body.contains("comment")) (*row)["commentStr"] = body["comment"];
                        touch(*row);
                        notice("UPDATE_DIGEST", "2", *row);
                    }
                }
                change.applied = true;
                change.run = change.visibleAt = runs_;
                change.madeAt = now;
            }
        });
        return notices;
    }

    void pushNotices(const std::vector<ordered_json>& notices) {
        for (const ordered_json& data : notices) {
            const ordered_json envelope = {{"code", "200"}, {"data", data}};
            peer_.send(QStringLiteral("42") + QString::fromStdString(ordered_json::array({"digest", envelope.dump()}).dump()));
        }
    }

    struct RunOutcome {
        int exitCode = -1;  // -1 when killed
        bool faultMet = false;
        QByteArray output;
    };

    // One child of the device: its pending changes, the fault armed on the cloud (a kill fault's
    // child killed once its request is held, the request then let go), the step called while it
    // runs.
    RunOutcome runChild(Device& device, const RunFault& fault, const std::function<void()>& duringRun, int settleMs) {
        const int run = ++runs_;
        const qint64 startedAt = QDateTime::currentMSecsSinceEpoch();
        QString changesFile;
        std::vector<Change>& changes = pending_[device.name];
        if (!changes.empty()) {
            json list = json::array();
            for (const Change& change : changes) list.push_back(change.body);
            changesFile = device.folder + QStringLiteral("/changes.json");
            writeFile(changesFile, QByteArray::fromStdString(list.dump()));
            QFile::remove(device.folder + QStringLiteral("/applied.txt"));
        }
        const bool cloudFault = soak::isCloudFault(fault.kind);
        const int firedBefore = cloudFault ? cloud_.firedNumbered(soak::armedOf(fault).kind) : 0;
        if (cloudFault) cloud_.setNumberedFault(soak::armedOf(fault));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("INKWARDEN_CONFIG"), folder_.filePath(QStringLiteral("config.json")));
        environment.insert(QStringLiteral("LSAN_OPTIONS"), leakRules_);
        environment.insert(QStringLiteral("IW_PUSH_ORIGIN"), peer_.origin().toString());
        environment.insert(QStringLiteral("IW_SETTLE_MS"), QString::number(settleMs));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        QStringList arguments{device.folder};
        if (!changesFile.isEmpty()) arguments << changesFile;
        RunOutcome outcome;
        const auto keepOutput = [&] {
            outcome.output += child.readAll();
            if (outcome.output.size() > outputKept) outcome.output = outcome.output.right(outputKept);
        };
        child.start(runner_, arguments);
        if (!child.waitForStarted(30000)) throw std::runtime_error("the runner did not start");
        const bool kills = soak::isKill(fault.kind);
        waitUntil([&] {
            keepOutput();
            if (duringRun && child.state() != QProcess::NotRunning) duringRun();
            return child.state() == QProcess::NotRunning || (kills && cloud_.heldNumbered() > 0);
        }, soak::underLoad(runBound));
        const bool killed = kills && cloud_.heldNumbered() > 0;
        if (killed) ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        if (!waitUntil([&] {
                keepOutput();
                return child.state() == QProcess::NotRunning;
            }, soak::underLoad(endBound))) {
            child.kill();
            child.waitForFinished(10000);
            throw std::runtime_error("the runner did not end: " + outcome.output.toStdString());
        }
        keepOutput();
        if (!killed && child.exitStatus() == QProcess::NormalExit) outcome.exitCode = child.exitCode();
        if (cloudFault) {
            outcome.faultMet = killed || cloud_.firedNumbered(soak::armedOf(fault).kind) > firedBefore;
            // One held before the model never reaches it, one after was applied.
            cloud_.releaseNumbered(fault.kind != FaultKind::killHoldBefore);
            cloud_.clearNumbered();
        }
        markApplied(device, changes);
        for (Change& change : changes) {
            change.madeAt = startedAt;
            change.run = run;
            change.seenUpTo = lastSynced_[device.name];
        }
        ledger_.insert(ledger_.end(), changes.begin(), changes.end());
        changes.clear();
        // A run that ended synced sent every change of the device made so far.
        if (outcome.exitCode == 0) {
            lastSynced_[device.name] = run;
            for (Change& change : ledger_)
                if (change.side == device.name && change.visibleAt == never) change.visibleAt = run;
        }
        return outcome;
    }

    // Which of the device's changes its child made, by "applied.txt".
    static void markApplied(const Device& device, std::vector<Change>& changes) {
        const QList<QByteArray> lines = readFile(device.folder + QStringLiteral("/applied.txt")).split('\n');
        for (const QByteArray& line : lines) {
            const QList<QByteArray> parts = line.split(' ');
            bool ok = false;
            const int index = parts.value(0).toInt(&ok);
            if (ok && index >= 0 && index < int(changes.size()) && parts.value(3) == "ok") changes[std::size_t(index)].applied = true;
        }
    }

    void runClean(Device& device) {
        const RunOutcome outcome = runChild(device, {}, {}, 0);
        if (outcome.exitCode != 0)
            throw std::runtime_error(QStringLiteral("%1's fault-free run ended %2: %3")
                                         .arg(QChar::fromLatin1(device.name))
                                         .arg(outcome.exitCode)
                                         .arg(QString::fromUtf8(outcome.output))
                                         .toStdString());
    }

    void playRound(int round) {
        const Live start = cloudLive();
        pending_[a_.name] = draw(round, 'A', start);
        pending_[b_.name] = draw(round, 'B', start);
        std::vector<Change> cloudChanges = draw(round, 'C', start);
        RunFault fault;
        fault.kind = roundFaults[within(random_, 0, 3)];
        fault.numbered.k = static_cast<std::size_t>(within(random_, 1, 10));
        fault.numbered.cutAfter = static_cast<std::size_t>(within(random_, 0, 39));
        Device& faulted = within(random_, 0, 1) == 0 ? a_ : b_;
        const int dropAfterMs = within(random_, 0, 1) == 1 ? within(random_, 0, 1000) : -1;
        log_ << QStringLiteral("round %1: %2 on %3, push connection %4")
                    .arg(round)
                    .arg(soak::describe(fault))
                    .arg(QChar::fromLatin1(faulted.name))
                    .arg(dropAfterMs >= 0 ? QStringLiteral("dropped %1 ms after the notices").arg(dropAfterMs) : QStringLiteral("kept"));

        // A runs first; the cloud's changes are made and pushed once its connection is up.
        bool cloudMade = false;
        std::optional<QElapsedTimer> sincePush;
        const int connectionsBefore = peer_.connectionCount();
        const auto duringA = [&] {
            if (!cloudMade && peer_.connectionCount() > connectionsBefore) {
                pushNotices(applyCloud(cloudChanges));
                cloudMade = true;
                sincePush.emplace();
                sincePush->start();
            }
            if (sincePush && dropAfterMs >= 0 && sincePush->elapsed() >= dropAfterMs) {
                peer_.dropConnections();
                sincePush.reset();
            }
        };
        for (Device* device : {&a_, &b_}) {
            const RunOutcome outcome = runChild(*device, device == &faulted ? fault : RunFault{}, device == &a_ ? std::function<void()>(duringA) : nullptr, 800);
            log_ << QStringLiteral("  %1's run %2, the fault %3")
                        .arg(QChar::fromLatin1(device->name))
                        .arg(outcome.exitCode < 0 ? QStringLiteral("killed") : QStringLiteral("ended %1").arg(outcome.exitCode))
                        .arg(device != &faulted ? QStringLiteral("not here") : outcome.faultMet ? QStringLiteral("met") : QStringLiteral("found no request"));
            if (device == &a_ && !cloudMade) {
                applyCloud(cloudChanges);
                cloudMade = true;
            }
            if (outcome.exitCode < 0) {
                // The fresh child after the kill.
                const RunOutcome fresh = runChild(*device, {}, {}, 0);
                log_ << QStringLiteral("  %1's fresh child ended %2").arg(QChar::fromLatin1(device->name)).arg(fresh.exitCode);
            }
        }
        ledger_.insert(ledger_.end(), cloudChanges.begin(), cloudChanges.end());
    }

    // Fault-free passes over both devices until both succeed and agree with the cloud.
    bool settle() {
        for (int pass = 0; pass < settlePasses; ++pass) {
            const RunOutcome onA = runChild(a_, {}, {}, 0);
            const RunOutcome onB = runChild(b_, {}, {}, 0);
            for (const auto& [name, outcome] : {std::pair{'A', &onA}, std::pair{'B', &onB}})
                if (outcome->exitCode != 0 && pass == settlePasses - 1)
                    failures_ << QStringLiteral("%1's last fault-free run ended %2, its output's end:\n%3")
                                     .arg(QChar::fromLatin1(name))
                                     .arg(outcome->exitCode)
                                     .arg(QString::fromUtf8(outcome->output.right(1500)));
            if (onA.exitCode != 0 || onB.exitCode != 0) continue;
            const Live cloud = cloudLive();
            if (deviceLive(a_) == cloud && deviceLive(b_) == cloud) return true;
        }
        return false;
    }

    void check() {
        const Live cloud = cloudLive();
        const std::pair<const char*, Live> sides[] = {{"A", deviceLive(a_)}, {"B", deviceLive(b_)}, {"the cloud", cloud}};
        for (const auto& [name, live] : sides) {
            for (const std::string& key : live.doubled) failures_ << QStringLiteral("%1 holds %2 twice").arg(QLatin1String(name), QString::fromStdString(key));
            for (const auto& [key, entry] : live.entries)
                if (!entry.base.empty() && !(live.bases.contains(entry.base) && cloud.bases.contains(entry.base)))
                    failures_ << QStringLiteral("%1's entry %2 is in base %3, not live everywhere")
                                     .arg(QLatin1String(name), QString::fromStdString(key), QString::fromStdString(entry.base));
        }
        for (const auto& [name, live] : sides)
            if (!(live == cloud)) failures_ << QStringLiteral("%1 differs from the cloud").arg(QLatin1String(name));
        checkLedger(cloud);
    }

    // Whether the later change had seen the earlier one (of the ledger) when it was made: its own
    // side's earlier changes; the cloud's, whatever was in the cloud before its run; a device's,
    // whatever was in the cloud by its last run that ended synced.
    static bool saw(const Change& later, const Change& earlier) {
        if (later.side == earlier.side) return true;
        if (later.side == 'C') return earlier.visibleAt < later.run;
        return earlier.visibleAt <= later.seenUpTo;
    }

    // Per entry, by what each change had seen: gone when a delete had seen every write of it;
    // else live in the version of the last made of the writes no other write had seen. An entry whose base (where it was or went) was deleted is left to the agreement.
    void checkLedger(const Live& cloud) {
        std::map<std::string, std::vector<const Change*>> byKey;
        std::set<std::string> deletedBases;
        for (const Change& change : ledger_) {
            if (!change.applied) continue;
            if (change.body.contains("key")) byKey[change.body["key"]].push_back(&change);
            else if (change.body["op"] == "deleteBase") deletedBases.insert(change.body["base"]);
        }
        for (const auto& [key, changes] : byKey) {
            std::vector<const Change*> writes, deletes;
            bool inDeletedBase = false;
            for (const Change* change : changes) {
                (change->body["op"] == "delete" ? deletes : writes).push_back(change);
                for (const char* field : {"base", "at"})
                    if (change->body.contains(field) && deletedBases.contains(change->body[field])) inDeletedBase = true;
            }
            if (inDeletedBase) continue;
            const bool gone = std::any_of(deletes.begin(), deletes.end(), [&](const Change* remove) {
                return std::all_of(writes.begin(), writes.end(), [&](const Change* write) { return saw(*remove, *write); });
            });
            const auto found = cloud.entries.find(key);
            const QString name = QString::fromStdString(key);
            if (gone) {
                if (found != cloud.entries.end()) failures_ << QStringLiteral("entry %1 is live, though a delete had seen every write of it").arg(name);
                continue;
            }
            if (found == cloud.entries.end()) {
                failures_ << QStringLiteral("entry %1 is gone, though a write of it outlives every delete").arg(name);
                continue;
            }
            // The version the rules choose: of the writes no later change (write or delete) had
            // seen, the last made (each write is of the whole entry); left open when two of them
            // are made within the clocks' spread.
            std::vector<const Change*> latest;
            for (const Change* write : writes)
                if (std::none_of(changes.begin(), changes.end(), [&](const Change* other) {
                        return other != write && saw(*other, *write) && (other->side != write->side || other > write);
                    }))
                    latest.push_back(write);
            if (latest.empty()) continue;
            std::sort(latest.begin(), latest.end(), [](const Change* x, const Change* y) { return x->madeAt < y->madeAt; });
            if (latest.size() > 1 && latest.back()->madeAt - latest[latest.size() - 2]->madeAt < clockSpreadMs) continue;
            const json& chosen = latest.back()->body;
            const std::pair<const char*, const std::string*> fields[] = {
                {"content", &found->second.content}, {"comment", &found->second.comment}, {"base", &found->second.base}};
            for (const auto& [field, held] : fields)
                if (chosen.contains(field) && chosen[field] != *held)
                    failures_ << QStringLiteral("entry %1 holds %2 \"%3\", not the last write's (%4)")
                                     .arg(name, QLatin1String(field), QString::fromStdString(*held), describeChange(*latest.back()).trimmed());
        }
    }

    // One more run on each changes no live entry or base anywhere.
    void checkNothingChanges() {
        const Live before = cloudLive();
        for (Device* device : {&a_, &b_}) {
            const RunOutcome outcome = runChild(*device, {}, {}, 0);
            if (outcome.exitCode != 0) failures_ << QStringLiteral("%1's last run ended %2").arg(QChar::fromLatin1(device->name)).arg(outcome.exitCode);
            if (!(deviceLive(*device) == before)) failures_ << QStringLiteral("%1's last run changed its entries").arg(QChar::fromLatin1(device->name));
        }
        if (!(cloudLive() == before)) failures_ << QStringLiteral("the last runs changed the cloud");
    }

private:
    std::uint64_t seed_;
    std::mt19937_64 random_;
    QString runner_;
    QTemporaryDir folder_{QDir::tempPath() + QStringLiteral("/knowledge-seed-XXXXXX")};
    QString leakRules_ = writeChildLeakRules(folder_.path());  // the children's LSAN_OPTIONS
    fake_cloud::FakeCloud cloud_;
    ScriptedEioPeer peer_;
    std::int64_t userId_ = 0;
    Device a_{'A', {}};
    Device b_{'B', {}};
    std::map<char, std::vector<Change>> pending_;
    std::map<char, int> lastSynced_;  // per device, its last run that ended synced
    int runs_ = 0;
    std::vector<Change> ledger_;
    int counter_ = 0;
    QStringList log_;
    QStringList failures_;
};

}  // namespace

KnowledgeSeedOutcome runKnowledgeSeed(std::uint64_t seed, const QString& runner) {
    std::optional<Seed> running;
    try {
        running.emplace(seed, runner);
        return running->run();
    } catch (const std::exception& error) {
        const QString what = QString::fromUtf8(error.what());
        if (!running) return {false, QStringLiteral("seed %1\nfailures:\n%2").arg(seed).arg(what), {}};
        return running->failed(what);
    }
}

}  // namespace iw::test::knowledge_reliability
