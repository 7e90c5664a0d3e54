#pragma once
// The share sheet for files another application handed over: on the window's bottom edge, the
// title "Share N Files", the transfer to a tablet and, signed in, the import into the sync
// folder. "content://" addresses are resolved first, in order; while they resolve (and when
// nothing resolved) the sheet shows a progress indicator. An entry closes the sheet with a
// result and then transfers or imports the resolved paths.
//
// toTransfer: with the direct transfer page open (current or below others) the routes above it
// close and its list is replaced; otherwise "/transfer" opens with the paths and the shared
// media are forgotten when it closes. toImport: back home, the file tab, and the file browser
// in move mode with the entries as a copy to import. UI thread only.

#include <QDialog>
#include <QStringList>
#include <qcoro/qcorotask.h>

class QLabel;
class QToolButton;

namespace iw::shell {

class ShareFileDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 560;
    static constexpr int kProgressSize = 48;

    explicit ShareFileDialog(QStringList paths, QWidget* parent = nullptr);

    const QStringList& resolvedPaths() const { return resolved_; }
    bool isResolving() const { return resolving_; }
    QLabel* title() const { return title_; }
    QToolButton* transferEntry() const { return transfer_; }
    QToolButton* importEntry() const { return import_; }
    QWidget* progress() const { return progress_; }

signals:
    void resolved();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> resolve(QStringList paths);
    void render();
    void placeOnBottomEdge();
    void choose(bool import);

    QStringList resolved_;
    bool resolving_ = true;
    QLabel* title_;
    QToolButton* transfer_;
    QToolButton* import_;
    QWidget* progress_;
    QWidget* entries_;
};

// Shows the sheet for the one path; the shared media are forgotten when it closes without a result.
QCoro::Task<> openFileHandler(QString path);
QCoro::Task<> toTransfer(QStringList paths);
QCoro::Task<> toImport(QStringList paths);
// The direct transfer page's controller is registered.
bool isPageOpened();
// The current route is "/transfer" or "/transfer?…".
bool isCurrentPage();

}  // namespace iw::shell
