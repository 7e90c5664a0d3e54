/*
 * Builds a list row whose lower line is settled once, in the constructor: a progress bar when a
 * progress value is given, the subtitle otherwise. The row does not refresh itself, so a caller
 * with new values builds another row or works on the exposed child widgets. The two helper
 * functions return widgets without a parent, which the caller has to place in a layout.
 */
#include "assistant/ui/page/myscript_manager/language_row.h"

#include "lib_base/ui/tinted_icon.h"
#include "lib_base/ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace iw::assistant {

LanguageRow::LanguageRow(LanguageRowFields fields, QWidget* parent) : QWidget(parent), onTap_(std::move(fields.onTap)) {
    setMinimumHeight(kMinimumHeight);
    if (onTap_) setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(4);
    title_ = new QLabel(fields.title);
    title_->setFont(ui::bodyFontAt(15));
    texts->addWidget(title_);
    // Only one of progress_ and subtitle_ is made; the other stays null, so users of the accessors
    // have to check.
    if (fields.progress) {
        progress_ = new QProgressBar();
        progress_->setRange(0, 1000);
        // The bar counts in thousandths and the cast cuts the rest: 0.0126 gives 12.6 and shows as
        // 12.
        progress_->setValue(static_cast<int>(*fields.progress * 1000));
        progress_->setTextVisible(false);
        progress_->setFixedHeight(4);
        progress_->setStyleSheet(QStringLiteral("QProgressBar { background: #e6e6e6; border: none; }"
                                                "QProgressBar::chunk { background: %1; }")
                                     .arg(ui::uiTheme().primary.name()));
        texts->addWidget(progress_);
    } else {
        subtitle_ = new QLabel(fields.subtitle);
        subtitle_->setFont(ui::bodyFontAt(12));
        subtitle_->setStyleSheet(QStringLiteral("color: #888888;"));
        texts->addWidget(subtitle_);
    }
    layout->addLayout(texts, 1);
    if (fields.trailing) {
        trailing_ = fields.trailing;
        layout->addWidget(trailing_, 0, Qt::AlignVCenter);
    }
}

void LanguageRow::mouseReleaseEvent(QMouseEvent* event) {
    // The release must fall inside the row, so a press dragged off it does not count as a tap. A
    // click on a trailing button is taken by the button and does not arrive here.
    if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
    QWidget::mouseReleaseEvent(event);
}

QToolButton* iconButton(const QString& iconName, int size, std::function<void()> onClick) {
    auto* button = new QToolButton();
    button->setObjectName(iconName);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    const QString file = QStringLiteral(":/assistant/assets/images/") + iconName;
    button->setIcon(QIcon(QPixmap::fromImage(ui::renderSvg(file, QSize(size, size), 2.0, std::nullopt))));
    button->setIconSize(QSize(size, size));
    QObject::connect(button, &QToolButton::clicked, button, [onClick = std::move(onClick)] { onClick(); });
    return button;
}

QWidget* rowDivider() {
    auto* line = new QWidget();
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #eeeeee;"));
    return line;
}

}  // namespace iw::assistant
