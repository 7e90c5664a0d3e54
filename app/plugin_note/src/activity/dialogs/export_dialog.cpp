#include <plugin_note/activity/dialogs/export_dialog.h>

#include <lib_base/auth_service.h>
#include <lib_base/dependency_registry.h>
#include <lib_base/guarded_context.h>
#include <lib_base/translation.h>
#include <lib_base/ui/dialog_presenter.h>
#include <lib_base/ui/tinted_icon.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace iw::plugin_note {
namespace {

constexpr int kDotSize = 7;
constexpr int kCloseSize = 20;
constexpr int kInset = 24;

bool signedIn() {
    auto& registry = DependencyRegistry::instance();
    return registry.isRegistered<AuthService>() && registry.find<AuthService>()->isLogin();
}

// A row or icon that reports its taps.
class Tappable : public QWidget {
public:
    explicit Tappable(std::function<void()> onTap) : onTap_(std::move(onTap)) { setCursor(Qt::PointingHandCursor); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
    }

private:
    std::function<void()> onTap_;
};

QPushButton* dialogButton(const QString& text, bool filled) {
    auto* button = new QPushButton(text);
    button->setFixedHeight(42);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(filled ? QStringLiteral("QPushButton { border: 1px solid #368BC1; border-radius: 4px; background: #368BC1;"
                                                  " color: white; font-size: 16px; }")
                                 : QStringLiteral("QPushButton { border: 1px solid #383838; border-radius: 4px; background: transparent;"
                                                  " color: #383838; font-size: 16px; }"));
    return button;
}

}  // namespace

WindowsExportDialog::WindowsExportDialog(std::shared_ptr<WindowsExportController> controller, QList<int> pageList, QWidget* parent)
    : QDialog(parent), controller_(std::move(controller)), pageList_(std::move(pageList)) {
    setObjectName(QStringLiteral("windowsExportDialog"));
    setStyleSheet(QStringLiteral("QDialog#windowsExportDialog { background: white; }"));
    setFixedWidth(kMaxWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);

    // The title centred over the whole width, the close icon on its right.
    auto* titleRow = new QWidget;
    titleRow->setFixedHeight(56);
    auto* titleGrid = new QGridLayout(titleRow);
    titleGrid->setContentsMargins(16, 0, 16, 0);
    auto* title = new QLabel(iw::tr(QStringLiteral("txt_Export_settings")));
    title->setObjectName(QStringLiteral("exportTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: #383838; font-size: 18px;"));
    titleGrid->addWidget(title, 0, 0);
    auto* close = new Tappable([this] { ui::closeDialog(this, false); });
    close->setObjectName(QStringLiteral("exportClose"));
    close->setFixedSize(kCloseSize, kCloseSize);
    auto* closeIcon = new QLabel(close);
    closeIcon->setPixmap(QPixmap::fromImage(ui::renderSvg(QStringLiteral(":/plugin_note/assets/icons/ic_x.svg.svg"),
                                                          QSize(kCloseSize, kCloseSize), devicePixelRatioF(), QColor(0x38, 0x38, 0x38))));
    titleGrid->addWidget(close, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(titleRow);

    auto* rows = new QWidget;
    rows_ = new QVBoxLayout(rows);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    column->addWidget(rows);
    column->addSpacing(16);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(kInset, 0, kInset, 0);
    buttons->setSpacing(12);
    QPushButton* cancel = dialogButton(iw::tr(QStringLiteral("txt_cancel")), false);
    cancel->setObjectName(QStringLiteral("exportCancel"));
    QPushButton* confirmButton = dialogButton(iw::tr(QStringLiteral("txt_confirm")), true);
    confirmButton->setObjectName(QStringLiteral("exportConfirm"));
    connect(cancel, &QPushButton::clicked, this, [this] { ui::closeDialog(this, false); });
    connect(confirmButton, &QPushButton::clicked, this, &WindowsExportDialog::confirm);
    buttons->addWidget(cancel, 1);
    buttons->addWidget(confirmButton, 1);
    column->addLayout(buttons);

    connect(format_.notifier(), &ui::ObservableNotifier::changed, this, &WindowsExportDialog::rebuild);
    connect(pngType_.notifier(), &ui::ObservableNotifier::changed, this, &WindowsExportDialog::rebuild);
    rebuild();
}

void WindowsExportDialog::confirm() {
    startDetached(controller_->exportPages(this, pageList_, format(), pngType()));
}

QWidget* WindowsExportDialog::section(const QString& key) {
    auto* label = new QLabel(iw::tr(key));
    label->setContentsMargins(kInset, 12, kInset, 4);
    label->setStyleSheet(QStringLiteral("color: #868686; font-size: 14px;"));
    return label;
}

QWidget* WindowsExportDialog::row(const QString& text, bool chosen, std::function<void()> onTap) {
    auto* entry = new Tappable(std::move(onTap));
    entry->setFixedHeight(kRowHeight);
    auto* layout = new QHBoxLayout(entry);
    layout->setContentsMargins(kInset, 0, kInset, 0);
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #1f1f1f; font-size: 16px;"));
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

void WindowsExportDialog::rebuild() {
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    formatRows_.clear();
    sizeRows_.clear();

    struct Choice {
        QString text;
        int value;
    };
    QList<Choice> formats{{QStringLiteral("PNG"), formatPng}, {QStringLiteral("PDF"), formatPdf}};
    if (signedIn()) formats.append({QStringLiteral("TXT"), formatTxt});
    rows_->addWidget(section(QStringLiteral("txt_share_format")));
    for (const Choice& choice : formats) {
        QWidget* entry = row(choice.text, choice.value == format(), [this, value = choice.value] { tapFormat(value); });
        formatRows_.append(entry);
        rows_->addWidget(entry);
    }
    if (format() == formatPng) {
        rows_->addWidget(section(QStringLiteral("txt_size")));
        const QList<Choice> sizes{{iw::tr(QStringLiteral("txt__100")), 1}, {iw::tr(QStringLiteral("txt__200")), 2},
                                  {iw::tr(QStringLiteral("txt__400")), 4}};
        for (const Choice& choice : sizes) {
            QWidget* entry = row(choice.text, choice.value == pngType(), [this, value = choice.value] { tapSize(value); });
            sizeRows_.append(entry);
            rows_->addWidget(entry);
        }
    }
    adjustSize();
}

QCoro::Task<std::optional<bool>> ExportDialog::show(QWidget* context) const {
    auto* dialog = new WindowsExportDialog(WindowsExportController::get(), pageList_);
    return ui::showDialog(context ? context->window() : nullptr, dialog, ui::Dismissible::No);
}

}  // namespace iw::plugin_note
