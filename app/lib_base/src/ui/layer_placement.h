#pragma once
// Keeps a layer widget over the whole of its parent, following the parent's size. With
// Stacking::AboveSiblings it also stays above every other child of the parent: it raises
// itself when a child is added or a sibling is raised.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace iw::ui {

enum class Stacking { AsRaised, AboveSiblings };

class LayerPlacement : public QObject {
    Q_OBJECT
public:
    LayerPlacement(QWidget* layer, Stacking stacking);

signals:
    void resized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchSibling(QObject* child);

    QWidget* layer_;
    Stacking stacking_;
};

}  // namespace iw::ui
