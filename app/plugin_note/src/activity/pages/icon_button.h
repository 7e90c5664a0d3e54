/*
 * Builds the small flat buttons of the note pages from an icon name, two sizes and a click action.
 */
#pragma once
// A flat button showing one of the note package's icons.

#include <QIcon>
#include <QToolButton>

#include <functional>

namespace iw::plugin_note {

// The button has no parent, so the caller must add it to a layout or set one. The action must not
// be empty: calling an empty std::function throws.
inline QToolButton* iconButton(const QString& icon, QSize area, QSize iconSize, std::function<void()> action) {
    auto* button = new QToolButton;
    button->setObjectName(icon);
    button->setIcon(QIcon(QStringLiteral(":/plugin_note/assets/icons/%1.svg").arg(icon)));
    button->setIconSize(iconSize);
    button->setFixedSize(area);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    QObject::connect(button, &QToolButton::clicked, button, [action = std::move(action)] { action(); });
    return button;
}

}  // namespace iw::plugin_note
