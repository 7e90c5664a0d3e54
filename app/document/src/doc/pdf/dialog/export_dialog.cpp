/*
 * Asks for the colour and pages of an export and hands the answer to a callback. A change to
 * color_ or pages_ rebuilds the choice rows, while the typed page text is kept in pageText_ and so
 * outlives the field that shows it. confirm checks the choice, turns custom text into a page list,
 * closes the dialog and then calls back.
 */
#include "document/doc/pdf/dialog/export_dialog.h"

#include "document/doc/utils/export_string.h"

#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/toast_util.h"
#include "plugin_note/activity/dialogs/export_panel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace iw::document {
namespace {

namespace panel = plugin_note::export_panel;
using plugin_note::ExportHandwritingColor;
using plugin_note::ExportHandwritingPages;
using plugin_note::ExportHandwritingType;

constexpr QChar kWideComma(0xFF0C);

// What the page field keeps of a text: digits, commas (also full-width) and dashes.
QString pageCharacters(const QString& text) {
    // Spaces are dropped as well: "p. 1-3" keeps "1-3".
    QString kept;
    for (const QChar c : text)
        if ((c >= u'0' && c <= u'9') || c == u',' || c == u'-' || c == kWideComma) kept += c;
    return kept;
}

bool isDecimal(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

// A decimal page between 1 and the count (no overflow: long numbers are out of range).
bool inRange(const QString& text, int pageCount, qint64* value = nullptr) {
    // Nine digits reach 999999999 at most, which fits the conversion. Leading zeros are accepted,
    // so "007" is page 7.
    if (!isDecimal(text) || text.size() > 9) return false;
    const qint64 page = text.toLongLong();
    // Written before the range test, so callers must go by the returned bool and not by the value
    // alone.
    if (value) *value = page;
    return page >= 1 && page <= pageCount;
}

}  // namespace

WindowsExportDialog::WindowsExportDialog(ExportConfirm onConfirm, int pageCount, bool canExportMark, QWidget* parent)
    : QDialog(parent), onConfirm_(std::move(onConfirm)), pageCount_(pageCount), canExportMark_(canExportMark) {
    setObjectName(QStringLiteral("documentExportDialog"));
    panel::stylePanel(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 16);
    layout->setSpacing(0);
    layout->addWidget(panel::titleRow(iw::tr(QStringLiteral("document_export_export_title")), [this] { ui::closeDialog(this, false); }));
    // The choices get a layout of their own, so that rebuild can replace them while the title and
    // the buttons stay.
    rows_ = new QVBoxLayout;
    rows_->setSpacing(0);
    layout->addLayout(rows_);
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(panel::kInset, 16, panel::kInset, 0);
    actions->setSpacing(12);
    QPushButton* cancel = panel::button(iw::tr(QStringLiteral("document_export_cancel")), panel::ButtonStyle::outlined);
    cancel->setObjectName(QStringLiteral("exportCancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { ui::closeDialog(this, false); });
    QPushButton* ok = panel::button(iw::tr(QStringLiteral("document_export_ok")), panel::ButtonStyle::filled);
    ok->setObjectName(QStringLiteral("exportConfirm"));
    connect(ok, &QPushButton::clicked, this, &WindowsExportDialog::confirm);
    actions->addWidget(cancel);
    actions->addWidget(ok);
    layout->addLayout(actions);
    connect(color_.notifier(), &ui::ObservableNotifier::changed, this, &WindowsExportDialog::rebuild);
    connect(pages_.notifier(), &ui::ObservableNotifier::changed, this, &WindowsExportDialog::rebuild);
    // The connections above act only on later changes, so the first set of rows is made here.
    rebuild();
}

void WindowsExportDialog::rebuild() {
    // The field belongs to the rows about to be cleared, so the pointer is dropped first.
    field_ = nullptr;
    panel::clear(rows_);
    struct Choice {
        const char* key;
        int value;
    };
    rows_->addWidget(panel::caption(iw::tr(QStringLiteral("document_export_color_title"))));
    // Plain int values let one struct serve both enums. The callback captures the value by copy,
    // because c refers to a list that ends with the loop.
    for (const Choice& c : {Choice{"document_export_original", int(ExportHandwritingColor::original)},
                            Choice{"document_export_blue", int(ExportHandwritingColor::blue)},
                            Choice{"document_export_red", int(ExportHandwritingColor::red)}})
        rows_->addWidget(panel::choiceRow(iw::tr(QString::fromLatin1(c.key)), c.value == int(color()),
                                          [this, value = c.value] { tapColor(ExportHandwritingColor(value)); }));
    rows_->addWidget(panel::caption(iw::tr(QStringLiteral("document_export_pages_title"))));
    for (const Choice& c : {Choice{"document_export_all_page", int(ExportHandwritingPages::all)},
                            Choice{"document_export_mark_page", int(ExportHandwritingPages::mark)},
                            Choice{"document_export_custom_page", int(ExportHandwritingPages::custom)}})
        rows_->addWidget(panel::choiceRow(iw::tr(QString::fromLatin1(c.key)), c.value == int(pages()),
                                          [this, value = c.value] { tapPages(ExportHandwritingPages(value)); }));
    // The field exists only for custom pages. It starts from pageText_, so switching to another
    // choice and back keeps what was typed.
    if (pages() == ExportHandwritingPages::custom) {
        field_ = new QLineEdit(pageText_);
        field_->setObjectName(QStringLiteral("exportPageField"));
        field_->setPlaceholderText(iw::tr(QStringLiteral("document_export_custom_page_hint")));
        connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
            const QString kept = pageCharacters(text);
            // setText raises textChanged again, but that inner call finds nothing to drop and so
            // goes no deeper. The cursor is worked out beforehand, since setText moves it: typing
            // "a" into "12" after the 1 gives "1a2" with the cursor at 2, and the filtered "12"
            // gets it at 2 - 1 = 1.
            if (kept != text) {
                // Typed or pasted characters the field does not take are dropped where they were.
                const int cursor = field_->cursorPosition() - int(text.size() - kept.size());
                field_->setText(kept);
                field_->setCursorPosition(std::max(cursor, 0));
            }
            pageText_ = kept;
        });
        auto* inset = new QHBoxLayout;
        inset->setContentsMargins(panel::kInset, 4, panel::kInset, 4);
        inset->addWidget(field_);
        rows_->addLayout(inset);
    }
    // The page field comes and goes with the choice, so the dialog is fitted to its rows again.
    adjustSize();
}

// Accepts single pages and ranges separated by commas. With 10 pages "1,3-5" passes, while "0",
// "11", "5-3", "1-2-3" and "-4" are refused. Each refusal shows a toast, with a separate text for
// an empty field.
bool WindowsExportDialog::_checkCustomizePages() {
    const QString text = pageText_.trimmed();
    if (text.isEmpty()) {
        ui::toast_util::showToast(iw::tr(QStringLiteral("document_export_input_page")));
        return false;
    }
    const auto invalid = [] {
        ui::toast_util::showToast(iw::tr(QStringLiteral("document_export_page_format_invalid")));
        return false;
    };
    // Full-width commas become plain ones before the split. Empty items are kept by split and then
    // fail the range test, so "1,,3" and a trailing comma are refused.
    for (const QString& item : QString(text).replace(kWideComma, u',').split(u',')) {
        if (!item.contains(u'-')) {
            if (!inRange(item, pageCount_)) return invalid();
            continue;
        }
        const QStringList ends = item.split(u'-');
        qint64 first = 0, last = 0;
        // The tests run left to right, so both ends are filled in before they are compared. Equal
        // ends pass: "4-4" is one page.
        if (ends.size() != 2 || !inRange(ends[0], pageCount_, &first) || !inRange(ends[1], pageCount_, &last) || first > last)
            return invalid();
    }
    return true;
}

void WindowsExportDialog::confirm() {
    // Stays empty unless custom pages are chosen; the callback tells the cases apart by the pages
    // value.
    QList<int> list;
    if (pages() == ExportHandwritingPages::custom) {
        // A refused text leaves the dialog open, so the user can correct it.
        if (!_checkCustomizePages()) return;
        list = utils::exportStringToList(pageText_.trimmed(), pageCount_);
    } else if (pages() == ExportHandwritingPages::mark && !canExportMark_) {
        ui::toast_util::showToast(iw::tr(QStringLiteral("document_export_side_note_pages_empty")));
        return;
    }
    // Taken out of the dialog before it closes, so the callback depends on nothing the dialog
    // owns.
    const ExportConfirm onConfirm = onConfirm_;
    const ExportHandwritingColor chosenColor = color();
    const ExportHandwritingPages chosenPages = pages();
    ui::closeDialog(this, true);
    if (onConfirm) onConfirm(ExportHandwritingType::original, chosenColor, chosenPages, list);
}

QCoro::Task<> ExportDialog::show(QWidget* context) const {
    auto* dialog = new WindowsExportDialog(onConfirm_, pageCount_, canExportMark_);
    // The result is awaited but not used, because confirm has already delivered the choice through
    // the callback. Without a context the dialog is shown with no parent window.
    QCoro::Task<std::optional<bool>> showing = ui::showDialog(context ? context->window() : nullptr, dialog, ui::Dismissible::No);
    co_await std::move(showing);
}

}  // namespace iw::document
