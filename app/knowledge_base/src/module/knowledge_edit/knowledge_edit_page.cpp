/*
 * Builds the dialog in which a new entry gets its text, base and author. The picker rows write
 * into the observables of the logic object, whose notifiers then refresh the labels, so no row
 * sets its own label. Confirming saves through the logic, keeps the base in result_ and closes the
 * dialog, and show hands that result to its caller. The coroutines that wait for another dialog or
 * for the save hold a QPointer to the page, as it can be destroyed meanwhile.
 */
#include "knowledge_base/module/knowledge_edit/knowledge_edit_page.h"

#include "knowledge_base/components/author_edit_dialog.h"
#include "knowledge_base/components/knowledge_assets.h"
#include "knowledge_base/core/utils/string_util.h"
#include "knowledge_base/data/repositories/database_repo.h"
#include "knowledge_base/module/knowledge_edit/knowledge_edit_logic.h"
#include "knowledge_base/module/select_base/select_base_page.h"

#include "core/copy_of.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/byte_length_formatter.h"
#include "lib_base/ui/dialog_presenter.h"
#include "lib_base/ui/message_dialog.h"
#include "lib_base/ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace iw::knowledge_base {
namespace {

// A row of a label, a value cut with "…" and an icon, that runs the action on a click.
QWidget* pickerRow(const QString& labelKey, QLabel* value, const QString& icon, std::function<void()> action, QWidget* parent) {
    struct Row final : QWidget {
        std::function<void()> action;
        using QWidget::QWidget;
        void mouseReleaseEvent(QMouseEvent* event) override {
            // The release must still be inside the row, so pressing and then dragging away cancels
            // the click.
            if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) action();
        }
    };
    auto* row = new Row(parent);
    row->action = std::move(action);
    row->setCursor(Qt::PointingHandCursor);
    row->setFixedHeight(44);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(iw::tr(labelKey), row);
    label->setStyleSheet(QStringLiteral("color: #868686;"));
    layout->addWidget(label);
    // The label arrives without a parent; from here on the row owns it and deletes it.
    value->setParent(row);
    // Ignoring the width hint lets a long name be squeezed into the space left over, instead of
    // widening the row beyond the dialog.
    value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(value, 1);
    auto* iconLabel = new QLabel(row);
    iconLabel->setPixmap(QIcon(knowledgeAsset(icon)).pixmap(20, 20));
    layout->addWidget(iconLabel);
    return row;
}

void setElided(QLabel* label, const QString& text) {
    label->setToolTip(text);
    // The cut uses the width at the time of the call, but at least 240 pixels, because a label not
    // yet laid out has no meaningful width. The tooltip keeps the whole text.
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, std::max(label->width(), 240)));
}

}  // namespace

KnowledgeEditPage::KnowledgeEditPage(const db::KnowledgeBaseData& knowledgeBase, const QString& text, QWidget* parent)
    : QDialog(parent),
      logic_(DependencyRegistry::instance().put(std::make_shared<KnowledgeEditLogic>(knowledgeBase, DatabaseRepo::instance()))),
      baseName_(new QLabel),
      authorName_(new QLabel),
      content_(new QPlainTextEdit(this)),
      confirm_(ui::dialogButton(iw::tr(QStringLiteral("assistant_buttons_confirm")), ui::DialogButtonRole::confirm)) {
    setObjectName(QStringLiteral("knowledgeEditPage"));
    setFixedWidth(kWidth);
    // Multiplying before dividing keeps the integer arithmetic right: a window 900 high gives 720,
    // whereas 8 / 10 alone would be 0. Without a parent there is no cap.
    if (parent) setMaximumHeight(parent->window()->height() * 8 / 10);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    auto* title = new QLabel(iw::tr(QStringLiteral("digest_knowledge_create")), this);
    title->setAlignment(Qt::AlignCenter);
    QFont titleFont = ui::bodyFontAt(18);
    titleFont.setWeight(QFont::Medium);
    title->setFont(titleFont);
    column->addWidget(title);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* middle = new QWidget(scroll);
    auto* middleColumn = new QVBoxLayout(middle);
    middleColumn->setContentsMargins(0, 0, 0, 0);
    middleColumn->addWidget(pickerRow(QStringLiteral("digest_knowledge_label_category"), baseName_, QStringLiteral("assets/ic_group_editor.svg"),
                                      [this] { startDetached(chooseBase()); }, middle));
    middleColumn->addWidget(pickerRow(QStringLiteral("digest_knowledge_label_author"), authorName_, QStringLiteral("assets/ic_author_editor.svg"),
                                      [this] { startDetached(editAuthor()); }, middle));
    content_->setParent(middle);
    content_->setObjectName(QStringLiteral("knowledgeContentField"));
    content_->setPlainText(text);
    // Room for at least five lines: with a line spacing of 20 the minimum is 5 * 20 + 16 = 116.
    content_->setMinimumHeight(content_->fontMetrics().lineSpacing() * 5 + 16);
    middleColumn->addWidget(content_, 1);
    scroll->setWidget(middle);
    column->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    QPushButton* cancel = ui::dialogButton(iw::tr(QStringLiteral("assistant_buttons_cancel")), ui::DialogButtonRole::cancel);
    cancel->setObjectName(QStringLiteral("knowledgeEditCancel"));
    confirm_->setObjectName(QStringLiteral("knowledgeEditConfirm"));
    buttons->setSpacing(ui::MessageDialog::kButtonGap);
    buttons->addWidget(cancel, 1);
    buttons->addWidget(confirm_, 1);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { ui::closeDialog(this, std::nullopt); });
    connect(confirm_, &QPushButton::clicked, this, [this] { startDetached(save()); });

    // The starting text is set and remembered before textChanged is connected, so limitTyping does
    // not run for it and has the right text to compare the first edit with.
    lastText_ = text;
    connect(content_, &QPlainTextEdit::textChanged, this, [this] { limitTyping(); });
    auto followBase = [this] {
        const std::optional<db::KnowledgeBaseData> base = logic_->knowledgeBase.value();
        setElided(baseName_, base ? KnowledgeBaseExtension::trName(*base) : QString());
    };
    auto followAuthor = [this] {
        const QString author = logic_->author.value();
        setElided(authorName_, author.isEmpty() ? iw::tr(QStringLiteral("digest_knowledge_authorUnSet")) : author);
    };
    // With the page as context object the connection ends when the page is destroyed, so the
    // captured pointer is not used after that.
    connect(logic_->knowledgeBase.notifier(), &ui::ObservableNotifier::changed, this, followBase);
    connect(logic_->author.notifier(), &ui::ObservableNotifier::changed, this, followAuthor);
    // The notifiers report later changes only, so both labels are filled once by hand.
    followBase();
    followAuthor();
    // Text of blanks alone counts as empty, matching the trimming in saveKnowledge.
    confirm_->setEnabled(!text.trimmed().isEmpty());
}

// Undoes the registration made in the constructor, so the logic cannot be looked up once its page
// is gone.
KnowledgeEditPage::~KnowledgeEditPage() { DependencyRegistry::instance().remove<KnowledgeEditLogic>(); }

// Runs after each change of the text and cuts only when it has grown beyond the limit. If the
// limit were 100 and the handed-in text 130 long, deleting down to 129 would be left alone, while
// typing up to 131 would go through the formatter.
void KnowledgeEditPage::limitTyping() {
    const QString text = content_->toPlainText();
    // Typing or pasting past the limit keeps its start, the caret at the end; a text handed in
    // longer than that stays whole until it is edited.
    if (text != lastText_ && ui::ByteLengthFormatter::measure(text, ui::ByteMeasure::Utf16Units) > KnowledgeEditLogic::kMaxContentUnits &&
        text.size() > lastText_.size()) {
        const ui::ByteLengthFormatter formatter(KnowledgeEditLogic::kMaxContentUnits, {}, ui::ByteMeasure::Utf16Units);
        const ui::TextEditValue cut = formatter.formatEditUpdate({lastText_}, {text, text.size(), text.size()});
        // Setting the text would emit textChanged and enter this method again before lastText_ is
        // up to date.
        const QSignalBlocker block(content_);
        content_->setPlainText(cut.text);
        // Replacing the whole text puts the caret at the start, so it is moved back to the end.
        content_->moveCursor(QTextCursor::End);
    }
    // Read again from the editor, since the text may have been cut above; the next change is
    // compared with what is really shown.
    lastText_ = content_->toPlainText();
    confirm_->setEnabled(!lastText_.trimmed().isEmpty());
}

QCoro::Task<> KnowledgeEditPage::chooseBase() {
    QPointer<KnowledgeEditPage> self(this);
    const std::optional<db::KnowledgeBaseData> current = logic_->knowledgeBase.value();
    const std::optional<db::KnowledgeBaseData> chosen =
        co_await SelectBasePage::show(this, current ? std::optional(current->uniqueAttribute) : std::nullopt);
    // The pointer is tested first, because logic_ belongs to the page and must not be touched once
    // that is gone. No choice, or the same base again, changes nothing.
    if (!self || !chosen || (current && chosen->uniqueAttribute == current->uniqueAttribute)) co_return;
    logic_->knowledgeBase.setValue(chosen);
}

QCoro::Task<> KnowledgeEditPage::editAuthor() {
    QPointer<KnowledgeEditPage> self(this);
    const std::optional<QString> author = co_await AuthorEditDialog::show(this, logic_->author.value());
    // An empty string is a value too: it clears the author, and the label goes back to the unset
    // text. Only a missing value leaves the author as it was.
    if (self && author) logic_->author.setValue(*author);
}

QCoro::Task<> KnowledgeEditPage::save() {
    QPointer<KnowledgeEditPage> self(this);
    const std::optional<db::KnowledgeBaseData> stored = co_await logic_->saveKnowledge(content_->toPlainText());
    // After a failure the toast has been shown already, and the dialog stays open with its text
    // for another try.
    if (!self || !stored) co_return;
    // Has to be set before closing, because show reads it when the dialog reports that it has
    // finished.
    result_ = stored;
    ui::closeDialog(this, true);
}

QCoro::Task<std::optional<db::KnowledgeBaseData>> KnowledgeEditPage::show(QWidget* parent, db::KnowledgeBaseData knowledgeBase, QString text,
                                                                         ui::Dismissible dismissible) {
    QPointer<KnowledgeEditPage> page = new KnowledgeEditPage(knowledgeBase, text, parent ? parent->window() : nullptr);
    std::optional<db::KnowledgeBaseData> result;
    // The result is copied out as the dialog finishes, since the page may no longer exist when the
    // wait below ends. The captured local lives in the coroutine frame, which stays alive during
    // that wait. Cancelling leaves result_ unset, so the caller gets nothing.
    QObject::connect(page, &QDialog::finished, page, [page, &result] { result = page->result(); });
    co_await ui::showDialog(parent, page, dismissible);
    co_return copyOf(result);
}

}  // namespace iw::knowledge_base
