#pragma once
// The sync button's tooltip: a rich-text popup of our own whose links can be clicked. At most
// 500 px wide, small white text with 1.2 line height on the primary colour; it stays while the
// pointer is over it or over its anchor widget, and hides shortly after both are left.

#include "ui/sync_button/sync_state.h"

#include <QLabel>
#include <QPointer>

namespace iw::shell {

class SyncTooltip final : public QLabel {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 500;

    explicit SyncTooltip(QWidget* anchor);

    void setSpans(QList<TooltipSpan> spans);
    const QList<TooltipSpan>& spans() const { return spans_; }
    // The spans' text, links included, without markup.
    QString plainText() const;
    // Runs the action of the n-th span (a click on its link).
    void activate(int span);

    void showBesideAnchor();
    void hideUnlessHovered();

protected:
    void leaveEvent(QEvent* event) override;

private:
    QPointer<QWidget> anchor_;
    QList<TooltipSpan> spans_;
};

}  // namespace iw::shell
