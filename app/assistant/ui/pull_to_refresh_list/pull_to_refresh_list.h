#pragma once
// A list of row widgets that refreshes when pulled down: pressing on the list while it is
// scrolled to its top and dragging down opens a gap with the refresh mark; letting go beyond
// kTriggerDistance asks for a refresh (refreshRequested) and holds the mark until the page's
// RefreshController says the refresh is done. A shorter pull, and the end of a refresh, spring
// back with the shared pull spring. No loading of further pages. UI thread only.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

class QLabel;
class QVBoxLayout;

namespace iw::assistant {

// Held by a page's controller: the controller ends the list's refresh through it.
class RefreshController : public QObject {
    Q_OBJECT
public:
    void refreshCompleted() { emit completed(); }

signals:
    void completed();
};

class PullToRefreshList : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kTriggerDistance = 64;

    explicit PullToRefreshList(QWidget* parent = nullptr);

    void setController(RefreshController* controller);
    // Replaces the rows (the list owns them), with a thin divider between two rows when asked
    // and `spacing` pixels between them.
    void setRows(const QList<QWidget*>& rows, bool dividers = true, int spacing = 0);
    const QList<QWidget*>& rows() const { return rows_; }
    bool isRefreshing() const { return refreshing_; }
    // The height of the pulled gap above the rows.
    int pullOffset() const;

signals:
    void refreshRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setOffset(double offset);
    void springBack();
    void endRefresh();

    QWidget* content_;
    QVBoxLayout* column_;
    QLabel* mark_;
    QList<QWidget*> rows_;
    QList<QWidget*> dividers_;
    QPointer<RefreshController> controller_;
    bool refreshing_ = false;
    bool pulling_ = false;
    int pressY_ = 0;
    double offset_ = 0;
    double springStart_ = 0;
    QElapsedTimer springClock_;
    QTimer springTimer_;
};

}  // namespace iw::assistant
