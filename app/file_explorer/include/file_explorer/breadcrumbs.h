#pragma once
// The breadcrumb line above a file view: the root folder's name, then one crumb per folder
// down to the current one, joined by " > ". When the line does not fit, crumbs from the middle
// give way to one "..." (the root and the last crumb never do); when even that does not fit,
// the line ends in an ellipsis. Each crumb opens its folder; "..." opens the current folder's
// parent.

#include "file_explorer/file_container_controller.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace iw::file_explorer {

struct Crumb {
    QString path;
    QString name;
    bool operator==(const Crumb&) const = default;
};

// The crumbs from the root down to the current path (the root alone when they are the same).
std::vector<Crumb> pathCrumbs(const QString& rootPath, const QString& currentPath);

// One piece of the line: a crumb's name, the overflow mark or a separator.
struct CrumbPiece {
    static constexpr int kOverflow = -1;
    static constexpr int kSeparator = -2;
    QString text;
    int crumb = kSeparator;  // the crumb's index, or one of the two marks
};

std::vector<CrumbPiece> crumbLine(const QStringList& names, const std::vector<int>& hidden);
QString lineText(const std::vector<CrumbPiece>& pieces);

struct CrumbFit {
    std::vector<int> hidden;
    std::vector<CrumbPiece> line;
    bool fits = false;  // false: the line is still wider than the room, and is cut
};
// The line within maxWidth, measured by the callback: at most one try per crumb, each hiding
// one more crumb from the middle of those still shown.
CrumbFit fitCrumbs(const QStringList& names, int maxWidth, const std::function<int(const QString&)>& measure);

class Breadcrumbs final : public QWidget {
    Q_OBJECT
public:
    explicit Breadcrumbs(QWidget* parent = nullptr);

    // onCrumb: the index of the tapped crumb; onOverflow: the "..." tap.
    void setCrumbs(QStringList names, std::function<void(int)> onCrumb, std::function<void()> onOverflow);
    const CrumbFit& fit() const { return fit_; }
    // The line as drawn now, with "…" at a cut.
    QString shownText() const;
    // The piece under a point, or null.
    const CrumbPiece* pieceAt(QPoint point) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refit();
    // Each drawn piece with its box; the text of a cut piece ends in "…".
    struct Drawn {
        QRect box;
        QString text;
        int piece;
    };
    std::vector<Drawn> layoutPieces() const;

    QStringList names_;
    std::function<void(int)> onCrumb_;
    std::function<void()> onOverflow_;
    CrumbFit fit_;
};

// The crumbs of the controller's current path, acting through it. Nothing without a root.
class PathCrumb final : public QWidget {
    Q_OBJECT
public:
    explicit PathCrumb(FileContainerController* controller, QWidget* parent = nullptr);

    void setPath(const std::optional<QString>& currentPath);
    const std::vector<Crumb>& crumbs() const { return crumbs_; }
    Breadcrumbs* line() const { return line_; }

private:
    QPointer<FileContainerController> controller_;
    std::vector<Crumb> crumbs_;
    Breadcrumbs* line_;
};

}  // namespace iw::file_explorer
