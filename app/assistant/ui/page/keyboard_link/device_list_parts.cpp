#include "assistant/ui/page/keyboard_link/device_list_parts.h"

#include "assistant/ui/divided_block.h"
#include "lib_base/translation.h"
#include "lib_base/ui/rotate_widget.h"
#include "lib_base/ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QIcon>
#include <QVBoxLayout>

namespace iw::assistant::device_parts {
namespace {

const QString kRefreshIcon = QStringLiteral(":/assistant/assets/images/ic_refresh.svg");

// A widget that runs an action when pressed.
class Tappable : public QWidget {
public:
    explicit Tappable(std::function<void()> onTap) : onTap_(std::move(onTap)) {
        if (onTap_) setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (onTap_ && rect().contains(event->position().toPoint())) onTap_();
        QWidget::mouseReleaseEvent(event);
    }

private:
    std::function<void()> onTap_;
};

QPushButton* textButton(const RowButton& button) {
    auto* made = new QPushButton(button.text);
    made->setObjectName(button.objectName);
    made->setFlat(true);
    made->setCursor(Qt::PointingHandCursor);
    made->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 4px 8px; }").arg(ui::uiTheme().primary.name()));
    QObject::connect(made, &QPushButton::clicked, made, [press = button.onPress] {
        if (press) press();
    });
    return made;
}

}  // namespace

QLabel* note(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setFont(ui::bodyFontAt(12));
    label->setStyleSheet(QStringLiteral("color: #888888;"));
    return label;
}

QLabel* heading(const QString& text) {
    auto* label = new QLabel(text);
    QFont font = ui::bodyFontAt(14);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QWidget* refreshRow(const QString& headingText, bool searching, std::function<void()> onRefresh) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 8, 0, 8);
    line->addWidget(heading(headingText));
    line->addStretch(1);
    auto* refresh = new Tappable(std::move(onRefresh));
    refresh->setObjectName(QStringLiteral("refresh"));
    auto* control = new QHBoxLayout(refresh);
    control->setContentsMargins(0, 0, 0, 0);
    control->setSpacing(4);
    control->addWidget(new QLabel(iw::tr(QStringLiteral("assistant_refresh"))));
    if (searching) {
        auto* turning = new ui::RotateWidget(kRefreshIcon, 20);
        turning->setObjectName(QStringLiteral("refreshTurning"));
        control->addWidget(turning);
    } else {
        auto* icon = new QLabel;
        icon->setPixmap(QIcon(kRefreshIcon).pixmap(20, 20));
        icon->setFixedSize(20, 20);
        control->addWidget(icon);
    }
    line->addWidget(refresh);
    return row;
}

QWidget* deviceRow(const QString& name, const QStringList& lines, std::vector<RowButton> buttons, std::function<void()> onTap,
                   const QString& objectName) {
    auto* row = new Tappable(std::move(onTap));
    row->setObjectName(objectName);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 12, 8, 12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new QLabel(name);
    title->setFont(ui::bodyFontAt(15));
    texts->addWidget(title);
    for (const QString& text : lines) {
        auto* small = new QLabel(text);
        small->setFont(ui::bodyFontAt(12));
        small->setStyleSheet(QStringLiteral("color: #888888;"));
        texts->addWidget(small);
    }
    layout->addLayout(texts, 1);
    for (const RowButton& button : buttons) layout->addWidget(textButton(button));
    return row;
}

QWidget* card(const std::vector<QWidget*>& rows) { return dividedBlock(rows); }

}  // namespace iw::assistant::device_parts
