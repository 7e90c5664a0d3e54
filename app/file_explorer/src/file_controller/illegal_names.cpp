/*
 * Finds the names in a set of files and folders that getIllegalFileNameMsg objects to, and asks
 * the user whether they may be cleaned. hasIllegalInTree answers yes or no, collectIllegalFiles
 * pairs the names with their replacements, and the dialog shows these pairs. Both searches walk
 * the tree anew through everything(), and no file is renamed here.
 */
#include "file_explorer/illegal_names.h"

#include "file_explorer/file_moves.h"
#include "file_explorer/file_names.h"

#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/message_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace iw::file_explorer {
namespace {

// A longer list of names scrolls instead of making the dialog taller.
constexpr int kListMaxHeight = 150;

// The entries and everything below the folders among them.
QCoro::Task<std::vector<FileEntity>> everything(std::vector<FileEntity> entries) {
    std::vector<FileEntity> all;
    for (const FileEntity& entry : entries) {
        all.push_back(entry);
        if (!entry.isDirectory()) continue;
        try {
            // There is no recursion in this function; it relies on this one call to return the
            // deeper levels too.
            QCoro::Task<std::vector<FileEntity>> listing = entry.list(true);
            std::vector<FileEntity> below = co_await std::move(listing);
            for (FileEntity& entity : below) all.push_back(std::move(entity));
        } catch (...) {
            // A folder that cannot be listed holds nothing to clean.
        }
    }
    co_return all;
}

QLabel* elidedLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    // The text is cut in the middle to fit 140 pixels, so the start and the extension stay
    // readable. The tooltip holds the full name.
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, 140));
    label->setToolTip(text);
    return label;
}

}  // namespace

QCoro::Task<bool> hasIllegalInTree(std::vector<FileEntity> entries) {
    QCoro::Task<std::vector<FileEntity>> walking = everything(std::move(entries));
    const std::vector<FileEntity> all = co_await std::move(walking);
    for (const FileEntity& entry : all)
        if (getIllegalFileNameMsg(entry.name())) co_return true;
    co_return false;
}

QCoro::Task<QList<IllegalName>> collectIllegalFiles(std::vector<FileEntity> entries, QString target) {
    QList<IllegalName> names;
    QCoro::Task<std::vector<FileEntity>> walking = everything(std::move(entries));
    const std::vector<FileEntity> all = co_await std::move(walking);
    for (const FileEntity& entry : all) {
        const QString name = entry.name();
        // ".DS_Store" is left out of the list but not out of hasIllegalInTree, so the result can
        // be empty although that function returned true.
        if (name == QStringLiteral(".DS_Store") || !getIllegalFileNameMsg(name)) continue;
        QCoro::Task<QString> naming = autoRename(target, name, std::nullopt, true);
        const QString path = co_await std::move(naming);
        // Only the last part of the path is kept: "/t/a_b.txt" gives "a_b.txt". Without a slash
        // lastIndexOf is -1, and mid(0) returns the whole text.
        names.append({name, path.mid(path.lastIndexOf(u'/') + 1)});
    }
    co_return names;
}

ui::MessageDialog* illegalNamesDialog(const QList<IllegalName>& names) {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("illegalNamesContent"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString notice = iw::tr(QStringLiteral("file_explorer_illegal_filename_will_be_sanitized"));
    const QString question = iw::tr(QStringLiteral("file_explorer_confirm_continue"));
    auto addText = [&](const QString& text) {
        auto* label = new QLabel(text, content);
        label->setWordWrap(true);
        layout->addWidget(label);
    };
    // With no pairs to show, notice and question form one text; otherwise the list stands between
    // them.
    if (names.isEmpty()) {
        addText(notice + u' ' + question);
    } else {
        addText(notice);
        auto* rows = new QWidget;
        auto* rowLayout = new QVBoxLayout(rows);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        for (const IllegalName& name : names) {
            auto* row = new QHBoxLayout;
            row->addWidget(elidedLabel(name.original, rows));
            row->addWidget(new QLabel(QStringLiteral("→"), rows));
            QLabel* cleaned = elidedLabel(name.sanitized, rows);
            cleaned->setStyleSheet(QStringLiteral("color: #1E6FD9;"));
            row->addWidget(cleaned, 1);
            rowLayout->addLayout(row);
        }
        auto* scroll = new QScrollArea(content);
        scroll->setObjectName(QStringLiteral("illegalNamesList"));
        // The rows must have their layout before this call, as QScrollArea requires. The scroll
        // area then owns them.
        scroll->setWidget(rows);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setMaximumHeight(kListMaxHeight);
        layout->addWidget(scroll);
        addText(question);
    }
    ui::MessageDialogOptions options;
    options.title = iw::tr(QStringLiteral("assistant_alert_title_hint"));
    options.cancelText = iw::tr(QStringLiteral("assistant_buttons_cancel"));
    options.confirmText = iw::tr(QStringLiteral("assistant_buttons_confirm"));
    return ui::messageDialog(content, options);
}

QCoro::Task<bool> showHasIllegalDialog(QList<IllegalName> names) {
    QCoro::Task<std::optional<bool>> shown =
        ui::showDialog(QApplication::activeWindow(), illegalNamesDialog(names), ui::Dismissible::No);
    // A dialog that ends without an answer counts as a refusal, which makes askSanitizing return
    // nullopt and its callers stop.
    co_return (co_await std::move(shown)).value_or(false);
}

}  // namespace iw::file_explorer
