#include "knowledge_base/core/utils/knowledge_import_export_utils.h"

#include "present_text.h"

#include "knowledge_base/core/utils/import_base_cache.h"
#include "knowledge_base/core/utils/log.h"

#include "core/clock.h"
#include "text_codec_binding/chardet_wrapper.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <deque>
#include <optional>

namespace iw::knowledge_base {
namespace {

using text_codec::ChardetWrapper;

constexpr qint64 detectionBytes = 16384;
constexpr qint64 blockBytes = 65536;

// The tests below read a line without copying it: most lines are long contents.
bool blank(QStringView line) { return line.trimmed().isEmpty(); }

// Whether the line is the bracket alone once byte-order marks and zero-width spaces are dropped
// and its ends trimmed, as _normalizeMarker compares it.
bool isMarker(QStringView line, QChar bracket) {
    bool found = false;
    for (const QChar c : line) {
        if (c == QChar(0xFEFF) || c == QChar(0x200B) || c.isSpace()) continue;
        if (found || c != bracket) return false;
        found = true;
    }
    return found;
}

QString errorText(const std::exception& error) { return QString::fromUtf8(error.what()); }

// The lines between CR LF, LF and CR breaks (a break at the end leaves an empty last line), by a
// plain scan: a regular expression costs several times the reading of a large file.
QStringList splitLines(const QString& text) {
    QStringList lines;
    const QStringView view(text);
    qsizetype start = 0;
    for (qsizetype at = 0; at < view.size(); ++at) {
        const QChar c = view[at];
        if (c != u'\n' && c != u'\r') continue;
        lines.append(view.sliced(start, at - start).toString());
        if (c == u'\r' && at + 1 < view.size() && view[at + 1] == u'\n') ++at;
        start = at + 1;
    }
    lines.append(view.sliced(start).toString());
    return lines;
}

qint64 nowMilliseconds() { return std::chrono::floor<std::chrono::milliseconds>(iw::clock().now().time_since_epoch()).count(); }

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw IwError(QStringLiteral("cannot open the file: ") + file.errorString());
    return file.readAll();
}

QString encodingOf(const QVariantMap& answer) {
    const QString encoding = answer.value(QStringLiteral("encoding")).toString();
    return encoding.isEmpty() ? QStringLiteral("utf-8") : encoding;
}

// The file read in blocks through the library's stream decoder, which carries a character cut by
// a block's end, and the byte order of a mark, into the next block.
QString decodeInBlocks(const QString& path, const QString& encoding) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw IwError(QStringLiteral("cannot open the file: ") + file.errorString());
    text_codec::StreamDecoder decoder = ChardetWrapper::openStreamDecoder(encoding);
    QString text;
    while (!file.atEnd()) {
        const QByteArray block = file.read(blockBytes);
        if (block.isEmpty()) throw IwError(QStringLiteral("cannot read the file: ") + file.errorString());
        text += decoder.decode(block);
    }
    // Appended in place: "text + tail" would copy the whole text once more.
    text += decoder.finish();
    return text;
}

std::optional<QString> strictUtf8(const QByteArray& bytes) {
    // The mark stays as U+FEFF: the bracket test removes it from the first line.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

QCoro::Task<QStringList> linesFallback(QString path, std::optional<QString> encoding) {
    QByteArray bytes;
    try {
        bytes = readAll(path);
        if (!encoding) {
            QCoro::Task<QVariantMap> detecting = ChardetWrapper::detectEncoding(bytes);
            const QVariantMap answer = co_await std::move(detecting);
            encoding = encodingOf(answer);
            logd(QStringLiteral("Fallback - Detected encoding: ") + *encoding);
        } else {
            logd(QStringLiteral("Fallback - Using pre-detected encoding: ") + *encoding);
        }
        logd(QStringLiteral("decodeWithSpecificEncoding ") + *encoding);
        QCoro::Task<QString> decoding = ChardetWrapper::decodeWithSpecificEncoding(bytes, *encoding);
        const QString text = co_await std::move(decoding);
        co_return splitLines(text);
    } catch (const std::exception& error) {
        logd(QStringLiteral("Fallback method failed: ") + errorText(error));
    }
    try {
        co_return splitLines(QString::fromUtf8(readAll(path)));
    } catch (const std::exception& error) {
        logd(QStringLiteral("All methods failed: ") + errorText(error));
        throw;
    }
}

// The record being read in the current form.
struct Record {
    QString content;
    QString comment;
    std::optional<QString> author, sourcePath, categoryName, categoryId, page, chapter, noteFileId, notePageId, uniqueIdentifier;
    std::int64_t size = 0;
    std::optional<std::int64_t> createTime;
};

const QStringList plainMarkers{QStringLiteral("linkinfo:"), QStringLiteral("category:"),    QStringLiteral("author:"),
                               QStringLiteral("identity:"), QStringLiteral("create_time:"), QStringLiteral("modify_time:")};

// The section a marker line starts, or none.
std::optional<QString> sectionOf(const QString& line) {
    const QStringView view = QStringView(line).trimmed();
    if (view.size() > QStringView(u"create_time:").size() || !view.endsWith(u':')) return std::nullopt;
    const QString trimmed = view.toString();
    if (plainMarkers.contains(trimmed)) return trimmed.chopped(1);
    if (!line.startsWith(QStringLiteral("  ")) && (trimmed == QStringLiteral("content:") || trimmed == QStringLiteral("comment:")))
        return trimmed.chopped(1);
    return std::nullopt;
}

void appendLine(QString& text, QStringView line) {
    if (!text.isEmpty()) text += u'\n';
    text += line;
}

// Appends a text line of a record: two leading blanks dropped, unescaped (every escape begins
// with a backslash, so a line without one is appended as it stands).
void appendTextLine(QString& text, const QString& line) {
    const QStringView inner = line.startsWith(QStringLiteral("  ")) ? QStringView(line).mid(2) : QStringView(line);
    if (!inner.contains(u'\\')) appendLine(text, inner);
    else appendLine(text, KnowledgeImportExportUtils::_unescapeSpecialChars(inner.toString()));
}

// Key and value of a key line: two blanks, then ": " at position 1 or later.
std::optional<std::pair<QString, QString>> keyValueOf(const QString& line) {
    if (line.size() < 2 || !line.startsWith(QStringLiteral("  "))) return std::nullopt;
    const QString rest = line.mid(2);
    const qsizetype colon = rest.indexOf(QStringLiteral(": "));
    if (colon < 1) return std::nullopt;
    return std::pair{rest.left(colon).trimmed(), rest.mid(colon + 2).trimmed()};
}

// Applies a non-bracket line of a record; false when no rule takes it.
bool applyRecordLine(Record& record, QString& section, const QString& line, qsizetype number) {
    if (const std::optional<QString> marker = sectionOf(line)) {
        section = *marker;
        logd(LogMessage::joined(QStringLiteral("Entering "), section, QStringLiteral(" section")));
        return true;
    }
    if (section == QStringLiteral("content") || section == QStringLiteral("comment")) {
        appendTextLine(section == QStringLiteral("content") ? record.content : record.comment, line);
        return true;
    }
    const std::optional<std::pair<QString, QString>> pair = keyValueOf(line);
    if (!pair) return false;
    const auto& [key, value] = *pair;
    logd(LogMessage::joined(QStringLiteral("Parsing key-value: currentSection="), section, QStringLiteral(", line "), number,
                            QStringLiteral(", value length "), value.size()));
    bool ok = false;
    if (section == QStringLiteral("create_time") && key == QStringLiteral("timestamp")) {
        const qint64 time = value.toLongLong(&ok);
        if (!ok) logd(QStringLiteral("parse create_time error at line %1").arg(number));
        record.createTime = ok ? time : nowMilliseconds();
    } else if (section == QStringLiteral("modify_time") && key == QStringLiteral("timestamp")) {
        logd(QStringLiteral("Using current time for modify_time: %1").arg(nowMilliseconds()));
    } else if (section == QStringLiteral("linkinfo")) {
        if (key == QStringLiteral("path")) record.sourcePath = _KnowledgeImportExportHelper::convertFromDisplayPath(value);
        else if (key == QStringLiteral("page")) record.page = value;
        else if (key == QStringLiteral("chapter")) record.chapter = value;
        else if (key == QStringLiteral("file_id")) record.noteFileId = value;
        else if (key == QStringLiteral("page_id")) record.notePageId = value;
        else if (key == QStringLiteral("size")) {
            const qint64 size = value.toLongLong(&ok);
            if (ok) record.size = size;
            else logd(QStringLiteral("parse size error at line %1").arg(number));
        } else return false;
    } else if (section == QStringLiteral("category") && key == QStringLiteral("name")) {
        record.categoryName = value;
    } else if (section == QStringLiteral("category") && key == QStringLiteral("id")) {
        record.categoryId = value;
    } else if (section == QStringLiteral("author") && key == QStringLiteral("name")) {
        record.author = value;
    } else if (section == QStringLiteral("identity") && key == QStringLiteral("unique_id")) {
        record.uniqueIdentifier = value;
    } else {
        return false;
    }
    return true;
}

ParsedKnowledgeItem itemOf(const Record& record, const QString& base, bool isNewFormat, bool overwrite) {
    ParsedKnowledgeItem item;
    item.content = record.content;
    item.author = record.author;
    item.sourcePath = record.sourcePath;
    item.categoryName = record.categoryName;
    item.categoryId = record.categoryId;
    item.page = record.page;
    item.chapter = record.chapter;
    item.size = record.size;
    item.noteFileId = record.noteFileId;
    item.notePageId = record.notePageId;
    item.baseUniqueAttribute = base;
    item.isNewFormat = isNewFormat;
    item.uniqueIdentifier = record.uniqueIdentifier;
    if (!record.comment.isEmpty()) item.comment = record.comment;
    item.createTime = record.createTime;
    item.overwriteMode = overwrite;
    return item;
}

// Whether a "]" line at index ends the record, by the lines after it.
bool closesRecord(const QStringList& lines, qsizetype index) {
    if (index + 1 < lines.size() && !blank(lines[index + 1])) {
        logd(QStringLiteral("Found '] + non-empty line' pattern, treating as content"));
        return false;
    }
    if (index + 2 < lines.size() && blank(lines[index + 1]) && !isMarker(lines[index + 2], u'[')) {
        logd(QStringLiteral("Found '] + empty line + non-[' pattern, treating as content"));
        return false;
    }
    logd(QStringLiteral("Found '] + empty line + [' pattern, treating as summary end"));
    return true;
}

// One entry of the older form: author, source path and content lines.
struct OlderEntry {
    QString content;
    std::optional<QString> author, sourcePath;
};

const QRegularExpression authorPattern(QStringLiteral("^--([^-].+)$"));
const QRegularExpression sourcePattern(QStringLiteral("^\\[(.+?)\\]\\((.+?)\\)$"));

// Applies a non-blank line of the older form; true for a content line.
bool applyOlderLine(OlderEntry& entry, const QString& line) {
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QStringLiteral("--"))) {
        if (const QRegularExpressionMatch match = authorPattern.match(trimmed); match.hasMatch()) {
            entry.author = match.captured(1).trimmed();
            logd(QStringLiteral("find author, length %1").arg(entry.author->size()));
            return false;
        }
    }
    if (trimmed.startsWith(u'[') && trimmed.contains(QStringLiteral("](")) && trimmed.endsWith(u')')) {
        if (const QRegularExpressionMatch match = sourcePattern.match(trimmed); match.hasMatch()) {
            entry.sourcePath = _KnowledgeImportExportHelper::convertFromDisplayPath(match.captured(2));
            logd(QStringLiteral("find sourcePath, length %1").arg(entry.sourcePath->size()));
            return false;
        }
    }
    appendLine(entry.content, line);
    return true;
}

ParsedKnowledgeItem itemOf(const OlderEntry& entry, const QString& base) {
    ParsedKnowledgeItem item;
    item.content = entry.content;
    item.author = entry.author;
    item.sourcePath = entry.sourcePath;
    item.baseUniqueAttribute = base;
    item.isNewFormat = false;
    return item;
}

// Where the reading of the lines stands between the import's transactions.
enum class Stop { BatchFull, Cancelled, End };
struct LineReading {
    QStringList lines;
    bool currentForm = false;
    bool overwrite = false;
    QString base;
    std::function<bool()> cancelled;
    std::function<void(double)> progress;
    std::chrono::milliseconds pause{0};
    KnowledgeIdentifierIndex index;
    ImportBaseCache bases;  // kept for one transaction

    qsizetype next = 0;  // the line to read next
    Record record;
    OlderEntry older;
    QString section;
    bool inRecord = false;
    std::deque<ParsedKnowledgeItem> ready;  // entries read and not yet handed over, in file order
    std::optional<Stop> linesStop;          // Cancelled or End once the reading of lines stopped
    std::int64_t handed = 0;
    Stop stop = Stop::BatchFull;
    bool committing = false;             // a batch's commit runs and the lines are read ahead meanwhile
    std::optional<QCoro::Task<>> ahead;  // that reading, joined once the commit ended
    std::exception_ptr error;            // a failed entry's error, passed on once its batch is committed
};

// A transaction ends after this many entries or this long on the clock, so that other writers
// wait little (a quarter of a second at most) and the import pays one commit, with its writes to
// disk, per batch, not per entry. While a batch commits, at most this many entries are read ahead.
constexpr std::int64_t batchEntries = 250;
constexpr auto batchTime = std::chrono::milliseconds(250);

QCoro::Task<> stepEntry(DatabaseRepo repo, ParsedKnowledgeItem item, std::shared_ptr<LineReading> reading) {
    QCoro::Task<> stepping = KnowledgeImportExportUtils::_processKnowledgeItem(repo, std::move(item), &reading->index, &reading->bases);
    co_await std::move(stepping);
}

// Waits for the entry handed last, if one still runs, and counts it.
QCoro::Task<> finishHanded(LineReading& r, std::optional<QCoro::Task<>>& running) {
    if (!running) co_return;
    QCoro::Task<> stepping = std::move(*running);
    running.reset();
    co_await std::move(stepping);
    ++r.handed;
}

// Reads lines until an entry is complete (queued in ready), a cancel or the end of the lines
// (linesStop). The reading touches no database, so it may run outside a transaction.
QCoro::Task<> readEntry(LineReading& r) {
    const QStringList& lines = r.lines;
    while (r.next < lines.size()) {
        const qsizetype index = r.next;
        const qsizetype number = index + 1;
        if (r.cancelled && r.cancelled()) {
            logd(QStringLiteral("import cancelled during line processing at line %1").arg(number));
            r.linesStop = Stop::Cancelled;
            co_return;
        }
        ++r.next;
        const QString& line = lines[index];
        logd(LogMessage::joined(QStringLiteral("Processing line "), number, QStringLiteral(": length "), line.size(),
                                r.inRecord ? QStringLiteral(" (inMeta: 1)") : QStringLiteral(" (inMeta: 0)")));
        bool consumed = true;
        std::optional<ParsedKnowledgeItem> handing;
        if (r.currentForm) {
            const bool opening = isMarker(line, u'[');
            if (!r.inRecord) {
                if (opening) {
                    logd(LogMessage::joined(QStringLiteral("Starting new metadata block at line "), number));
                    r.record = Record();
                    r.section.clear();
                    r.inRecord = true;
                } else {
                    consumed = false;
                }
            } else if (isMarker(line, u']')) {
                logd(LogMessage::joined(QStringLiteral("Found closing bracket ']' at line "), number));
                if (!closesRecord(lines, index)) {
                    appendLine(r.record.content, QStringLiteral("]"));
                } else {
                    if (!r.record.content.isEmpty()) {
                        if (!present(r.record.uniqueIdentifier)) {
                            r.record.uniqueIdentifier = KnowledgeImportExportUtils::_generateNewUniqueIdentifier();
                            logd(QStringLiteral("Data without unique identifier, generated new one: ") + *r.record.uniqueIdentifier);
                        }
                        handing = itemOf(r.record, r.base, true, r.overwrite);
                    }
                    r.record = Record();
                    r.inRecord = false;
                }
            } else if (opening && r.section != QStringLiteral("content")) {
                consumed = false;
            } else {
                consumed = applyRecordLine(r.record, r.section, line, number);
            }
        } else if (blank(line)) {
            if (!r.older.content.isEmpty()) {
                handing = itemOf(r.older, r.base);
                r.older = OlderEntry();
            }
        } else {
            consumed = !applyOlderLine(r.older, line);
        }
        if (handing) {
            r.ready.push_back(std::move(*handing));
            co_return;
        }
        if (!consumed) {
            r.progress(static_cast<double>(number) / static_cast<double>(lines.size()) * 0.89 + 0.1);
            // A file of more lines than the second has milliseconds paces by no wait at all.
            if (r.pause > std::chrono::milliseconds(0)) {
                QCoro::Task<> pausing = iw::clock().sleep(r.pause);
                co_await std::move(pausing);
            }
        }
    }
    r.linesStop = Stop::End;
}

// Reads entries ahead while a batch commits: the commit's write to disk runs on the database's
// thread, and the next batch finds these entries read. A turn of the loop between entries lets
// the end of the commit through.
QCoro::Task<> readAhead(std::shared_ptr<LineReading> reading) {
    LineReading& r = *reading;
    try {
        while (!r.linesStop && r.ready.size() < std::size_t(batchEntries)) {
            QCoro::Task<> turning = iw::clock().sleep(std::chrono::milliseconds(0));
            co_await std::move(turning);
            if (!r.committing) break;
            QCoro::Task<> readingEntry = readEntry(r);
            co_await std::move(readingEntry);
        }
    } catch (...) {
        if (!r.error) r.error = std::current_exception();
    }
}

// Hands entries over inside one transaction until its batch is full, a cancel, an error or the
// end; each entry runs in a savepoint of its own, so a failing entry's writes go alone. The
// entries' steps run one after the other; when no entry was read ahead, the lines of the next
// one are read while the database writes the one before. A full batch leaves a reading ahead
// for its commit (readAhead).
QCoro::Task<> readBatch(std::shared_ptr<LineReading> reading, DatabaseRepo repo) {
    LineReading& r = *reading;
    r.bases.clear();
    const auto began = iw::clock().now();
    std::int64_t inBatch = 0;
    std::optional<QCoro::Task<>> running;
    r.stop = Stop::End;
    try {
        for (;;) {
            if (r.ready.empty() && !r.linesStop) {
                QCoro::Task<> readingEntry = readEntry(r);
                co_await std::move(readingEntry);
            }
            if (r.ready.empty()) {
                r.stop = *r.linesStop;
                break;
            }
            if (inBatch >= batchEntries || iw::clock().now() - began >= batchTime) {
                r.stop = Stop::BatchFull;
                break;
            }
            ParsedKnowledgeItem item = std::move(r.ready.front());
            r.ready.pop_front();
            QCoro::Task<> finishing = finishHanded(r, running);
            co_await std::move(finishing);
            running.emplace(repo.inTransaction(
                [reading, item = std::move(item)](DatabaseRepo inner) { return stepEntry(std::move(inner), item, reading); }));
            ++inBatch;
            // When the next entry is still to be read, one turn of the loop lets the step reach
            // the database before its lines; an entry read ahead goes on once this one is written.
            if (r.ready.empty()) {
                QCoro::Task<> turning = iw::clock().sleep(std::chrono::milliseconds(0));
                co_await std::move(turning);
            }
        }
    } catch (...) {
        r.error = std::current_exception();
    }
    try {
        QCoro::Task<> finishing = finishHanded(r, running);
        co_await std::move(finishing);
    } catch (...) {
        if (!r.error) r.error = std::current_exception();
    }
    if (r.stop == Stop::BatchFull && !r.error) {
        r.committing = true;
        r.ahead.emplace(readAhead(reading));
    }
}

// Runs one batch's transaction, then joins the reading ahead its commit left.
QCoro::Task<> commitBatch(DatabaseRepo& repo, std::shared_ptr<LineReading> walk) {
    std::exception_ptr failure;
    try {
        QCoro::Task<> batch = repo.inTransaction([walk](DatabaseRepo inner) { return readBatch(walk, std::move(inner)); });
        co_await std::move(batch);
    } catch (...) {
        failure = std::current_exception();
    }
    walk->committing = false;
    if (walk->ahead) {
        QCoro::Task<> joining = std::move(*walk->ahead);
        walk->ahead.reset();
        co_await std::move(joining);
    }
    if (failure) std::rethrow_exception(failure);
    if (walk->error) std::rethrow_exception(walk->error);
}

}  // namespace

QString KnowledgeImportExportUtils::_normalizeMarker(const QString& line) {
    QString normalized = line;
    normalized.remove(QChar(0xFEFF));
    normalized.remove(QChar(0x200B));
    return normalized.trimmed();
}

QString KnowledgeImportExportUtils::_unescapeSpecialChars(const QString& text) {
    QString plain = text;
    plain.replace(QStringLiteral("\\]"), QStringLiteral("]"));
    plain.replace(QStringLiteral("\\["), QStringLiteral("["));
    plain.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return plain;
}

QCoro::Task<QStringList> KnowledgeImportExportUtils::_readFileLines(QString filePath) {
    QByteArray head;
    {
        QFile file(filePath);
        if (file.open(QIODevice::ReadOnly)) head = file.read(detectionBytes);
        if (head.isEmpty()) {
            logd(QStringLiteral("Encoding detection failed: the file cannot be read or is empty"));
            QCoro::Task<QStringList> falling = linesFallback(filePath, std::nullopt);
            co_return co_await std::move(falling);
        }
    }
    QString encoding = QStringLiteral("utf-8");
    try {
        QCoro::Task<QVariantMap> detecting = ChardetWrapper::detectEncoding(head);
        const QVariantMap answer = co_await std::move(detecting);
        encoding = encodingOf(answer);
        logd(QStringLiteral("Detected encoding: %1, using: %2").arg(answer.value(QStringLiteral("encoding")).toString(), encoding));
    } catch (const std::exception& error) {
        logd(QStringLiteral("Encoding detection failed, using UTF-8: ") + errorText(error));
    }
    try {
        const QString lower = encoding.toLower();
        if (lower.contains(QStringLiteral("utf-8")) || lower.contains(QStringLiteral("utf8"))) {
            logd(QStringLiteral("Using built-in UTF-8 stream decoder"));
            if (const std::optional<QString> text = strictUtf8(readAll(filePath))) co_return splitLines(*text);
            logd(QStringLiteral("UTF-8 stream decoder failed: malformed UTF-8, using buffered decoder"));
        } else {
            logd(QStringLiteral("Using buffered stream decoder for encoding: ") + encoding);
        }
        try {
            co_return splitLines(decodeInBlocks(filePath, encoding));
        } catch (const std::exception& error) {
            logd(QStringLiteral("Buffered stream decoder failed, using fallback: ") + errorText(error));
        }
        QCoro::Task<QStringList> decoding = linesFallback(filePath, encoding);
        co_return co_await std::move(decoding);
    } catch (const std::exception& error) {
        logd(QStringLiteral("readFileLines error: ") + errorText(error));
        throw;
    }
}

bool KnowledgeImportExportUtils::_isCurrentForm(const QStringList& lines) { return !lines.isEmpty() && isMarker(lines.first(), u'['); }

ParsedScanItem KnowledgeImportExportUtils::_parseNextItemForScan(const QStringList& lines, qsizetype openIndex) {
    ParsedScanItem scan;
    Record record;
    QString section;
    for (qsizetype index = openIndex + 1; index < lines.size(); ++index) {
        ++scan.lineCount;
        if (isMarker(lines[index], u']')) break;
        applyRecordLine(record, section, lines[index], index + 1);
    }
    scan.uniqueId = record.uniqueIdentifier;
    if (!record.content.isEmpty()) scan.content = record.content;
    scan.author = record.author;
    scan.sourcePath = record.sourcePath;
    scan.page = record.page;
    scan.chapter = record.chapter;
    scan.size = record.size;
    scan.noteFileId = record.noteFileId;
    scan.notePageId = record.notePageId;
    if (!record.comment.isEmpty()) scan.comment = record.comment;
    scan.categoryId = record.categoryId;
    scan.categoryName = record.categoryName;
    return scan;
}

QCoro::Task<bool> KnowledgeImportExportUtils::_shouldTreatAsConflictForScan(DatabaseRepo& repo, ParsedScanItem item,
                                                                           const KnowledgeIdentifierIndex* index) {
    if (!present(item.uniqueId)) co_return false;
    try {
        QCoro::Task<std::optional<db::KnowledgeData>> finding =
            index ? index->find(repo, *item.uniqueId, DeletedRows::Skipped) : repo.getKnowledgeByUniqueId(*item.uniqueId);
        const std::optional<db::KnowledgeData> stored = co_await std::move(finding);
        if (!stored) co_return false;
        const QString kind = _KnowledgeImportExportHelper::determineFilesType(item.sourcePath, item.noteFileId, item.notePageId);
        QString metadata =
            _KnowledgeImportExportHelper::buildMetadataFromParsedData(kind, item.page, item.chapter, item.size, item.noteFileId, item.notePageId);
        if (present(item.author)) metadata = _KnowledgeImportExportHelper::setKnowledgeAuthor(metadata, *item.author);
        const std::optional<QString> page = kind == QStringLiteral("note") ? std::nullopt : item.page;
        const bool sameData = _isKnowledgeDataSame(kind, item.content.value_or(QString()), item.author, item.sourcePath, page, metadata, *stored);
        const bool sameComment = _isStringEqual(item.comment, stored->commentStr);
        const bool sameBase = _isStringEqual(item.categoryId, stored->knowledgeBaseUniqueAttribute);
        logd(QStringLiteral("_shouldTreatAsConflictForScan data %1 comment %2 base %3 kind %4").arg(sameData).arg(sameComment).arg(sameBase).arg(kind));
        co_return !(sameData && sameComment && sameBase);
    } catch (const std::exception& error) {
        logd(QStringLiteral("_shouldTreatAsConflictForScan error: ") + errorText(error));
    }
    co_return false;
}

QCoro::Task<PreScanResult> KnowledgeImportExportUtils::_preScanKnowledgeCount(DatabaseRepo& repo, QStringList lines,
                                                                             const KnowledgeIdentifierIndex* identifiers) {
    PreScanResult result;
    bool currentForm = false;
    try {
        bool inRun = false;
        // The scan writes nothing, so each category is read once.
        QHash<QString, std::optional<db::KnowledgeBaseData>> bases;
        for (qsizetype index = 0; index < lines.size(); ++index) {
            const bool opening = isMarker(lines[index], u'[');
            if (result.count == 0 && opening) currentForm = true;
            if (currentForm) {
                if (!opening) continue;
                const ParsedScanItem scan = _parseNextItemForScan(lines, index);
                ++result.count;
                index += scan.lineCount;
                QCoro::Task<bool> testing = _shouldTreatAsConflictForScan(repo, scan, identifiers);
                if (co_await std::move(testing) && !result.conflictIds.contains(*scan.uniqueId)) result.conflictIds << *scan.uniqueId;
                if (present(scan.categoryId)) {
                    try {
                        if (!bases.contains(*scan.categoryId)) {
                            QCoro::Task<std::optional<db::KnowledgeBaseData>> finding = repo.getByUniqueAttribute(*scan.categoryId);
                            bases.insert(*scan.categoryId, co_await std::move(finding));
                        }
                        const std::optional<db::KnowledgeBaseData>& base = bases[*scan.categoryId];
                        if (base && !_isStringEqual(base->name, scan.categoryName) && !result.conflictIds.contains(*scan.categoryId))
                            result.conflictIds << *scan.categoryId;
                    } catch (const std::exception&) {
                    }
                }
            } else if (blank(lines[index])) {
                inRun = false;
            } else if (!inRun) {
                inRun = true;
                ++result.count;
            }
        }
    } catch (const std::exception& error) {
        logd(QStringLiteral("preScan error: ") + errorText(error));
        co_return PreScanResult();
    }
    result.hasConflicts = !result.conflictIds.isEmpty();
    logd(QStringLiteral("preScan success, found %1 knowledge items, isNewFormat: %2, hasConflicts: %3")
             .arg(result.count)
             .arg(currentForm)
             .arg(result.hasConflicts));
    co_return result;
}

QString KnowledgeImportExportUtils::_extractKnowledgeBaseName(const QString& filePath) {
    QString name = QFileInfo(filePath).completeBaseName();
    if (name.isEmpty()) return QStringLiteral("default_");
    if (name.size() > 150) {
        logd(QStringLiteral("Knowledge base name truncated to 150 characters"));
        name.truncate(150);
    }
    return name;
}

QString KnowledgeImportExportUtils::_generateNewUniqueIdentifier() {
    const QString seed = QStringLiteral("desktop_%1_%2").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)).arg(nowMilliseconds());
    return QString::fromLatin1(QCryptographicHash::hash(seed.toUtf8(), QCryptographicHash::Md5).toHex());
}

QCoro::Task<std::optional<db::KnowledgeBaseData>> KnowledgeImportExportUtils::importKnowledgeFromFileV3(
    DatabaseRepo& repo, QString filePath, std::function<QCoro::Task<bool>(QStringList)> onConflict, std::function<bool()> isCancelled,
    std::function<void(double)> onProgress) {
    const auto cancelled = [&] { return isCancelled && isCancelled(); };
    const auto progress = [&](double value) {
        if (onProgress) onProgress(value);
    };
    if (filePath.isEmpty()) {
        logd(QStringLiteral("import txt v3 error filePath is null"));
        co_return std::nullopt;
    }
    if (cancelled()) {
        logd(QStringLiteral("import cancelled before start"));
        co_return std::nullopt;
    }
    progress(0.0);
    if (!QFileInfo::exists(filePath)) {
        logd(QStringLiteral("import txt v3 error file not exists: ") + filePath);
        co_return std::nullopt;
    }
    // One reading serves the form and the pre-scan; the entries are read again once the question
    // is answered. A file that cannot be read has no entries.
    QStringList scanned;
    try {
        QCoro::Task<QStringList> reading = _readFileLines(filePath);
        scanned = co_await std::move(reading);
    } catch (const std::exception& error) {
        logd(QStringLiteral("preScan error: ") + errorText(error));
    }
    const bool currentForm = _isCurrentForm(scanned);
    // One read of the identifiers serves the pre-scan and every entry of the import.
    QCoro::Task<KnowledgeIdentifierIndex> indexing = KnowledgeIdentifierIndex::read(repo);
    KnowledgeIdentifierIndex index = co_await std::move(indexing);
    QCoro::Task<PreScanResult> scanning = _preScanKnowledgeCount(repo, std::move(scanned), &index);
    const PreScanResult scan = co_await std::move(scanning);
    logd(QStringLiteral("import knowledge count: %1").arg(scan.count));
    if (scan.count == 0) {
        logd(QStringLiteral("No knowledge items found in file"));
        co_return std::nullopt;
    }
    bool overwrite = false;
    if (scan.hasConflicts) {
        if (onConflict) {
            QCoro::Task<bool> asking = onConflict(scan.conflictIds);
            overwrite = co_await std::move(asking);
        }
        if (!overwrite) {
            logd(QStringLiteral("User chose not to overwrite, import cancelled"));
            co_return std::nullopt;
        }
    }
    logd(QStringLiteral("User chose to overwrite %1").arg(overwrite));
    QCoro::Task<QStringList> reading = _readFileLines(filePath);
    const QStringList lines = co_await std::move(reading);
    if (std::all_of(lines.begin(), lines.end(), [](const QString& line) { return blank(line); })) {
        logd(QStringLiteral("File is empty or contains only whitespace, no knowledge base created"));
        co_return std::nullopt;
    }
    std::optional<db::KnowledgeBaseData> made;
    QString base;
    if (!currentForm) {
        const QString name = _extractKnowledgeBaseName(filePath);
        QCoro::Task<db::KnowledgeBaseData> creating = repo.importKnowledgeBase(name, std::nullopt);
        made = co_await std::move(creating);
        if (made->id < 1) {
            logd(QStringLiteral("create knowledgeBase error: ") + name);
            co_return std::nullopt;
        }
        base = made->uniqueAttribute;
    }
    auto walk = std::make_shared<LineReading>();
    walk->lines = lines;
    walk->currentForm = currentForm;
    walk->overwrite = overwrite;
    walk->base = base;
    walk->cancelled = cancelled;
    walk->progress = progress;
    walk->index = std::move(index);
    try {
        const qint64 start = nowMilliseconds();
        progress(0.1);
        QCoro::Task<> settling = iw::clock().sleep(std::chrono::milliseconds(100));
        co_await std::move(settling);
        const qint64 remaining = std::max<qint64>(0, 1000 - (nowMilliseconds() - start));
        walk->pause = std::chrono::milliseconds(static_cast<qint64>(static_cast<double>(remaining) / static_cast<double>(lines.size())));
        // Short transactions, each committed before the next; a cancel or an error commits
        // what came before it and then ends the import.
        do {
            QCoro::Task<> batch = commitBatch(repo, walk);
            co_await std::move(batch);
        } while (walk->stop == Stop::BatchFull);
        if (walk->stop == Stop::Cancelled) co_return std::nullopt;
        if (cancelled()) {
            logd(QStringLiteral("import cancelled before final knowledge point"));
            co_return std::nullopt;
        }
        std::optional<ParsedKnowledgeItem> last;
        if (currentForm && walk->inRecord && !walk->record.content.isEmpty()) last = itemOf(walk->record, base, true, overwrite);
        if (!currentForm && !walk->older.content.isEmpty()) last = itemOf(walk->older, base);
        if (last) {
            walk->bases.clear();
            QCoro::Task<> stepping = repo.inTransaction([walk, item = std::move(*last)](DatabaseRepo inner) {
                return stepEntry(std::move(inner), item, walk);
            });
            co_await std::move(stepping);
            ++walk->handed;
        }
        progress(1.0);
        QCoro::Task<> finishing = iw::clock().sleep(std::chrono::milliseconds(100));
        co_await std::move(finishing);
        logd(QStringLiteral("import txt v3 success, importedCount: %1, totalTime: %2ms, isNewFormat: %3")
                 .arg(walk->handed)
                 .arg(nowMilliseconds() - start)
                 .arg(currentForm));
    } catch (const std::exception& error) {
        logd(QStringLiteral("import txt v3 error: ") + errorText(error));
        throw;
    }
    co_return currentForm ? std::nullopt : made;
}

}  // namespace iw::knowledge_base
