#pragma once
// The dark action bar at the bottom of the local file and text preview pages: its buttons
// spread evenly, each an icon above a label, light on dark navy. UI thread only.

#include <QIcon>
#include <QToolButton>
#include <QWidget>

namespace iw::assistant {

// One button of the bar: the icon above the label.
QToolButton* bottomMenuButton(const QIcon& icon, const QString& label);

class BottomMenuBar : public QWidget {
    Q_OBJECT
public:
    explicit BottomMenuBar(const QList<QWidget*>& children, QWidget* parent = nullptr);

    const QList<QWidget*>& items() const { return items_; }

private:
    QList<QWidget*> items_;
};

}  // namespace iw::assistant
