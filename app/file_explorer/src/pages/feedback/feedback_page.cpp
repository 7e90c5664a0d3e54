/*
 * Builds the feedback form as one scrolling column and keeps it in step with the FeedbackLogic
 * from the registry. Edits go to the controller, and contact, log choice and attachments also come
 * back through its signals; values are compared on the way so that one change does not bounce
 * between the two. The attachment grid is rebuilt whole whenever the list changes. Submitting and
 * adding files run as detached coroutines through runKept, and the controller's finished signal
 * closes the page.
 */
#include "file_explorer/pages/feedback/feedback_page.h"

#include "assistant/ui/base_page_widget.h"
#include "file_explorer/file_icon.h"
#include "file_explorer/pages/feedback/feedback_logic.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"
#include "lib_base/ui/simple_input_decoration.h"
#include "lib_base/ui/tinted_icon.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace iw::file_explorer {
namespace {

constexpr int kTileSize = 96;
constexpr int kCardWidth = 150;
// The page shows in the assistant's phone-sized dialog: two cards and their gap fit its column.
constexpr int kCardsPerRow = 2;

// Runs a controller call while holding the controller, so leaving the page mid-way is safe.
template <class Call>
void runKept(std::shared_ptr<FeedbackLogic> logic, Call call) {
    // The controller and the call are passed as parameters because a coroutine copies those into
    // its frame. Captures would live in the lambda object, which is gone at the end of this
    // statement while the coroutine may still be waiting.
    startDetached([](std::shared_ptr<FeedbackLogic> kept, Call work) -> QCoro::Task<> {
        auto running = work(*kept);
        co_await std::move(running);
    }(std::move(logic), std::move(call)));
}

// A label and its note in grey, as one line.
QLabel* caption(const QString& key, const QString& noteKey) {
    // Both texts are escaped, so a "<" or "&" in a translation shows as itself. Passing them in a
    // single arg call also keeps a "%2" inside the first text from being replaced.
    auto* label = new QLabel(QStringLiteral("%1 <span style=\"color:#8a8a8a\">%2</span>")
                                 .arg(iw::tr(key).toHtmlEscaped(), iw::tr(noteKey).toHtmlEscaped()));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    return label;
}

// A wrapping text beside a check box that a click on it toggles: a check box's own text stays
// on one line, wider than the page.
class CheckText : public QLabel {
public:
    CheckText(const QString& text, QCheckBox* box) : QLabel(text), box_(box) { setWordWrap(true); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A press that is dragged off the text and released outside it changes nothing, as with a
        // real button.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) box_->toggle();
    }

private:
    // Not owned; the box sits in the same row of the page and must live as long as this label
    // takes clicks.
    QCheckBox* box_;
};

// The button has no parent yet; the layout it is added to gives it one. The icon is drawn once, in
// grey, at the given size.
QToolButton* iconButton(const QString& svg, int size) {
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setIcon(QIcon(QPixmap::fromImage(ui::tintedSvg(svg, size, QColor(0x55, 0x55, 0x55)))));
    button->setIconSize(QSize(size, size));
    return button;
}

}  // namespace

FeedbackPage::FeedbackPage(QWidget* parent) : QWidget(parent), logic_(DependencyRegistry::instance().find<FeedbackLogic>()) {
    setObjectName(QStringLiteral("feedbackPage"));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    // build creates the input widgets that the connections below and updateSubmit use, so it has
    // to run before them.
    scroll->setWidget(build());
    auto* frame = new assistant::BasePageWidget(iw::tr(QStringLiteral("assistant_feedback_feedback")), scroll,
                                                assistant::BasePageWidget::TitleAlignment::centre);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    // Passing this as the context ends the connections with the page, even if the controller lives
    // on.
    connect(logic_->attachments.notifier(), &ui::ObservableNotifier::changed, this, &FeedbackPage::_attachmentItems);
    connect(logic_->contactController.notifier(), &ui::ObservableNotifier::changed, this, [this] {
        // Reached when getUserInfo finds an address after the page has opened. Setting equal text
        // again would move the cursor while the user types, hence the comparison.
        if (contact_->text() != logic_->contactController.value()) contact_->setText(logic_->contactController.value());
    });
    // setChecked emits toggled only on a real change, so the value does not circle back.
    connect(&logic_->includeLogs, &ui::ObservableBool::valueChanged, includeLogs_, &QCheckBox::setChecked);
    connect(logic_.get(), &FeedbackLogic::finished, this, [this] { routing::closePage(this); });
    // The signals report later changes only, so the first state of the grid and the button is set
    // by hand.
    _attachmentItems();
    updateSubmit();
}

FeedbackPage::~FeedbackPage() = default;

// Returns the column without a parent; the scroll area takes ownership of it in setWidget.
QWidget* FeedbackPage::build() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(8);

    column->addWidget(caption(QStringLiteral("assistant_feedback_contact_information"), QStringLiteral("assistant_feedback_essential")));
    contact_ = new QLineEdit(logic_->contactController.value());
    contact_->setObjectName(QStringLiteral("feedbackContact"));
    ui::simpleInputDecoration(contact_, iw::tr(QStringLiteral("assistant_input_hint_email")));
    connect(contact_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Skips the write when the text came from the controller itself; the button is updated in
        // either case.
        if (text != logic_->contactController.value()) logic_->contactController.setValue(text);
        updateSubmit();
    });
    column->addWidget(contact_);

    column->addSpacing(8);
    column->addWidget(caption(QStringLiteral("assistant_feedback_upload_files"), QStringLiteral("assistant_feedback_optional_up_to_4")));
    auto* attachments = new QWidget;
    attachmentGrid_ = new QGridLayout(attachments);
    attachmentGrid_->setContentsMargins(0, 0, 0, 0);
    attachmentGrid_->setSpacing(8);
    // This is the empty column after the two card columns (index 2). It takes the spare width, so
    // the cards keep to the left.
    attachmentGrid_->setColumnStretch(kCardsPerRow, 1);
    column->addWidget(attachments);

    column->addSpacing(8);
    column->addWidget(caption(QStringLiteral("assistant_feedback_feedback_content"), QStringLiteral("assistant_feedback_essential")));
    content_ = new QPlainTextEdit(logic_->contentController.value());
    content_->setObjectName(QStringLiteral("feedbackContent"));
    content_->setPlaceholderText(iw::tr(QStringLiteral("assistant_feedback_feedback_hint")));
    // Eight to twenty lines tall.
    const int line = QFontMetrics(content_->font()).lineSpacing();
    content_->setMinimumHeight(8 * line + 16);
    content_->setMaximumHeight(20 * line + 16);
    // This goes one way only: nothing here listens to contentController, so a value set elsewhere
    // shows when the page is next built.
    connect(content_, &QPlainTextEdit::textChanged, this, [this] {
        logic_->contentController.setValue(content_->toPlainText());
        updateSubmit();
    });
    column->addWidget(content_);

    includeLogs_ = new QCheckBox;
    includeLogs_->setObjectName(QStringLiteral("feedbackIncludeLogs"));
    includeLogs_->setChecked(logic_->includeLogs.value());
    connect(includeLogs_, &QCheckBox::toggled, this, [this](bool on) {
        if (on != logic_->includeLogs.value()) logic_->includeLogs.setValue(on);
    });
    auto* logsRow = new QHBoxLayout;
    // Aligned to the top, so the box stays beside the first line when the text wraps.
    logsRow->addWidget(includeLogs_, 0, Qt::AlignTop);
    logsRow->addWidget(new CheckText(iw::tr(QStringLiteral("assistant_feedback_upload_app_logs")) + QLatin1Char(' ') +
                                         iw::tr(QStringLiteral("assistant_feedback_for_efficient_and_better_troubleshooting")),
                                     includeLogs_),
                       1);
    column->addLayout(logsRow);

    submit_ = new QPushButton(iw::tr(QStringLiteral("assistant_feedback_submit")));
    submit_->setObjectName(QStringLiteral("feedbackSubmit"));
    // The button stays enabled during an upload; uploadLogs answers a second click by showing its
    // overlay again.
    connect(submit_, &QPushButton::clicked, this,
            [this] { runKept(logic_, [](FeedbackLogic& logic) { return logic.uploadLogs(); }); });
    column->addWidget(submit_);
    column->addStretch(1);
    return body;
}

// Clears the grid and builds it anew from the controller's list. Rows left empty take no room.
void FeedbackPage::_attachmentItems() {
    while (QLayoutItem* item = attachmentGrid_->takeAt(0)) {
        // Deleted later, not at once: the rebuild can run inside the click of a remove button on
        // one of these very cards. The layout item is separate from its widget and is deleted on
        // its own.
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    QList<QWidget*> items;
    const QStringList& paths = logic_->attachments.value();
    for (const QString& path : paths) items << attachmentCard(path);
    // The add tile goes when the list is full, so a further pick cannot be started from here.
    if (paths.size() < FeedbackLogic::kMaxAttachments) items << addTile();
    // With two cards per row, item 2 lands in row 1, column 0 and item 3 in row 1, column 1.
    for (int i = 0; i < items.size(); ++i) attachmentGrid_->addWidget(items[i], i / kCardsPerRow, i % kCardsPerRow);
}

QWidget* FeedbackPage::attachmentCard(const QString& path) {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("feedbackAttachment"));
    card->setFixedSize(kCardWidth, kTileSize);
    card->setStyleSheet(QStringLiteral("QFrame#feedbackAttachment { border: 1px solid #dddddd; border-radius: 8px; }"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(8, 8, 4, 8);
    row->addWidget(new FileIcon(SFile::fromPath(path), 36));
    auto* name = new QLabel;
    name->setToolTip(path);
    // The name gets 150 - 80 = 70 pixels beside the icon and the remove button; the tooltip shows
    // the full path.
    name->setText(QFontMetrics(name->font()).elidedText(QFileInfo(path).fileName(), Qt::ElideRight, kCardWidth - 80));
    row->addWidget(name, 1);
    QToolButton* remove = iconButton(QStringLiteral(":/file_explorer/assets/images/ic_delete.svg"), 18);
    remove->setObjectName(QStringLiteral("feedbackRemoveAttachment"));
    // The path is captured by value, because the click changes the list it came from and removes
    // this card.
    connect(remove, &QToolButton::clicked, this, [this, path] { logic_->removeAttachment(path); });
    row->addWidget(remove);
    return card;
}

QWidget* FeedbackPage::addTile() {
    auto* tile = new QPushButton(QStringLiteral("+"));
    tile->setObjectName(QStringLiteral("feedbackAddAttachment"));
    tile->setFixedSize(kTileSize, kTileSize);
    QFont font = tile->font();
    font.setPointSize(28);
    tile->setFont(font);
    connect(tile, &QPushButton::clicked, this, [this] {
        // The QPointer turns null if the page is destroyed before the call is made, so the picker
        // is then given no parent rather than a dangling one.
        runKept(logic_, [page = QPointer<QWidget>(this)](FeedbackLogic& logic) { return logic._onAddAttachmentTap(page); });
    });
    return tile;
}

// Looks at the untrimmed text, so a few spaces are enough to enable the button; uploadLogs trims,
// checks the form of the address and answers with a toast.
void FeedbackPage::updateSubmit() { submit_->setEnabled(!contact_->text().isEmpty() && !content_->toPlainText().isEmpty()); }

}  // namespace iw::file_explorer
