#include "assistant/ui/page/user_info/photo_sheet.h"

#include "lib_base/translation.h"
#include "lib_base/ui/dialog_presenter.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace iw::assistant {
namespace {

QPushButton* sheetRow(const QString& text) {
    auto* row = new QPushButton(text);
    row->setFlat(true);
    row->setMinimumHeight(52);
    row->setCursor(Qt::PointingHandCursor);
    row->setStyleSheet(QStringLiteral("QPushButton { border: none; font-size: 16px; } QPushButton:hover { background: #f0f0f0; }"));
    return row;
}

}  // namespace

PhotoSheet::PhotoSheet(QWidget* parent)
    : QDialog(parent),
      album_(sheetRow(iw::tr(QStringLiteral("assistant_buttons_album")))),
      cancel_(sheetRow(iw::tr(QStringLiteral("assistant_buttons_cancel")))) {
    setObjectName(QStringLiteral("photoSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    column->addWidget(album_);
    column->addWidget(cancel_);
    connect(album_, &QPushButton::clicked, this, [this] { ui::closeDialog(this, true); });
    connect(cancel_, &QPushButton::clicked, this, [this] { ui::closeDialog(this, std::nullopt); });
}

void PhotoSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Along the bottom of the owner's window.
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect area = owner->geometry();
        setGeometry(area.left(), area.bottom() - sizeHint().height(), area.width(), sizeHint().height());
    }
}

}  // namespace iw::assistant
