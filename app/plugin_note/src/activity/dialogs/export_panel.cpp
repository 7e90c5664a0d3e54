/*
 * Supplies the shared building blocks of the export dialogs: a framed panel with title and close
 * icon, captions, body text, tappable choice rows and a cancel/confirm pair. framePanel returns an
 * outer column for fixed parts and an inner content layout, which a dialog can empty with clear()
 * and fill again. The widgets hold no selection state and report taps through the callbacks they
 * are given.
 */
#include <plugin_note/activity/dialogs/export_panel.h>

#include <lib_base/translation.h>
#include <lib_base/ui/dialog_presenter.h>
#include <lib_base/ui/tinted_icon.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace iw::plugin_note::export_panel {
namespace {

constexpr int kDotSize = 7;
constexpr int kCloseSize = 20;

}  // namespace

// The callback must not be empty, since it is called unchecked and an empty std::function throws.
Tappable::Tappable(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
}

void Tappable::mouseReleaseEvent(QMouseEvent* event) {
    // Fires on release and only inside the widget, so pressing and then dragging off before
    // letting go cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
}

void stylePanel(QDialog* dialog) {
    // The object name is written into the selector, so it must be set on the dialog before this
    // call. Selecting by name keeps the white background from applying to child widgets.
    dialog->setStyleSheet(QStringLiteral("QDialog#%1 { background: white; }").arg(dialog->objectName()));
    dialog->setFixedWidth(kMaxWidth);
}

PanelLayout framePanel(QDialog* dialog, const QString& title) {
    stylePanel(dialog);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);
    column->addWidget(titleRow(title, [dialog] { ui::closeDialog(dialog, false); }));
    // The content gets a holder widget of its own, so clearing it leaves the title row and
    // whatever the caller adds to the column in place.
    auto* holder = new QWidget;
    auto* content = new QVBoxLayout(holder);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    column->addWidget(holder);
    return {column, content};
}

QWidget* titleRow(const QString& text, std::function<void()> onClose) {
    // The title centred over the whole width, the close icon on its right.
    auto* row = new QWidget;
    row->setFixedHeight(56);
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(16, 0, 16, 0);
    auto* title = new QLabel(text);
    title->setObjectName(QStringLiteral("exportTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: #383838; font-size: 18px;"));
    grid->addWidget(title, 0, 0);
    auto* close = new Tappable(std::move(onClose));
    close->setObjectName(QStringLiteral("exportClose"));
    close->setFixedSize(kCloseSize, kCloseSize);
    auto* icon = new QLabel(close);
    // Rendered at the device pixel ratio, so that the icon stays sharp on scaled screens.
    icon->setPixmap(QPixmap::fromImage(ui::renderSvg(QStringLiteral(":/plugin_note/assets/icons/ic_x.svg.svg"),
                                                     QSize(kCloseSize, kCloseSize), row->devicePixelRatioF(),
                                                     QColor(0x38, 0x38, 0x38))));
    // Shares cell 0,0 with the title. A second column would take width from the title and push it
    // off centre.
    grid->addWidget(close, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    return row;
}

QLabel* caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setContentsMargins(kInset, 12, kInset, 4);
    label->setStyleSheet(QStringLiteral("color: #868686; font-size: 14px;"));
    return label;
}

QLabel* bodyText(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setContentsMargins(kInset, 8, kInset, 8);
    label->setStyleSheet(QStringLiteral("color: #1f1f1f; font-size: 16px;"));
    return label;
}

// The mark is fixed when the row is built, so a changed choice needs new rows, as
// WindowsExportDialog::rebuild makes them.
QWidget* choiceRow(const QString& text, bool chosen, std::function<void()> onTap) {
    auto* entry = new Tappable(std::move(onTap));
    entry->setObjectName(QStringLiteral("choiceRow"));
    entry->setFixedHeight(kRowHeight);
    auto* layout = new QHBoxLayout(entry);
    layout->setContentsMargins(kInset, 0, kInset, 0);
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #1f1f1f; font-size: 16px;"));
    // The stretch of 1 gives the label all spare width and pushes the dot to the right edge.
    layout->addWidget(label, 1);
    if (chosen) {
        auto* dot = new QWidget;
        dot->setObjectName(QStringLiteral("currentDot"));
        dot->setFixedSize(kDotSize, kDotSize);
        dot->setStyleSheet(QStringLiteral("background: black; border-radius: 3px;"));
        layout->addWidget(dot);
    }
    return entry;
}

QPushButton* button(const QString& text, ButtonStyle style) {
    auto* pushButton = new QPushButton(text);
    pushButton->setFixedHeight(42);
    pushButton->setCursor(Qt::PointingHandCursor);
    pushButton->setStyleSheet(style == ButtonStyle::filled
                                  ? QStringLiteral("QPushButton { border: 1px solid #368BC1; border-radius: 4px; background: #368BC1;"
                                                   " color: white; font-size: 16px; }")
                                  : QStringLiteral("QPushButton { border: 1px solid #383838; border-radius: 4px; background: transparent;"
                                                   " color: #383838; font-size: 16px; }"));
    return pushButton;
}

QWidget* actions(std::function<void()> onCancel, std::function<void()> onConfirm) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(kInset, 0, kInset, 0);
    layout->setSpacing(12);
    QPushButton* cancel = button(iw::tr(QStringLiteral("txt_cancel")), ButtonStyle::outlined);
    cancel->setObjectName(QStringLiteral("exportCancel"));
    QPushButton* confirm = button(iw::tr(QStringLiteral("txt_confirm")), ButtonStyle::filled);
    confirm->setObjectName(QStringLiteral("exportConfirm"));
    // The row is the context object, so the callbacks are disconnected once it is destroyed.
    QObject::connect(cancel, &QPushButton::clicked, row, std::move(onCancel));
    QObject::connect(confirm, &QPushButton::clicked, row, std::move(onConfirm));
    // Equal stretch factors let both buttons share the width evenly, whatever the length of their
    // translated texts.
    layout->addWidget(cancel, 1);
    layout->addWidget(confirm, 1);
    return row;
}

// Empties a layout, going down into nested ones. takeAt hands over ownership of the item, so each
// is deleted here; for a nested layout the item is the layout itself.
void clear(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion is deferred because a rebuild can start from a tap on one of these very
            // rows, whose event handler is then still running. Hiding it first keeps the old row
            // from showing beside its replacement until then.
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clear(inner);
        }
        delete item;
    }
}

}  // namespace iw::plugin_note::export_panel
