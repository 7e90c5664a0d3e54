/*
 * Holds a text with its title and turns them into a file for two actions, upload and transfer.
 * Both actions first await write(), which turns an exception into a toast and an empty result, and
 * both stop if there is no file or the page is gone by then. New text or a new title is announced
 * through changed().
 */
#include "assistant/ui/page/text_preview/text_preview_logic.h"

#include "assistant/common/file_utils.h"
#include "assistant/service/work_manager.h"
#include "assistant/ui/page/fold_picker/fold_picker_page.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/routing/route_entry.h"
#include "lib_base/ui/toast_util.h"

#include <QPointer>
#include <QRegularExpression>
#include <QVariant>

namespace iw::assistant {

bool TextPreviewLogic::isUrl(const QString& text) {
    // Compiled once, on the first call. The anchors make the whole text count:
    // "example.com:8080/a" matches, while "see example.com" fails on the space and "localhost" on
    // the missing dot.
    static const QRegularExpression url(
        QStringLiteral(R"(^((https?|ftp)://)?([A-Za-z0-9-]+\.)+[A-Za-z]{2,6}(:\d+)?(/\S*)?$)"));
    return url.match(text).hasMatch();
}

void TextPreviewLogic::loadText(const QVariant& argument) {
    // Any argument is the text: a plain text shown and saved, a URL shown as a link.
    text_ = argument.typeId() == QMetaType::QString ? argument.toString() : QString();
    // "Shopping list" gets the title "Shopping". An argument that is not a string leaves both text
    // and title empty.
    title_ = isUrl(text_) ? text_ : text_.left(8);
    emit changed();
}

void TextPreviewLogic::renameTo(const QString& typed) {
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty()) return;
    title_ = trimmed;
    emit changed();
}

QCoro::Task<std::optional<QString>> TextPreviewLogic::write() {
    try {
        auto saving = saveToTemp(text_, title_);
        co_return co_await std::move(saving);
    } catch (...) {
        ui::toast_util::showToast(QStringLiteral("save failed"));
        co_return std::nullopt;
    }
}

QCoro::Task<> TextPreviewLogic::saveText(QWidget* page) {
    // The page may be destroyed while the write is suspended; the QPointer is then null and the
    // picker is not opened.
    QPointer<QWidget> guard(page);
    auto writing = write();
    const std::optional<QString> file = co_await std::move(writing);
    if (!file || !guard) co_return;
    openFoldPicker(guard, [path = *file](const std::optional<QString>& folderId) {
        if (!folderId) return;
        // The strings are passed as parameters because the coroutine frame keeps those. Captures
        // would die with this temporary lambda while the upload is still suspended.
        startDetached([](QString local, QString folder) -> QCoro::Task<> {
            auto enqueuing = WorkManager::enqueueUploadTask(local, folder);
            co_await std::move(enqueuing);
        }(path, *folderId));
    });
}

QCoro::Task<> TextPreviewLogic::transfer(QWidget* page) {
    QPointer<QWidget> guard(page);
    auto writing = write();
    const std::optional<QString> file = co_await std::move(writing);
    if (!file || !guard) co_return;
    routing::pushFromPage(guard, routing::routeWithQuery(QStringLiteral("/transfer"), {{QStringLiteral("filePath"), *file}}));
}

}  // namespace iw::assistant
