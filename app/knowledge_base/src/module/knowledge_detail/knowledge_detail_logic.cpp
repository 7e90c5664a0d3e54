/*
 * Holds the state behind one open knowledge entry: it finds the entry, fills two text documents
 * and several observables from the stored row, and writes edits back through saveData. A watch on
 * the row triggers reloads, while a repeating timer, a pause after losing focus and explicit calls
 * trigger saves. The timer and focus saves send no sync notice; onClose makes up for them by
 * comparing the texts with snapshots from the first load. onInit connects the listener that folds
 * long content, so it belongs before the load that onReady starts.
 */
#include "knowledge_base/module/knowledge_detail/knowledge_detail_logic.h"

#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/core/utils/log.h"
#include "knowledge_base/core/utils/mark_util.h"
#include "knowledge_base/core/utils/simple_error_help.h"
#include "knowledge_base/core/utils/string_util.h"
#include "knowledge_base/data/repositories/database_repo.h"
#include "knowledge_base/sync/core/knowledge_cache_manager.h"
#include "knowledge_base/sync/core/knowledge_extension.h"

#include "core/clock.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/toast_util.h"
#include "lib_base/ui/ui_theme.h"

#include <QTextLayout>

namespace iw::knowledge_base {
namespace {

qsizetype units(const QString& text) { return FixAutoLines::getBytes(text).size(); }

// The lock is written without waiting; a vanished entry's refusal is nobody's business.
QCoro::Task<> writeLock(DatabaseRepo& repo, std::int64_t id, bool locked) {
    // The coroutine works on the repository and a copied id only, so the unlock started by onClose
    // can finish after the controller is gone.
    try {
        QCoro::Task<std::int64_t> writing = repo.updateKnowledgeLock(id, locked);
        co_await std::move(writing);
    } catch (...) {
        logd(QStringLiteral("knowledge lock not written: ") + errorText(std::current_exception()));
    }
}

QCoro::Task<> saveIgnoringResult(QPointer<KnowledgeDetailLogic> logic, bool needSync) {
    // The pointer is guarded because the coroutine is detached from its caller. Dropping the
    // result loses nothing for the user, since saveData shows its own error messages.
    if (!logic) co_return;
    QCoro::Task<std::int64_t> saving = logic->saveData(needSync);
    co_await std::move(saving);
}

}  // namespace

QFont detailContentFont() { return ui::bodyFontAt(16); }

int measuredLines(const QString& text, const QFont& font, int width) {
    QString paragraph = text;
    // QTextLayout lays out a single paragraph and breaks lines at LineSeparator, not at a newline
    // character. Without the swap, a text of "a", newline, "b" would not count as two lines.
    paragraph.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A line takes its share of the text only when its width is set, so this must happen
        // before the next createLine.
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

KnowledgeDetailLogic::KnowledgeDetailLogic(std::optional<std::int64_t> initId, std::optional<QString> uniqueId, DatabaseRepo& repo)
    : initId(initId), uniqueId(std::move(uniqueId)), repo_(repo) {}

KnowledgeDetailLogic::~KnowledgeDetailLogic() = default;

void KnowledgeDetailLogic::onInit() {
    connect(&contentController, &QTextDocument::contentsChanged, this, &KnowledgeDetailLogic::onContentChanged);
    fillFields(currentKnowledge.value());
    saveTimer_ = clock().createTimer(this);
    connect(saveTimer_.get(), &Timer::timeout, this, [this] {
        // A page without an entry (still resolving, or gone) has nothing to save.
        if (currentKnowledge.value()) startDetached(saveIgnoringResult(this, false));
    });
    // These periodic saves pass needSync as false: the row is written, but nobody is told to sync
    // it yet.
    saveTimer_->startRepeating(kSaveInterval);
}

void KnowledgeDetailLogic::onReady() { startDetached(resolve()); }

QCoro::Task<> KnowledgeDetailLogic::resolve() {
    QPointer<KnowledgeDetailLogic> self(this);
    // A non-empty unique id wins over initId and replaces it, even with nothing when no row
    // matches. The page then ends in the deleted state below.
    if (uniqueId && !uniqueId->isEmpty()) {
        QCoro::Task<std::optional<db::KnowledgeData>> finding = repo_.getKnowledgeByUniqueId(*uniqueId);
        const std::optional<db::KnowledgeData> found = co_await std::move(finding);
        // The controller may have been destroyed or closed during the read, so each await that is
        // followed by member access is checked like this.
        if (!self || closed_) co_return;
        currentKnowledge.setValue(found);
        initId = found ? std::optional(found->id) : std::nullopt;
    }
    if (!initId) {
        isDeleted.setValue(true);
        co_return;
    }
    // The callback captures a bare this. The subscription is therefore kept in a member, and
    // onClose and deleteCurrent reset it to stop further rows.
    knowledgeSubscription_ = repo_.watchKnowledgeById(*initId).watch([this](const std::vector<db::KnowledgeData>& rows) { onRow(rows); });
    QCoro::Task<> loading = loadDetail();
    co_await std::move(loading);
}

void KnowledgeDetailLogic::onRow(const std::vector<db::KnowledgeData>& rows) {
    if (closed_) return;
    if (rows.empty()) {
        if (!isDeleted.value()) isDeleted.setValue(true);
        currentKnowledge.setValue(std::nullopt);
        return;
    }
    const std::optional<db::KnowledgeData>& shown = currentKnowledge.value();
    // Equal digests for data and handwriting mean the shown entry is current, so no reload is
    // started. Two absent handwriting digests compare as equal. With nothing shown yet, the row is
    // loaded.
    if (shown && shown->dataMD5 == rows.front().dataMD5 && shown->handwriteMD5 == rows.front().handwriteMD5) return;
    startDetached(loadDetail());
}

QCoro::Task<> KnowledgeDetailLogic::loadDetail() {
    if (!initId) co_return;
    // Change notices that arrive during a read are merged. Three of them only set reloadWanted_
    // three times, and the running loop then reads once more, so the fields are filled from the
    // latest read alone.
    if (loading_) {
        reloadWanted_ = true;
        co_return;
    }
    QPointer<KnowledgeDetailLogic> self(this);
    loading_ = true;
    std::optional<db::KnowledgeData> entry;
    do {
        reloadWanted_ = false;
        QCoro::Task<std::optional<db::KnowledgeData>> reading = repo_.getKnowledgeById(*initId);
        entry = co_await std::move(reading);
        if (!self || closed_) co_return;
    } while (reloadWanted_);
    loading_ = false;
    currentKnowledge.setValue(entry);
    fillFields(entry);
    // The snapshots are taken on the first load only and after fillFields, because the content is
    // read back from the document. Later reloads leave them alone, so hasChangesWithInit keeps
    // measuring from the opening of the page.
    if (!initContent) initContent = contentController.toPlainText();
    if (!initComment) initComment = entry ? entry->commentStr.value_or(QString()) : QString();
    if (!initAuthor) initAuthor = authorName.value();
    QCoro::Task<> marking = checkConflictFile();
    co_await std::move(marking);
    if (!self || closed_) co_return;
    if (!entry) {
        currentBase.setValue(std::nullopt);
        co_return;
    }
    QCoro::Task<std::optional<db::KnowledgeBaseData>> findingBase = repo_.getByUniqueAttribute(entry->knowledgeBaseUniqueAttribute);
    const std::optional<db::KnowledgeBaseData> base = co_await std::move(findingBase);
    if (!self || closed_) co_return;
    currentBase.setValue(base);
    if (!initBase) initBase = base;
}

void KnowledgeDetailLogic::fillFields(const std::optional<db::KnowledgeData>& entry) {
    // A focused field keeps what the user is typing; the stored text reaches it once it is left.
    const QString content = entry ? entry->content : QString();
    const QString comment = entry ? entry->commentStr.value_or(QString()) : QString();
    // Text that already matches is not set again, since setPlainText would reset the cursor and
    // the undo history and fire contentsChanged for nothing.
    if (!contentHasFocus.value() && contentController.toPlainText() != content) contentController.setPlainText(content);
    if (!commentHasFocus_ && commentController.toPlainText() != comment) commentController.setPlainText(comment);
    // The author has no focus flag protecting it, so the stored value replaces the shown one on
    // each fill.
    authorName.setValue(entry ? KnowledgeExtension::author(*entry).value_or(QString()) : QString());
}

QCoro::Task<> KnowledgeDetailLogic::checkConflictFile() {
    QPointer<KnowledgeDetailLogic> self(this);
    // A copy is taken because the observable may get another entry while the path is being looked
    // up.
    const std::optional<db::KnowledgeData> entry = currentKnowledge.value();
    std::optional<QString> path;
    if (entry) {
        QCoro::Task<std::optional<QString>> finding = KnowledgeExtension::markFilePath(*entry);
        path = co_await std::move(finding);
    }
    if (self && markFilePath.value() != path) markFilePath.setValue(path);
}

QCoro::Task<std::optional<QString>> KnowledgeDetailLogic::loadMarkData(std::optional<QString> path) {
    const std::optional<db::KnowledgeData> entry = currentKnowledge.value();
    // Gives nothing when there is no entry, no path or no cached copy. Errors thrown by the fetch
    // or the rendering pass through to the caller, which has to catch them.
    if (!entry || !path) co_return std::nullopt;
    QCoro::Task<std::optional<QString>> fetching = KnowledgeCacheManager::instance().getCacheFile(*entry, *path);
    const std::optional<QString> copy = co_await std::move(fetching);
    if (!copy) co_return std::nullopt;
    QCoro::Task<std::optional<QString>> rendering = MarkUtil::loadMark(*copy, entry->handwriteMD5.value_or(QString()));
    co_return co_await std::move(rendering);
}

void KnowledgeDetailLogic::lockKnowledge(bool locked) {
    const std::optional<db::KnowledgeData>& entry = currentKnowledge.value();
    if (!entry) return;
    // Remembers the last state asked for, not the one confirmed by the database, so that onClose
    // knows whether an unlock is due.
    lockWritten_ = locked;
    startDetached(writeLock(repo_, entry->id, locked));
}

void KnowledgeDetailLogic::setFieldFocus(bool content, bool comment) {
    // Both flags are set before onFocusChange reads them. Moving from content to comment goes from
    // (true, false) to (false, true): the entry stays locked and no save is scheduled. Only when
    // both are false is it unlocked.
    if (content == contentHasFocus.value() && comment == commentHasFocus_) return;
    commentHasFocus_ = comment;
    contentHasFocus.setValue(content);
    onFocusChange();
}

void KnowledgeDetailLogic::onFocusChange() {
    const bool locked = contentHasFocus.value() || commentHasFocus_;
    lockKnowledge(locked);
    if (locked) return;
    // A focus that comes back within the pause does not cancel the save.
    clock().singleShot(kSaveAfterFocusLoss, this, [this] {
        if (!isLeaving && !closed_) startDetached(saveIgnoringResult(this, false));
    });
}

void KnowledgeDetailLogic::onContentChanged() {
    // The width is a constant and not that of the field, so resizing the window never changes
    // whether a text counts as long.
    const int lines = measuredLines(contentController.toPlainText(), detailContentFont(), kMeasureWidth);
    if (lines <= kFoldedLines) {
        if (isExpanded.value().has_value()) isExpanded.setValue(std::nullopt);
        return;
    }
    // isExpanded has three states: no value for a short text, false for folded, true for open. A
    // text that grows too long while being typed starts open, one loaded without focus starts
    // folded, and a choice made earlier is kept.
    if (!isExpanded.value().has_value()) isExpanded.setValue(contentHasFocus.value());
}

QCoro::Task<std::int64_t> KnowledgeDetailLogic::saveData(bool needSync) {
    QPointer<KnowledgeDetailLogic> self(this);
    // Returns a positive number when the caller may go on, either because a row was written or
    // because nothing had changed, and 0 when the text was refused or not written. handleBack
    // relies on this to decide whether to ask the user.
    const QString content = contentController.toPlainText().trimmed();
    const QString comment = commentController.toPlainText().trimmed();
    const QString author = authorName.value().trimmed();
    if (content.isEmpty()) {
        ui::toast_util::showError(iw::tr(QStringLiteral("digest_knowledge_content_empty")));
        co_return 0;
    }
    if (units(content) > kMaxContentUnits) {
        ui::toast_util::showError(iw::tr(QStringLiteral("digest_knowledge_content_too_long")));
        co_return 0;
    }
    if (units(comment) > kMaxCommentUnits) {
        ui::toast_util::showError(iw::tr(QStringLiteral("digest_knowledge_comment_too_long")));
        co_return 0;
    }
    // hasChanges is also false when there is no entry, which is what allows the dereference on the
    // next line.
    if (!hasChanges()) co_return 1;
    const db::KnowledgeData entry = *currentKnowledge.value();
    const QString metadata = knowledge_extension::setMetaInfo(author.toStdString(), QStringLiteral("author"), entry.metadata);
    // Until the entry's base has been found, the default base is written in its place.
    const QString base = currentBase.value() ? currentBase.value()->uniqueAttribute : constants::defaultKnowledgeBase().uniqueAttribute;
    const std::int64_t id = initId.value_or(entry.id);
    // Fetched before the await so that nothing after the write needs the controller. The sync
    // notice can still go out when the page has been destroyed in the meantime.
    const std::shared_ptr<KnowledgeChangeNotifier> notifier = repo_.notifier();
    std::int64_t written = 0;
    try {
        QCoro::Task<std::int64_t> updating = repo_.updateKnowledge(
            id, {.commentStr = comment, .content = content, .knowledgeBaseUniqueAttribute = base, .metadata = metadata});
        written = co_await std::move(updating);
    } catch (...) {
        ui::toast_util::showError(KnowledegStrings::saveFailed(errorHelp(std::current_exception())));
        co_return 0;
    }
    if (written <= 0) {
        logd(QStringLiteral("knowledge detail save wrote no row of ") + QString::number(id));
        co_return 0;
    }
    if (needSync) {
        notifier->notifyLocalKnowledgeChange(id, SyncOperation::update);
        // The notice covers everything up to this text, so the snapshots move forward and onClose
        // does not announce the same edit again. After a save without a notice they stay as they
        // were.
        if (self) {
            initContent = content;
            initComment = comment;
            initAuthor = author;
        }
    }
    co_return written;
}

bool KnowledgeDetailLogic::hasChanges() const {
    const std::optional<db::KnowledgeData>& entry = currentKnowledge.value();
    if (!entry) return false;
    const QString content = contentController.toPlainText();
    const QString comment = commentController.toPlainText();
    const bool contentChanged = content != entry->content;
    // An absent comment and an empty one count as the same, so opening an entry without a comment
    // is no change. The author is treated likewise.
    const bool commentChanged = entry->commentStr ? comment != *entry->commentStr : !comment.isEmpty();
    const std::optional<QString> storedAuthor = KnowledgeExtension::author(*entry);
    const bool authorChanged = storedAuthor ? authorName.value() != *storedAuthor : !authorName.value().isEmpty();
    const QString base = currentBase.value() ? currentBase.value()->uniqueAttribute : QString();
    return contentChanged || commentChanged || authorChanged || base != entry->knowledgeBaseUniqueAttribute;
}

bool KnowledgeDetailLogic::hasChangesWithInit() const {
    // Compares with the snapshots and not with the stored row: after a timer save hasChanges may
    // be false while this is still true, and that difference is the edit that sync has not heard
    // of.
    const auto changed = [](const QString& text, const std::optional<QString>& snapshot) {
        return snapshot ? text != *snapshot : !text.isEmpty();
    };
    const QString base = currentBase.value() ? currentBase.value()->uniqueAttribute : QString();
    const QString firstBase = initBase ? initBase->uniqueAttribute : QString();
    return changed(contentController.toPlainText(), initContent) || changed(commentController.toPlainText(), initComment) ||
           changed(authorName.value(), initAuthor) || base != firstBase;
}

QCoro::Task<> KnowledgeDetailLogic::deleteCurrent() {
    const std::optional<db::KnowledgeData> entry = currentKnowledge.value();
    if (!entry) co_return;
    QPointer<KnowledgeDetailLogic> self(this);
    QCoro::Task<std::int64_t> deleting = repo_.deleteKnowledgeById(entry->id);
    const std::int64_t deleted = co_await std::move(deleting);
    if (!self || deleted <= 0) co_return;
    // The watch ends before the page is asked to close, so the vanished row no longer reaches
    // onRow and its deleted message.
    knowledgeSubscription_.reset();
    emit closeRequested(true);
}

void KnowledgeDetailLogic::moveSelect(const db::KnowledgeBaseData& base) {
    // saveData reads the base from currentBase, so the new one has to be in place before the save
    // starts.
    currentBase.setValue(base);
    startDetached(saveIgnoringResult(this, true));
    initBase = base;
}

void KnowledgeDetailLogic::onClose() {
    // Set before anything else, so that a load still waiting for the database gives up when it
    // resumes.
    closed_ = true;
    disconnect(&contentController, nullptr, this, nullptr);
    knowledgeSubscription_.reset();
    if (saveTimer_) saveTimer_->stop();
    const std::optional<db::KnowledgeData>& entry = currentKnowledge.value();
    if (!entry) return;
    // Closing with a field focused must not leave the cloud's versions locked out.
    if (lockWritten_) startDetached(writeLock(repo_, entry->id, false));
    // Only sends the notice and writes no text; edits must have been saved before this point. One
    // notice stands for all the saves made without one since the snapshots were last set.
    if (entry->id > 0 && hasChangesWithInit()) repo_.notifier()->notifyLocalKnowledgeChange(entry->id, SyncOperation::update);
}

}  // namespace iw::knowledge_base
