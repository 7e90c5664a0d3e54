#pragma once
// The detail panel: over a 50 % black barrier, a panel 393 px wide and as high as the page on
// its right edge (page background, a faint shadow to its left) that slides in from beyond the
// edge with an ease-out curve in 300 ms. It holds the entry detail page for the route's
// "initId" or "uniqueId". A click on the barrier or a pop request asks the page, which closes
// the panel (with no result) once it may.

#include "lib_base/routing/pop_guard.h"
#include "lib_base/routing/route_entry.h"

#include <QPointer>
#include <QWidget>

namespace iw::knowledge_base {

class KnowledgeDetailPanel final : public QWidget, public routing::PopGuard {
    Q_OBJECT
public:
    static constexpr int kPanelWidth = 393;
    static constexpr int kTransitionMs = 300;

    KnowledgeDetailPanel(QWidget* detailPage, QWidget* parent = nullptr);
    QWidget* panel() const { return panel_; }
    bool allowPop() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* panel_;
    QPointer<QWidget> detailPage_;
    bool slid_ = false;
};

// The route "/detailDialog": the panel over the knowledge detail page of the route's parameters.
routing::RouteEntry knowledgeDetailDialogRoute();

}  // namespace iw::knowledge_base
