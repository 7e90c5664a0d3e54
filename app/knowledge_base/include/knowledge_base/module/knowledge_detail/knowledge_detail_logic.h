#pragma once
// KnowledgeDetailLogic: the controller of one shown entry (one per detail page or panel, each
// registered under its page's own tag). It finds the entry by row id or by unique identifier,
// follows its row, holds the two editable texts with their focus, the author and the base,
// saves them (500 ms after both fields lost the focus, every 60 s, on leaving, at once after an
// author change or a move), keeps the row's sync lock set while a field has the focus, decides
// whether the content is long enough to fold, deletes the entry and opens its source.
//
// Saves can overlap; each reads the fields when it starts. A reload of the row fills only the
// fields without focus, so nothing typed during a save is lost. The sync learns of saves made
// without needSync once, when the controller closes. UI thread only.

#include "lib_base/database/tables/knowledge.h"
#include "lib_base/database/tables/knowledge_base.h"
#include "lib_base/dependency_registry.h"
#include "lib_base/ui/observable_value.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QTextDocument>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace iw {
class Timer;
}

namespace iw::db {
class WatchedQuery;
}

namespace iw::knowledge_base {

class DatabaseRepo;

class KnowledgeDetailLogic final : public QObject, public Lifecycle {
    Q_OBJECT
public:
    static constexpr int kMaxContentUnits = 15000;
    static constexpr int kMaxCommentUnits = 2000;
    // Content of more lines than this, measured at kMeasureWidth, folds.
    static constexpr int kFoldedLines = 10;
    // The text width inside the 393 px side panel (body and card pad 16 on both sides).
    static constexpr int kMeasureWidth = 329;
    static constexpr std::chrono::milliseconds kSaveAfterFocusLoss{500};
    static constexpr std::chrono::milliseconds kSaveInterval{60000};

    KnowledgeDetailLogic(std::optional<std::int64_t> initId, std::optional<QString> uniqueId, DatabaseRepo& repo);
    ~KnowledgeDetailLogic() override;

    std::optional<std::int64_t> initId;
    std::optional<QString> uniqueId;

    ui::ObservableValue<std::optional<db::KnowledgeData>> currentKnowledge;
    ui::ObservableValue<bool> isDeleted{false};
    // The two fields' texts; the page shows them in its editors.
    QTextDocument contentController;
    QTextDocument commentController;
    ui::ObservableValue<bool> contentHasFocus{false};
    // None: short content, never folded; false: folded; true: unfolded.
    ui::ObservableValue<std::optional<bool>> isExpanded;
    ui::ObservableValue<bool> showTextComment{true};
    ui::ObservableValue<QString> authorName;
    ui::ObservableValue<std::optional<db::KnowledgeBaseData>> currentBase;
    ui::ObservableValue<std::optional<QString>> markFilePath;
    std::optional<QString> initContent;
    std::optional<QString> initComment;
    std::optional<QString> initAuthor;
    std::optional<db::KnowledgeBaseData> initBase;
    // Set while the page's back rule saves: the save after a focus loss is skipped.
    bool isLeaving = false;

    void onInit() override;
    void onReady() override;
    void onClose() override;
    // Resolves the entry (by unique identifier first) and starts following its row.
    QCoro::Task<> resolve();
    QCoro::Task<> loadDetail();
    QCoro::Task<> checkConflictFile();
    // The PNG of the handwriting file at the path; none without entry, path, copy or picture.
    // A failed download or rendering reaches the caller.
    QCoro::Task<std::optional<QString>> loadMarkData(std::optional<QString> path);
    void lockKnowledge(bool locked);
    // 0: refused (a toast says why) or failed; 1: nothing to save; else the rows written.
    QCoro::Task<std::int64_t> saveData(bool needSync = false);
    bool hasChanges() const;
    bool hasChangesWithInit() const;
    QCoro::Task<> deleteCurrent();
    void moveSelect(const db::KnowledgeBaseData& base);
    // The page reports where the keyboard focus is now (both fields at once, so that a move
    // from one to the other is one change).
    void setFieldFocus(bool content, bool comment);
    bool commentHasFocus() const { return commentHasFocus_; }

signals:
    // The entry was deleted here: the page closes with true.
    void closeRequested(bool deleted);
    // The page takes the keyboard focus from both fields.
    void unfocusRequested();

private:
    void onFocusChange();
    void onContentChanged();
    void fillFields(const std::optional<db::KnowledgeData>& entry);
    void onRow(const std::vector<db::KnowledgeData>& rows);

    DatabaseRepo& repo_;
    std::unique_ptr<db::WatchedQuery> knowledgeSubscription_;
    std::unique_ptr<Timer> saveTimer_;
    bool commentHasFocus_ = false;
    bool lockWritten_ = false;
    bool closed_ = false;
    // A load runs again when the row changed while one was under way.
    bool loading_ = false;
    bool reloadWanted_ = false;
};

// The lines the text takes laid out as one paragraph in the font at most width wide; line
// breaks count as breaks.
int measuredLines(const QString& text, const QFont& font, int width);
// The theme's large body text that the content field shows and is measured with.
QFont detailContentFont();

// The link "inkwarden://cloud.file/<segments>" of the path below the sync root, each segment
// percent-encoded, with "?page=<page>", or "?page" alone without a page.
QUrl createInkwardenCloudUri(const QString& path, std::optional<std::int64_t> page);
// The path without one leading "/".
QString _relativePath(const QString& path);
// Removes the oldest route of the main navigator (which shows the detail) whose name starts
// with the prefix; at most one.
void removeRoute(const QString& prefix);
// Opens the entry's source document or note at the page (counted from 0, as parsePage gives)
// through the shell's "checkLinkUseCase" and "openFile". A path with ".." segments or one
// outside the sync root opens nothing (one log line).
QCoro::Task<> openFile(std::optional<std::int64_t> page, db::KnowledgeData entry, DatabaseRepo& repo);

}  // namespace iw::knowledge_base
