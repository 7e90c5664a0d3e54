#include "knowledge_reliability/knowledge_seed.h"

#include "fake_cloud/fake_cloud.h"
#include "sync_soak/child_leak_rules.h"
#include "sync_soak/soak_world.h"
#include "test_support/fake_object_store.h"
#include "test_support/run_task.h"
#include "test_support/scripted_eio_peer.h"
#include "test_support/wait_until.h"

#include "core/clock.h"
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
#include <QUrlQuery>

#include <nlohmann/json.hpp>

#include <signal.h>

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>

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
// How long a kill fault's request stays held before the kill (pushes and drops meet it).
constexpr int heldMs = 300;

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
    std::string handwriting;     // the handwriting file's name, "" for none
    std::string handwritingMd5;  // the row's digest of it
    auto operator<=>(const Entry&) const = default;
};
// Key -> entry; the held twice go to doubled; on a device, the digest of each named handwriting
// file's local copy as the runner got it ("" for none).
struct Live {
    std::map<std::string, Entry> entries;
    std::set<std::string> bases;
    std::set<std::string> doubled;
    std::map<std::string, std::string> copies;
    bool operator==(const Live& other) const { return entries == other.entries && bases == other.bases; }
};

std::string keyOfMetadata(const ordered_json& record) {
    const json metadata = json::parse(record.value("metadata", std::string("{}")), nullptr, false);
    return metadata.is_object() ? metadata.value("unique_identifier", std::string()) : std::string();
}

// A text field of a cloud record; "" when absent, null or no text.
std::string textOf(const ordered_json& record, const char* field) {
    const auto found = record.find(field);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

constexpr std::size_t never = std::numeric_limits<std::size_t>::max();

// Where a change stands in the cloud's request log (indexes into FakeCloud::requests), for what
// each change had seen when it was made. A change reached the cloud at or after visibleFrom and
// by visibleBy (a device's: its child's start and the end of its first run after it that ended
// synced; the cloud's: both when made). A change had seen every change visible by knownFrom and
// none that reached the cloud at or after knownTo (a device's: its last synced run's last full
// sync's first entry page and its last child's end; the cloud's: both when made).
struct Change {
    int round = 0;
    char side = 'A';
    json body;
    bool applied = false;
    std::size_t visibleFrom = 0;
    std::size_t visibleBy = never;
    std::size_t knownFrom = 0;
    std::size_t knownTo = 0;
    qint64 madeAt = 0;  // real time, ms: a device's at its run's start, before its child made it
    std::int64_t serverId = 0;  // the cloud's: the id of the record it wrote
    std::string at{};           // the entry's base in the cloud when the change was drawn
};

QString describeChange(const Change& change) {
    return QStringLiteral("  %1 round %2 at request %3 (seen to request %4): %5%6")
        .arg(QChar::fromLatin1(change.side))
        .arg(change.round)
        .arg(change.visibleFrom)
        .arg(change.knownFrom)
        .arg(QString::fromStdString(change.body.dump()), change.applied ? QString() : QStringLiteral(" (not made)"));
}

struct Device {
    char name = 'A';
    QString folder{};
    std::string token{};  // its own sign-in, so a numbered fault meets this device's requests only
    std::size_t knownFrom = 0;  // of its changes' (see Change)
    std::size_t knownTo = 0;
};

class Seed {
public:
    Seed(std::uint64_t seed, QString runner) : seed_(seed), random_(seed * 0x9E3779B97F4A7C15ULL + 0x6b), runner_(std::move(runner)) {
        if (!folder_.isValid()) throw std::runtime_error("no temporary folder");
        peer_.setGreeting(ScriptedEioPeer::openPacket(600000, 60000));
        // A device's handwriting uploads go to an OSS-kind store; what it stores the cloud serves.
        store_.addAccessKey("oss-test-id", "oss-test-secret");
        store_.setObserver([this](const StoreRequest& request) {
            const bool whole = request.method == "PUT" && request.partNumber() == 0;
            if (request.status != 200 || !(whole || request.isComplete())) return;
            if (const std::optional<QByteArray> bytes = store_.object(request.bucket, request.key))
                cloud_.withModel([&](CloudModel& model) { model.objects[request.key] = bytes->toStdString(); });
        });
        cloud_.withModel([this](CloudModel& model) {
            userId_ = model.addUser({.email = "knowledge@example.test", .userName = "Knowledge"}).userId;
            for (Device* device : {&a_, &b_}) device->token = model.issueToken(userId_);
            model.upload.fileServer = model.upload.apiServer = "0";
            model.upload.oss = {"test-bucket", "oss.example.test", "oss-test-id", "oss-test-secret"};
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
            runTask(auth->setToken(QString::fromStdString(device->token)).wait());
            runTask(auth->userBox().lastSave().wait());
            registry.remove<AuthService>({}, RemoveMode::force);
            KeyValueStore::forgetOpenStoresForTests();
        }
    }

    KnowledgeSeedOutcome run() {
        firstState();
        runClean(a_);
        addHandwriting();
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
    std::size_t requestCount() const { return cloud_.requests().size(); }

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
        plan(changes);
        pending_[a_.name] = std::move(changes);
    }

    // The cloud side draws handwriting on a quarter of the entries A sent up (at least two), as
    // another client would: the file in the object store, the entry naming it with its digest.
    void addHandwriting() {
        std::vector<Change> changes;
        cloud_.withModel([&](CloudModel& model) {
            // Read under the model's lock: every request recorded from here on is handled after.
            const std::size_t at = requestCount();
            std::vector<ordered_json>& summaries = model.summary.byUser[userId_].summaries;
            const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
            for (std::size_t i = 0; i < summaries.size(); ++i) {
                if (i >= 2 && within(random_, 0, 3) != 0) continue;
                ordered_json& row = summaries[i];
                const std::string inner = "handwriting-" + std::to_string(++counter_);
                const std::string bytes = "strokes " + std::to_string(counter_) + " of " + keyOfMetadata(row);
                model.objects[inner] = bytes;
                row["commentHandwriteName"] = inner + ".mark";
                row["handwriteInnerName"] = inner;
                row["handwriteMD5"] = digestOf(bytes);
                row["lastModifiedTime"] = now;
                row["md5Hash"] = digestOf(row.dump());
                Change change{0, 'C', json{{"op", "handwriting"}, {"key", keyOfMetadata(row)}}};
                change.at = textOf(row, "parentUniqueIdentifier");
                change.applied = true;
                change.visibleFrom = change.visibleBy = change.knownFrom = change.knownTo = at;
                change.madeAt = now;
                changes.push_back(std::move(change));
            }
        });
        log_ << QStringLiteral("handwriting made in the cloud on %1 entries").arg(changes.size());
        ledger_.insert(ledger_.end(), changes.begin(), changes.end());
    }

    // The cloud's live state (what each side's changes are drawn from).
    Live cloudLive() {
        return cloud_.withModel([this](CloudModel& model) {
            Live live;
            fake_cloud::SummaryModel::Store& store = model.summary.byUser[userId_];
            for (const ordered_json& group : store.groups) live.bases.insert(group.value("uniqueIdentifier", std::string()));
            for (const ordered_json& record : store.summaries) {
                const std::string key = keyOfMetadata(record);
                const std::string handwriting = textOf(record, "commentHandwriteName");
                const Entry entry{textOf(record, "content"), textOf(record, "commentStr"), textOf(record, "parentUniqueIdentifier"), handwriting,
                                  handwriting.empty() ? std::string() : textOf(record, "handwriteMD5")};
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
            const json handwriting = row.value("handwriting", json::object());
            const Entry entry{row.value("content", std::string()), row.value("comment", std::string()), row.value("base", std::string()),
                              handwriting.value("name", std::string()), handwriting.value("md5", std::string())};
            if (!live.entries.emplace(key, entry).second) live.doubled.insert(key);
            if (!entry.handwriting.empty()) live.copies[key] = handwriting.value("file", std::string());
        }
        return live;
    }

    // What the drawn changes make of the entries and bases, whether or not each was made: the
    // next draws come from it, so a seed draws the same changes however its runs went.
    void plan(const std::vector<Change>& changes) {
        for (const Change& change : changes) {
            const json& body = change.body;
            const std::string op = body["op"];
            const std::string key = body.value("key", std::string());
            const std::string base = body.value("base", std::string());
            if (op == "addBase") {
                planned_.bases.insert(base);
            } else if (op == "deleteBase") {
                planned_.bases.erase(base);
                std::erase_if(planned_.entries, [&](const auto& entry) { return entry.second.base == base; });
            } else if (op == "add" || (op == "move" && planned_.entries.contains(key))) {
                planned_.entries[key].base = base;
            } else if (op == "delete") {
                planned_.entries.erase(key);
            }
        }
    }

    // 1-8 changes of one side drawn from the planned state at the round's start; "at" from the
    // cloud's (actual) state then.
    std::vector<Change> draw(int round, char side, const Live& from, const Live& actual) {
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
            Change change{round, side, body};
            if (body.contains("key") && actual.entries.contains(body["key"])) change.at = actual.entries.at(body["key"]).base;
            changes.push_back(std::move(change));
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
            const std::size_t at = requestCount();  // as in addHandwriting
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
                            if (json(row->value("parentUniqueIdentifier", std::string())) != body["base"]) {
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
                    for (const char* handwriting : {"commentHandwriteName", "handwriteInnerName", "handwriteMD5"}) row.erase(handwriting);
                    row["id"] = model.summary.nextId++;
                    row["metadata"] = json{{"unique_identifier", body["key"]}}.dump();
                    row["content"] = body["content"];
                    row["commentStr"] = body["comment"];
                    row["parentUniqueIdentifier"] = body["base"];
                    row["creationTime"] = now;
                    touch(row);
                    change.serverId = row["id"].get<std::int64_t>();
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
                        change.serverId = (*row)["id"].get<std::int64_t>();
                        notice("UPDATE_DIGEST", "2", *row);
                    }
                }
                change.applied = true;
                change.visibleFrom = change.visibleBy = change.knownFrom = change.knownTo = at;
                change.madeAt = now;
            }
        });
        return notices;
    }

    void pushNotices(const std::vector<ordered_json>& notices) {
        for (const ordered_json& data : notices) {
            const ordered_json envelope = {{"code", "200"}, {"data", data}};
            peer_.sendToAll(QStringLiteral("42") + QString::fromStdString(ordered_json::array({"digest", envelope.dump()}).dump()));
        }
    }

    struct RunOutcome {
        int exitCode = -1;  // -1 when killed
        bool faultMet = false;
        QByteArray output;
    };

    // One child of a device running: its pending changes handed over, the faults armed for its
    // requests (a kill fault's child is killed once its request is held, the request then let
    // go).
    struct ChildRun {
        Device* device = nullptr;
        RunFault fault;
        std::unique_ptr<QProcess> child;
        std::vector<Change> changes;
        qint64 startedAt = 0;
        std::size_t startIndex = 0;
        int firedBefore = 0;
        std::optional<QElapsedTimer> heldFor;  // since its kill fault's request was held
        bool killed = false;
        RunOutcome outcome;
    };

    std::unique_ptr<ChildRun> startChild(Device& device, const RunFault& fault, int settleMs) {
        auto run = std::make_unique<ChildRun>();
        run->device = &device;
        run->fault = fault;
        run->startedAt = QDateTime::currentMSecsSinceEpoch();
        run->startIndex = requestCount();
        run->changes = std::exchange(pending_[device.name], {});
        QString changesFile;
        if (!run->changes.empty()) {
            json list = json::array();
            for (const Change& change : run->changes) list.push_back(change.body);
            changesFile = device.folder + QStringLiteral("/changes.json");
            writeFile(changesFile, QByteArray::fromStdString(list.dump()));
            QFile::remove(device.folder + QStringLiteral("/applied.txt"));
        }
        if (soak::isCloudFault(fault.kind)) {
            fake_cloud::NumberedFault armed = soak::armedOf(fault);
            armed.token = device.token;
            run->firedBefore = cloud_.firedNumbered(armed.kind);
            cloud_.setNumberedFault(armed);
        }
        run->child = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("INKWARDEN_CONFIG"), folder_.filePath(QStringLiteral("config.json")));
        environment.insert(QStringLiteral("LSAN_OPTIONS"), leakRules_);
        environment.insert(QStringLiteral("IW_PUSH_ORIGIN"), peer_.origin().toString());
        environment.insert(QStringLiteral("IW_SETTLE_MS"), QString::number(settleMs));
        environment.insert(QStringLiteral("IW_OBJECT_STORE_ORIGIN"), store_.origin());
        run->child->setProcessEnvironment(environment);
        run->child->setProcessChannelMode(QProcess::MergedChannels);
        QStringList arguments{device.folder};
        if (!changesFile.isEmpty()) arguments << changesFile;
        run->child->start(runner_, arguments);
        if (!run->child->waitForStarted(30000)) throw std::runtime_error("the runner did not start");
        return run;
    }

    static void keepOutput(ChildRun& run) {
        run.outcome.output += run.child->readAll();
        if (run.outcome.output.size() > outputKept) run.outcome.output = run.outcome.output.right(outputKept);
    }

    static bool running(const ChildRun& run) { return run.child->state() != QProcess::NotRunning; }

    // Whether the run's kill fault holds its request now (only that device's requests meet it).
    bool holds(const ChildRun& run) const { return soak::isKill(run.fault.kind) && !run.killed && cloud_.heldNumbered() > 0; }

    // One look at a running child: its output kept; a child whose kill fault's request has been
    // held for heldMs (and mayKill) is killed and the request let go (one held before the model
    // never reaches it, one after was applied).
    void poll(ChildRun& run, bool mayKill) {
        keepOutput(run);
        if (!holds(run)) return;
        if (!run.heldFor) {
            run.heldFor.emplace();
            run.heldFor->start();
        }
        if (!mayKill || run.heldFor->elapsed() < heldMs) return;
        ::kill(static_cast<pid_t>(run.child->processId()), SIGKILL);
        run.child->waitForFinished(10000);
        run.killed = true;
        run.outcome.faultMet = true;
        cloud_.releaseNumbered(run.fault.kind != FaultKind::killHoldBefore);
    }

    // The child's end (bounded), what its changes had seen and made, and the device's knowledge.
    RunOutcome finishChild(ChildRun& run) {
        if (!waitUntil([&] {
                keepOutput(run);
                return !running(run);
            }, soak::underLoad(endBound))) {
            run.child->kill();
            run.child->waitForFinished(10000);
            throw std::runtime_error("the runner did not end: " + run.outcome.output.toStdString());
        }
        keepOutput(run);
        if (!run.killed && run.child->exitStatus() == QProcess::NormalExit) run.outcome.exitCode = run.child->exitCode();
        if (soak::isCloudFault(run.fault.kind) && !run.killed)
            run.outcome.faultMet = cloud_.firedNumbered(soak::armedOf(run.fault).kind) > run.firedBefore;
        Device& device = *run.device;
        markApplied(device, run.changes);
        for (Change& change : run.changes) {
            change.madeAt = run.startedAt;
            change.visibleFrom = run.startIndex;
            change.knownFrom = device.knownFrom;
            change.knownTo = device.knownTo;
        }
        ledger_.insert(ledger_.end(), run.changes.begin(), run.changes.end());
        const std::size_t endIndex = requestCount();
        device.knownTo = endIndex;
        // A run that ended synced sent every change of the device made so far, and had seen
        // whatever was in the cloud when its last full sync read the first entry page.
        if (run.outcome.exitCode == 0) {
            device.knownFrom = lastEntryPageOf(device, run.startIndex);
            for (Change& change : ledger_)
                if (change.side == device.name && change.visibleBy == never) change.visibleBy = endIndex;
        }
        return run.outcome;
    }

    // The index of the device's last request for the first page of entry digests since from.
    std::size_t lastEntryPageOf(const Device& device, std::size_t from) const {
        const std::vector<RecordedRequest> requests = cloud_.requests();
        std::size_t found = from;
        for (std::size_t i = from; i < requests.size(); ++i) {
            const RecordedRequest& request = requests[i];
            if (request.header("x-access-token") != device.token || !request.path.ends_with("/file/query/summary/hash")) continue;
            // No page, or null, reads the first, as the fake cloud takes it.
            const json body = json::parse(request.body, nullptr, false);
            if (!body.is_object()) continue;
            const auto page = body.find("page");
            if (page == body.end() || page->is_null() || (page->is_number_integer() && page->get<std::int64_t>() == 1)) found = i;
        }
        return found;
    }

    RunOutcome runOne(Device& device, int settleMs = 0) {
        std::unique_ptr<ChildRun> run = startChild(device, {}, settleMs);
        waitUntil([&] {
            keepOutput(*run);
            return !running(*run);
        }, soak::underLoad(runBound));
        return finishChild(*run);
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
        const RunOutcome outcome = runOne(device);
        if (outcome.exitCode != 0)
            throw std::runtime_error(QStringLiteral("%1's fault-free run ended %2: %3")
                                         .arg(QChar::fromLatin1(device.name))
                                         .arg(outcome.exitCode)
                                         .arg(QString::fromUtf8(outcome.output))
                                         .toStdString());
    }

    // When the cloud side makes its round's changes, and what befalls the push connection.
    enum class CloudMoment { connection, held };
    enum class Drop { none, afterNotices, whileHeld };

    void playRound(int round) {
        const Live start = planned_;
        const Live actual = cloudLive();
        pending_[a_.name] = draw(round, 'A', start, actual);
        pending_[b_.name] = draw(round, 'B', start, actual);
        std::vector<Change> cloudChanges = draw(round, 'C', start, actual);
        for (const std::vector<Change>* drawn : {&pending_[a_.name], &pending_[b_.name], &cloudChanges}) plan(*drawn);
        RunFault fault;
        fault.kind = roundFaults[within(random_, 0, 3)];
        fault.numbered.k = static_cast<std::size_t>(within(random_, 1, 10));
        fault.numbered.cutAfter = static_cast<std::size_t>(within(random_, 0, 39));
        Device& faulted = within(random_, 0, 1) == 0 ? a_ : b_;
        Device& other = &faulted == &a_ ? b_ : a_;
        const bool kills = soak::isKill(fault.kind);
        // Beside a kill or a cut, sometimes a 500 on the other device's requests.
        RunFault beside;
        if (fault.kind != FaultKind::status500 && within(random_, 0, 1) == 1) {
            beside.kind = FaultKind::status500;
            beside.numbered.k = static_cast<std::size_t>(within(random_, 1, 10));
        }
        const CloudMoment moment = kills && within(random_, 0, 1) == 1 ? CloudMoment::held : CloudMoment::connection;
        const int dropDraw = within(random_, 0, 3);
        const Drop drop = dropDraw == 0 ? Drop::afterNotices : dropDraw == 1 && kills ? Drop::whileHeld : Drop::none;
        const int dropAfterMs = within(random_, 0, 1000);
        log_ << QStringLiteral("round %1: %2 on %3%4, the cloud's changes %5, push connection %6")
                    .arg(round)
                    .arg(soak::describe(fault))
                    .arg(QChar::fromLatin1(faulted.name))
                    .arg(beside.kind == FaultKind::none ? QString()
                                                        : QStringLiteral(", %1 on %2").arg(soak::describe(beside)).arg(QChar::fromLatin1(other.name)))
                    .arg(moment == CloudMoment::held ? QStringLiteral("while the request is held") : QStringLiteral("once both connections are up"))
                    .arg(drop == Drop::none           ? QStringLiteral("kept")
                         : drop == Drop::whileHeld    ? QStringLiteral("dropped while the request is held")
                                                      : QStringLiteral("dropped %1 ms after the notices").arg(dropAfterMs));

        // Both devices' runs at once; the cloud's changes made and pushed to every connection.
        bool cloudMade = false;
        std::optional<QElapsedTimer> sincePush;
        // The cloud's changes wait until both devices are connected, so both made theirs before.
        const std::size_t connectionsBefore = peer_.requestUrls().size();
        const auto connected = [&](const Device& device) {
            const std::vector<QUrl>& urls = peer_.requestUrls();
            return std::any_of(urls.begin() + std::ptrdiff_t(connectionsBefore), urls.end(), [&](const QUrl& url) {
                return QUrlQuery(url).queryItemValue(QStringLiteral("token")).toStdString() == device.token;
            });
        };
        bool dropped = false;
        const auto makeCloud = [&] {
            pushNotices(applyCloud(cloudChanges));
            cloudMade = true;
            sincePush.emplace();
            sincePush->start();
        };
        std::unique_ptr<ChildRun> runs[] = {startChild(faulted, fault, 800), startChild(other, beside, 800)};
        ChildRun& faultedRun = *runs[0];
        waitUntil([&] {
            const bool bothUp = connected(a_) && connected(b_);
            if (!cloudMade && moment == CloudMoment::connection && bothUp) makeCloud();
            if (holds(faultedRun)) {
                if (!cloudMade && moment == CloudMoment::held && bothUp) makeCloud();
                if (drop == Drop::whileHeld && !dropped) {
                    peer_.dropConnections();
                    dropped = true;
                }
            }
            if (sincePush && drop == Drop::afterNotices && sincePush->elapsed() >= dropAfterMs) {
                peer_.dropConnections();
                sincePush.reset();
            }
            for (const std::unique_ptr<ChildRun>& run : runs)
                if (running(*run)) poll(*run, moment != CloudMoment::held || cloudMade || !running(*runs[1]));
            return !running(*runs[0]) && !running(*runs[1]);
        }, soak::underLoad(runBound));
        if (!cloudMade) applyCloud(cloudChanges);
        ledger_.insert(ledger_.end(), cloudChanges.begin(), cloudChanges.end());
        for (const std::unique_ptr<ChildRun>& run : runs) {
            const RunOutcome outcome = finishChild(*run);
            const bool armed = run->fault.kind != FaultKind::none;
            log_ << QStringLiteral("  %1's run %2, the fault %3")
                        .arg(QChar::fromLatin1(run->device->name))
                        .arg(outcome.exitCode < 0 ? QStringLiteral("killed") : QStringLiteral("ended %1").arg(outcome.exitCode))
                        .arg(!armed ? QStringLiteral("not here") : outcome.faultMet ? QStringLiteral("met") : QStringLiteral("found no request"));
        }
        cloud_.releaseNumbered();
        cloud_.clearNumbered();
        for (const std::unique_ptr<ChildRun>& run : runs)
            if (run->killed) {
                // The fresh child after the kill.
                const RunOutcome fresh = runOne(*run->device);
                log_ << QStringLiteral("  %1's fresh child ended %2").arg(QChar::fromLatin1(run->device->name)).arg(fresh.exitCode);
            }
    }

    // Fault-free passes over both devices until both succeed and agree with the cloud.
    bool settle() {
        for (int pass = 0; pass < settlePasses; ++pass) {
            const RunOutcome onA = runOne(a_);
            const RunOutcome onB = runOne(b_);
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
        const std::set<std::string> inRacedBases = raced().intoDeletedBases;
        const std::pair<const char*, Live> sides[] = {{"A", deviceLive(a_)}, {"B", deviceLive(b_)}, {"the cloud", cloud}};
        for (const auto& [name, live] : sides) {
            for (const std::string& key : live.doubled) failures_ << QStringLiteral("%1 holds %2 twice").arg(QLatin1String(name), QString::fromStdString(key));
            for (const auto& [key, entry] : live.entries)
                if (!entry.base.empty() && !inRacedBases.contains(key) && !(live.bases.contains(entry.base) && cloud.bases.contains(entry.base)))
                    failures_ << QStringLiteral("%1's entry %2 is in base %3, not live everywhere")
                                     .arg(QLatin1String(name), QString::fromStdString(key), QString::fromStdString(entry.base));
            // Each handwriting file a device's row names is there, with the row's digest.
            for (const auto& [key, copy] : live.copies)
                if (copy.empty() || copy != live.entries.at(key).handwritingMd5)
                    failures_ << QStringLiteral("%1's handwriting file of entry %2 is %3, the row's digest %4")
                                     .arg(QLatin1String(name), QString::fromStdString(key),
                                          copy.empty() ? QStringLiteral("missing") : QStringLiteral("of digest ") + QString::fromStdString(copy),
                                          QString::fromStdString(live.entries.at(key).handwritingMd5));
        }
        for (const auto& [name, live] : sides)
            if (!(live == cloud)) failures_ << QStringLiteral("%1 differs from the cloud").arg(QLatin1String(name));
        checkLedger(cloud);
    }

    enum class Seen { yes, no, unknown };
    // Whether the later change had seen the earlier one (of the same entry) when it was made: its
    // own side's earlier changes; another side's, by where both stand in the request log (see
    // Change). A write the cloud side made found the entry there, so no delete of it had come.
    static Seen saw(const Change& later, const Change& earlier) {
        if (later.side == earlier.side) return Seen::yes;
        if (later.side == 'C' && later.body["op"] != "delete" && earlier.body["op"] == "delete") return Seen::no;
        if (earlier.visibleBy <= later.knownFrom) return Seen::yes;
        if (earlier.visibleFrom >= later.knownTo) return Seen::no;
        return Seen::unknown;
    }

    // Per entry, by what each change had seen: gone when a delete had seen every write of it;
    // else live in the version of the last made of the writes no other write had seen. An entry
    // whose base (where it was or went) was deleted, or two of whose changes were made while the
    // other was on its way (neither surely seen nor surely not), is left to the agreement.
    void checkLedger(const Live& cloud) {
        std::map<std::string, std::vector<const Change*>> byKey;
        std::set<std::string> deletedBases;
        for (const Change& change : ledger_) {
            if (!change.applied) continue;
            if (change.body.contains("key")) byKey[change.body["key"]].push_back(&change);
            else if (change.body["op"] == "deleteBase") deletedBases.insert(change.body["base"]);
        }
        const std::set<std::string> racedKeys = raced().writes;
        std::size_t leftToAgreement = 0;
        for (const auto& [key, changes] : byKey) {
            std::vector<const Change*> writes, deletes;
            bool inDeletedBase = false;
            for (const Change* change : changes) {
                (change->body["op"] == "delete" ? deletes : writes).push_back(change);
                if ((change->body.contains("base") && deletedBases.contains(change->body["base"])) || deletedBases.contains(change->at))
                    inDeletedBase = true;
            }
            const bool open = std::any_of(changes.begin(), changes.end(), [&](const Change* later) {
                return std::any_of(changes.begin(), changes.end(), [&](const Change* earlier) { return saw(*later, *earlier) == Seen::unknown; });
            });
            if (inDeletedBase || open || racedKeys.contains(key)) {
                ++leftToAgreement;
                continue;
            }
            const auto seen = [](const Change& later, const Change& earlier) { return saw(later, earlier) == Seen::yes; };
            const bool gone = std::any_of(deletes.begin(), deletes.end(), [&](const Change* remove) {
                return std::all_of(writes.begin(), writes.end(), [&](const Change* write) { return seen(*remove, *write); });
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
                        return other != write && seen(*other, *write) && (other->side != write->side || other > write);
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
        log_ << QStringLiteral("ledger: %1 entries checked, %2 left to the agreement").arg(byKey.size() - leftToAgreement).arg(leftToAgreement);
    }

    // The entries a device's delete request removed though the cloud side wrote them after that
    // device's last read of the record: the delete goes by id only, so no client can tell such a
    // write from one made after its delete, and the outcome is left to the agreement. A read
    // recorded at or after the write's index was handled after it, so saw it.
    // The same for a base: an entry the cloud side put in it after the last read of its entries
    // by the device whose delete of the base followed stays in a base that is nowhere.
    struct Raced {
        std::set<std::string> writes;
        std::set<std::string> intoDeletedBases;
    };
    Raced raced() const {
        const std::vector<RecordedRequest> requests = cloud_.requests();
        std::map<std::pair<std::string, std::int64_t>, std::size_t> lastRead;  // (token, id) -> index + 1
        std::map<std::string, std::pair<std::string, std::size_t>> lastBaseRead;  // token -> (base, index + 1)
        std::map<std::int64_t, std::vector<std::size_t>> deleteReads;             // id -> its deletes' last reads (+ 1)
        std::map<std::string, std::vector<std::size_t>> baseDeleteReads;          // base -> the same
        for (std::size_t i = 0; i < requests.size(); ++i) {
            const RecordedRequest& request = requests[i];
            const json body = json::parse(request.body, nullptr, false);
            if (!body.is_object()) continue;
            const std::string token = request.header("x-access-token");
            const bool deletes = request.method == "DELETE" && body.contains("id") && body["id"].is_number_integer();
            if (request.path.ends_with("/file/query/summary/id") && body.contains("ids") && body["ids"].is_array()) {
                for (const json& id : body["ids"])
                    if (id.is_number_integer()) lastRead[{token, id.get<std::int64_t>()}] = i + 1;
            } else if (request.path.ends_with("/file/query/summary") && body.contains("parentUniqueIdentifier") &&
                       body["parentUniqueIdentifier"].is_string()) {
                lastBaseRead[token] = {body["parentUniqueIdentifier"].get<std::string>(), i + 1};
            } else if (deletes && request.path.ends_with("/file/delete/summary")) {
                const std::int64_t id = body["id"].get<std::int64_t>();
                const auto read = lastRead.find({token, id});
                deleteReads[id].push_back(read == lastRead.end() ? 0 : read->second);
            } else if (deletes && request.path.ends_with("/file/delete/summary/group") && lastBaseRead.contains(token)) {
                const auto& [base, read] = lastBaseRead[token];
                baseDeleteReads[base].push_back(read);
            }
        }
        const auto before = [](const std::vector<std::size_t>& reads, std::size_t at) {
            return std::any_of(reads.begin(), reads.end(), [&](std::size_t read) { return read <= at; });
        };
        Raced raced;
        for (const Change& change : ledger_) {
            if (change.side != 'C' || !change.applied || change.serverId == 0) continue;
            const auto reads = deleteReads.find(change.serverId);
            if (reads != deleteReads.end() && before(reads->second, change.visibleFrom)) raced.writes.insert(change.body["key"]);
            const auto baseReads = baseDeleteReads.find(change.body.value("base", std::string()));
            if (baseReads != baseDeleteReads.end() && before(baseReads->second, change.visibleFrom)) raced.intoDeletedBases.insert(change.body["key"]);
        }
        return raced;
    }

    // One more run on each changes no live entry or base anywhere.
    void checkNothingChanges() {
        const Live before = cloudLive();
        for (Device* device : {&a_, &b_}) {
            const RunOutcome outcome = runOne(*device);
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
    FakeObjectStore store_{iw::clock()};  // the store reads each request's date on the real clock
    ScriptedEioPeer peer_;
    std::int64_t userId_ = 0;
    Device a_{.name = 'A'};
    Device b_{.name = 'B'};
    std::map<char, std::vector<Change>> pending_;
    Live planned_;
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
