// The compare matrix as one table over every cell and every presence of record and cloud entry,
// the change classifier over records and local states made here, and the root-path test.

#include "new_sync/file_compare/compare_matrix.h"
#include "new_sync/file_compare/file_status_parser.h"
#include "new_sync/utils/ext_string_path.h"
#include "new_sync/utils/md5_text.h"
#include "new_sync/utils/sync_errors.h"

#include <QCryptographicHash>
#include <QStringList>
#include <gtest/gtest.h>

namespace iw::file_sync::test {
namespace {

using db::FileEventType;
using T = FileEventType;

// Checks the functions that decide what a sync does with a file, all of them called directly on
// values built here, with no database, disk or server. Classifiers turn a record plus a local
// state or a cloud entry into an event kind, the matrix turns a pair of kinds into a plan, and
// compareOperation goes from the same inputs to a single pending delete or move. Plans are
// compared as text, the steps joined by commas, so their order counts as well. The helpers build a
// record, an entry and a local state that agree with each other, and a row then changes the one
// thing it is about.
QString planText(const Plan& plan) {
    QStringList steps;
    for (const PlanStep& step : plan) steps << planStepText(step);
    return steps.join(QStringLiteral(", "));
}

// Expected plans with (record, entry), (record only), (entry only), (neither); a cell the
// presences do not change gives one text for all four.
struct Cell {
    // The kinds are given local first, cloud second; swapping them names another cell.
    T local;
    T cloud;
    const char* both;
    // A null pointer means "same as both", while "" is a real expectation: a plan without steps.
    // Leaving a text out is therefore not the same as writing "".
    const char* recordOnly = nullptr;
    const char* entryOnly = nullptr;
    const char* neither = nullptr;
};

TEST(CompareMatrixTest, EveryCellGivesItsStepsInOrder) {
    // A plan of "nothing" holds a step and differs from the empty plan "". In the rows of create,
    // modify and move against delete_, the upload needs a record; moveModify against delete_
    // uploads in all four cases.
    const Cell cells[] = {
        {T::create, T::create, "localCreate"},
        {T::create, T::delete_, "upload(check)", "upload(check)", "", ""},
        {T::create, T::modify, "nothing"},
        {T::create, T::move, "nothing"},
        {T::create, T::moveModify, "nothing"},
        {T::create, T::noChange, "nothing"},
        {T::create, T::cloudCopy, "cloudCopy"},

        {T::delete_, T::create, "localCreate"},
        {T::delete_, T::delete_, "localDelete"},
        {T::delete_, T::modify, "download(no check)"},
        {T::delete_, T::move, "download(check)"},
        {T::delete_, T::moveModify, "download(check)"},
        {T::delete_, T::noChange, "cloudDelete"},
        {T::delete_, T::cloudCopy, "cloudCopy"},

        {T::modify, T::create, "localCreate"},
        {T::modify, T::delete_, "upload(check)", "upload(check)", "", ""},
        {T::modify, T::modify, "modifyAndModify"},
        {T::modify, T::move, "localMove, upload(no check)", "", "", ""},
        {T::modify, T::moveModify, "localMove, modifyAndModify", "", "", ""},
        {T::modify, T::noChange, "upload(no check)"},
        {T::modify, T::cloudCopy, "cloudCopy"},

        {T::move, T::create, "localCreate"},
        {T::move, T::delete_, "upload(check)", "upload(check)", "", ""},
        {T::move, T::modify, "cloudMove, download(no check)", "", "", ""},
        {T::move, T::move, "moveAndMove"},
        {T::move, T::moveModify, "moveAndMove, nested(entry)", "moveAndMove", "moveAndMove, nested(entry)", "moveAndMove"},
        {T::move, T::noChange, "cloudMove", "", "", ""},
        {T::move, T::cloudCopy, "cloudCopy"},

        {T::moveModify, T::create, "localCreate"},
        {T::moveModify, T::delete_, "upload(check)"},
        {T::moveModify, T::modify, "cloudMove, modifyAndModify", "", "", ""},
        {T::moveModify, T::move, "moveAndMove, nested(record)", "", "", ""},
        {T::moveModify, T::moveModify, "moveAndMove, modifyAndModify", "moveAndMove", "moveAndMove", "moveAndMove"},
        {T::moveModify, T::noChange, "cloudMove, upload(no check)", "", "", ""},
        {T::moveModify, T::cloudCopy, "cloudCopy"},

        {T::noChange, T::create, "localCreate"},
        {T::noChange, T::delete_, "localDelete"},
        {T::noChange, T::modify, "download(no check)"},
        {T::noChange, T::move, "localMove", "", "", ""},
        {T::noChange, T::moveModify, "localMove, download(no check)", "nothing", "nothing", "nothing"},
        {T::noChange, T::noChange, "nothing, synced"},
        {T::noChange, T::cloudCopy, "cloudCopy"},
    };
    for (const Cell& cell : cells) {
        // The order has to match the presence table below: both, record only, entry only, neither.
        // For move against moveModify, index 1 gives "moveAndMove" and index 2 "moveAndMove,
        // nested(entry)".
        const char* expected[] = {cell.both, cell.recordOnly ? cell.recordOnly : cell.both,
                                  cell.entryOnly ? cell.entryOnly : cell.both, cell.neither ? cell.neither : cell.both};
        const bool presence[][2] = {{true, true}, {true, false}, {false, true}, {false, false}};
        for (int i = 0; i < 4; ++i) {
            // An empty plan joins to an empty string, which equals the QString made from "".
            EXPECT_EQ(planText(matrixPlan(cell.local, cell.cloud, presence[i][0], presence[i][1])), QString::fromUtf8(expected[i]))
                << db::fieldText(cell.local).toStdString() << " x " << db::fieldText(cell.cloud).toStdString() << " record "
                << presence[i][0] << " entry " << presence[i][1];
        }
    }
    // Six local kinds times seven cloud kinds; cloudCopy occurs on the cloud side alone. The count
    // catches a row lost while editing.
    EXPECT_EQ(std::size(cells), 42u);
}

TEST(CompareMatrixTest, RenameCloseWriteAndCloudKindsHaveNoStep) {
    const T all[] = {T::create, T::delete_,    T::modify,   T::rename, T::move,
                     T::closeWrite, T::moveModify, T::noChange, T::cloud,  T::cloudCopy};
    for (const T other : all) {
        // Each odd kind is tried on both sides, against every kind in the list including itself,
        // and must give a plan without steps, not the step "nothing".
        for (const T odd : {T::rename, T::closeWrite, T::cloud}) {
            EXPECT_TRUE(matrixPlan(odd, other, true, true).empty());
            EXPECT_TRUE(matrixPlan(other, odd, true, true).empty());
        }
        // Tested on the local side alone: as the cloud kind, cloudCopy does have a step, as the
        // table above shows.
        EXPECT_TRUE(matrixPlan(T::cloudCopy, other, true, true).empty());
    }
}

// By default a record in step with entry() and unchanged: size 3, hash "aaa", id "7" and equal
// paths. Passing no path clears lastPath as well, so a test that needs one sets it afterwards;
// passing no serverId makes the record unsynced.
SyncRecord record(std::optional<QString> path, std::optional<QString> serverId = QStringLiteral("7")) {
    SyncRecord r;
    r.path = path;
    r.lastPath = path;
    r.serverId = serverId;
    r.lastSize = 3;
    // A whole second, which lets the tests add up to 999 ms without reaching the next one.
    r.lastModified = QDateTime::fromMSecsSinceEpoch(1709647629000, Qt::UTC);
    r.lastMd5 = QStringLiteral("aaa");
    return r;
}

// The name is the part after the last backslash: "Note\a.note" gives "a.note". Id, size and
// default hash repeat those of record().
CloudResult entry(const QString& path, const QString& md5 = QStringLiteral("aaa"), bool isFile = true) {
    return CloudResult{QStringLiteral("7"), path, path.section(QLatin1Char('\\'), -1), md5, 3, isFile};
}

// Size and time equal those of record(), so a comparison with it finds no change.
const LocalItemState unchanged{.exists = true, .size = 3, .modified = QDateTime::fromMSecsSinceEpoch(1709647629000, Qt::UTC)};
// The value-initialised state stands for a file that is not on disk.
const LocalItemState missing{};

TEST(CompareMatrixTest, LocalClassifier) {
    const QString a = QStringLiteral("Note\\a.note");
    SyncRecord noPath = record(std::nullopt);
    noPath.deletePath = a;
    SyncRecord unsynced = record(a, std::nullopt);
    // The paths differ on purpose: by the move rule this would be a move, but a file without a
    // server id must be classified as create before that rule is reached.
    unsynced.lastPath = QStringLiteral("Note\\elsewhere.note");
    SyncRecord unsyncedFolder = unsynced;
    // The same record as a folder is not caught by the create rule, so its differing paths make it
    // a move.
    unsyncedFolder.isFile = false;
    SyncRecord movedRecord = record(QStringLiteral("Note\\b.note"));
    movedRecord.lastPath = a;
    SyncRecord noLastPath = record(a);
    // A present but null string, unlike the absent value in the cloud test; it has to count as no
    // last path.
    noLastPath.lastPath = QString();
    SyncRecord parked = noLastPath;
    // The marker is in path here, while the cloud test puts it in deletePath. It turns what would
    // be a move into noChange.
    parked.path = deleteMarkerOf(a);
    SyncRecord folder = record(QStringLiteral("Note\\F"));
    folder.isFile = false;
    folder.lastSize = 0;
    // The time is unchanged, so the size alone, 4 against 3, has to give modify.
    const LocalItemState bigger{.exists = true, .size = 4, .modified = unchanged.modified};
    // Times are compared by whole seconds: 1709647629999 ms still falls in second 1709647629, so
    // this reads as unchanged, while one full second later reads as modified.
    const LocalItemState laterInSameSecond{.exists = true, .size = 3, .modified = unchanged.modified->addMSecs(999)};
    const LocalItemState nextSecond{.exists = true, .size = 3, .modified = unchanged.modified->addSecs(1)};
    const LocalItemState folderThere{.exists = true, .size = 0, .modified = std::nullopt};

    struct Row {
        const char* name;
        std::optional<SyncRecord> record;
        LocalItemState local;
        // Tells the classifier that the cloud entry is gone. For a missing file it decides between
        // delete_ when true and noChange when false.
        bool cloudDelete;
        T expected;
    } rows[] = {
        {"no record", std::nullopt, unchanged, false, T::noChange},
        {"no path", noPath, missing, false, T::delete_},
        {"unsynced file is created whatever its last path says", unsynced, unchanged, false, T::create},
        {"unsynced folder goes on to the move rule", unsyncedFolder, folderThere, false, T::move},
        {"missing file without cloud entry", record(a), missing, true, T::delete_},
        {"missing file with cloud entry", record(a), missing, false, T::noChange},
        {"unchanged", record(a), unchanged, false, T::noChange},
        {"same size and time reads unchanged", record(a), laterInSameSecond, false, T::noChange},
        {"later second", record(a), nextSecond, false, T::modify},
        {"other size", record(a), bigger, false, T::modify},
        {"moved", movedRecord, unchanged, false, T::move},
        {"moved and modified", movedRecord, bigger, false, T::moveModify},
        {"empty last path without marker is moved", noLastPath, unchanged, false, T::move},
        {"empty last path with marker is not", parked, unchanged, false, T::noChange},
        {"folder is never modified", folder, folderThere, false, T::noChange},
    };
    for (const Row& row : rows) EXPECT_EQ(parseLocalFile(row.record, row.local, row.cloudDelete), row.expected) << row.name;
}

TEST(CompareMatrixTest, CloudClassifier) {
    const QString a = QStringLiteral("Note\\a.note");
    SyncRecord noLastPath = record(a);
    noLastPath.lastPath = std::nullopt;
    SyncRecord parked = noLastPath;
    // With the marker in deletePath, the absent last path no longer reads as a move.
    parked.deletePath = deleteMarkerOf(a);
    struct Row {
        const char* name;
        std::optional<CloudResult> entry;
        std::optional<SyncRecord> record;
        // Takes precedence over the comparison: the copy row has an entry and a record that agree
        // and would otherwise give noChange.
        bool isCopy;
        T expected;
    } rows[] = {
        {"no entry", std::nullopt, record(a), false, T::delete_},
        {"no record", entry(a), std::nullopt, false, T::create},
        {"copy", entry(a), record(a), true, T::cloudCopy},
        {"unchanged", entry(a), record(a), false, T::noChange},
        {"other hash", entry(a, QStringLiteral("bbb")), record(a), false, T::modify},
        {"moved", entry(QStringLiteral("Note\\b.note")), record(a), false, T::move},
        {"moved and modified", entry(QStringLiteral("Note\\b.note"), QStringLiteral("bbb")), record(a), false, T::moveModify},
        {"folder is never modified", entry(a, QStringLiteral("bbb"), false), record(a), false, T::noChange},
        {"no last path is moved", entry(a), noLastPath, false, T::move},
        {"no last path, parked delete path", entry(a), parked, false, T::noChange},
    };
    for (const Row& row : rows) EXPECT_EQ(parseCloudFile(row.entry, row.record, row.isCopy), row.expected) << row.name;
    // With the hash "bbb" a file would be modify and a folder noChange, as the rows above show.
    // Without a kind there is no answer to choose, so the classifier throws.
    CloudResult unknownKind = entry(a, QStringLiteral("bbb"));
    unknownKind.isFile.reset();
    EXPECT_THROW(parseCloudFile(unknownKind, record(a)), SyncException);
}

TEST(CompareMatrixTest, PendingOperations) {
    const QString a = QStringLiteral("Note\\a.note");
    const QString b = QStringLiteral("Note\\b.note");
    SyncRecord deleted = record(std::nullopt);
    deleted.deletePath = a;
    // record() was given no path and so left lastPath empty; it is set again here because the
    // expected operation names the old path.
    deleted.lastPath = a;
    // path is where the file is now and lastPath where it was at the last sync, so b with last
    // path a is a local move from a to b.
    SyncRecord movedLocally = record(b);
    movedLocally.lastPath = a;
    // Size 9 against the recorded 3 makes this a local change, although the time is the same.
    const LocalItemState modified{.exists = true, .size = 9, .modified = unchanged.modified};
    const std::optional<OperationType> none;
    // The source names the side on which the operation is to be carried out: a file deleted
    // locally gives a delete in the cloud, and one gone from the cloud gives a local delete.
    const FileOperation cloudDelete(OperationType::delete_, OperationSource::cloud, a, a, QStringLiteral("7"));
    const FileOperation localDelete(OperationType::delete_, OperationSource::local, a, a, QStringLiteral("7"));
    // The new path comes first and the old one second, for moves in either direction.
    const FileOperation moveInCloud(OperationType::move, OperationSource::cloud, b, a, QStringLiteral("7"));
    const FileOperation moveLocally(OperationType::move, OperationSource::local, b, a, QStringLiteral("7"));
    struct Row {
        const char* name;
        std::optional<CloudResult> entry;
        std::optional<SyncRecord> record;
        LocalItemState local;
        // A filter: none accepts what is found, and any other value drops an operation of a
        // different type. A local delete with move wanted therefore gives no operation.
        std::optional<OperationType> wanted;
        std::optional<FileOperation> expected;
    } rows[] = {
        {"local delete", entry(a), deleted, missing, none, cloudDelete},
        {"local delete, wanted move", entry(a), deleted, missing, OperationType::move, std::nullopt},
        {"cloud delete", std::nullopt, record(a), unchanged, none, localDelete},
        {"cloud delete of a missing file", std::nullopt, record(a), missing, OperationType::delete_, localDelete},
        {"cloud delete, local modify", std::nullopt, record(a), modified, none, std::nullopt},
        {"moved locally", entry(a), movedLocally, unchanged, none, moveInCloud},
        {"moved locally and modified counts as move", entry(a), movedLocally, modified, OperationType::move, moveInCloud},
        {"moved locally, wanted delete", entry(a), movedLocally, unchanged, OperationType::delete_, std::nullopt},
        {"moved in the cloud", entry(b), record(a), unchanged, none, moveLocally},
        {"moved in the cloud and modified", entry(b, QStringLiteral("bbb")), record(a), unchanged, none, moveLocally},
        {"no record", entry(a), std::nullopt, unchanged, none, std::nullopt},
        {"in step", entry(a), record(a), unchanged, none, std::nullopt},
    };
    // A cloud delete of a locally modified file yields no operation, so the change is not lost to
    // a delete. A move combined with a modification is still reported as the plain move.
    for (const Row& row : rows) EXPECT_EQ(compareOperation(row.entry, row.record, row.wanted, row.local), row.expected) << row.name;
}

TEST(CompareMatrixTest, DeleteFlag) {
    const QString document = QStringLiteral("Document\\a.pdf");
    // The hash is computed here with Qt and not with md5OfCodeUnitLowBytes, so the expected value
    // does not depend on the helper. A flagged text is the path, "_delete_" and the hex MD5 of
    // that path.
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(document.toLatin1(), QCryptographicHash::Md5).toHex());
    const QString accented = QStringLiteral("Note\\caf\u00e9.note");
    // The accented letter is the single byte 0xE9 here; in UTF-8 it would be two bytes, and the
    // hash would not match.
    QByteArray lowBytes = accented.toLatin1();  // every code unit below 256: its low byte
    const QString accentedHash = QString::fromLatin1(QCryptographicHash::hash(lowBytes, QCryptographicHash::Md5).toHex());
    const QString cyrillic = QStringLiteral("Note\\\u0434.note");  // U+0434: low byte 0x34
    // The byte 0x34 is the digit 4, so this hashes as "Note\4.note" would. toLatin1() cannot
    // supply it, since the letter lies outside Latin-1. The escape ends at the dot, which is not a
    // hex digit.
    const QString cyrillicHash =
        QString::fromLatin1(QCryptographicHash::hash(QByteArray("Note\\\x34.note"), QCryptographicHash::Md5).toHex());
    struct Row {
        const char* name;
        std::optional<QString> text;
        bool expected;
    } rows[] = {
        {"path, marker, its hash", document + QStringLiteral("_delete_") + hash, true},
        {"marker twice", document + QStringLiteral("_delete_") + hash + QStringLiteral("_delete_") + hash, false},
        {"another hash", document + QStringLiteral("_delete_") + md5OfCodeUnitLowBytes(QStringLiteral("x")), false},
        {"no marker", document, false},
        {"none", std::nullopt, false},
        {"accented letter", accented + QStringLiteral("_delete_") + accentedHash, true},
        {"letter above 255 by its low byte", cyrillic + QStringLiteral("_delete_") + cyrillicHash, true},
    };
    // The marker alone is not enough: the hash after it must belong to the text before it, and a
    // second marker makes the text invalid.
    for (const Row& row : rows) EXPECT_EQ(containsDeleteFlag(row.text), row.expected) << row.name;
    // The counterpart of the check: what this builds is the text that the first row accepts.
    EXPECT_EQ(deleteMarkerOf(document), document + QStringLiteral("_delete_") + hash);
}

TEST(CompareMatrixTest, RootPaths) {
    // Root paths use forward slashes, unlike the backslashes of record paths, and may have one
    // segment or two.
    for (const char* root : {"NOTE/Note", "NOTE/MyStyle", "DOCUMENT/Document", "SCREENSHOT", "INBOX", "EXPORT"}) {
        EXPECT_TRUE(ExtStringPath::isRootPath(QString::fromLatin1(root))) << root;
    }
    // The match is exact and case-sensitive, with no slash at either end. A single segment of a
    // two-part root does not count: "NOTE" and "Note" both fail, though "NOTE/Note" passes.
    for (const char* other : {"/NOTE/Note", "NOTE/Note/", "note/note", "NOTE", "Note", ""}) {
        EXPECT_FALSE(ExtStringPath::isRootPath(QString::fromLatin1(other))) << other;
    }
}

}  // namespace
}  // namespace iw::file_sync::test
