/*
 * Shows a dialog's name and the values handed to it as lines of text above an OK button. The
 * constructor builds it all at once, and the lines come in key order because a QVariantMap is
 * sorted.
 */
#include "lib_base/ui/stand_in_dialog.h"

#include "lib_base/ui/ui_theme.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace iw::ui {
namespace {

// A QVariantList of 1, 2 and 3 reads "1, 2, 3". Other types go through toString(), which gives an
// empty text where there is no conversion.
QString textOf(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantList) return value.toString();
    QStringList parts;
    for (const QVariant& part : value.toList()) parts.append(part.toString());
    return parts.join(QStringLiteral(", "));
}

}  // namespace

StandInDialog::StandInDialog(QString dialogName, QVariantMap values, QWidget* parent)
    : QDialog(parent), dialogName_(std::move(dialogName)), values_(std::move(values)) {
    setObjectName(QStringLiteral("standInDialog"));
    setMinimumWidth(360);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    auto* title = new QLabel(dialogName_, this);
    QFont titleFont = ui::uiTheme().bodyMedium;
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    title->setFont(titleFont);
    column->addWidget(title);
    // The loop reads the member, since the parameter has been moved from.
    for (auto it = values_.cbegin(); it != values_.cend(); ++it) {
        auto* line = new QLabel(it.key() + QStringLiteral(": ") + textOf(it.value()), this);
        line->setWordWrap(true);
        column->addWidget(line);
    }
    auto* close = new QPushButton(QStringLiteral("OK"), this);
    close->setObjectName(QStringLiteral("standInClose"));
    // OK ends in reject(), the same result as Escape, so the result does not tell the two apart.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    column->addWidget(close, 0, Qt::AlignRight);
}

}  // namespace iw::ui
