#include "file_explorer/breadcrumbs.h"

#include "lib_base/ui/ui_theme.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace iw::file_explorer {
namespace {

const QString kSeparatorText = QStringLiteral(" > ");
const QString kOverflowText = QStringLiteral("...");
const QString kEllipsis = QStringLiteral("…");

QFont crumbFont() {
    QFont font = ui::bodyFontAt(16);
    font.setWeight(QFont::Medium);
    return font;
}

}  // namespace

std::vector<Crumb> pathCrumbs(const QString& rootPath, const QString& currentPath) {
    std::vector<Crumb> crumbs{{rootPath, QFileInfo(rootPath).fileName()}};
    QString relative = QDir(rootPath).relativeFilePath(currentPath);
    if (relative == QStringLiteral(".")) relative.clear();
    for (const QString& piece : relative.split(u'/', Qt::SkipEmptyParts))
        crumbs.push_back({crumbs.back().path + u'/' + piece, piece});
    return crumbs;
}

std::vector<CrumbPiece> crumbLine(const QStringList& names, const std::vector<int>& hidden) {
    std::vector<CrumbPiece> pieces;
    bool overflowShown = false;
    const int count = static_cast<int>(names.size());
    for (int i = 0; i < count; ++i) {
        const bool isHidden = i > 0 && i < count - 1 && std::find(hidden.begin(), hidden.end(), i) != hidden.end();
        if (isHidden) {
            if (overflowShown) continue;
            overflowShown = true;
            pieces.push_back({kOverflowText, CrumbPiece::kOverflow});
            pieces.push_back({kSeparatorText, CrumbPiece::kSeparator});
            continue;
        }
        pieces.push_back({names[i], i});
        if (i < count - 1) pieces.push_back({kSeparatorText, CrumbPiece::kSeparator});
    }
    return pieces;
}

QString lineText(const std::vector<CrumbPiece>& pieces) {
    QString text;
    for (const CrumbPiece& piece : pieces) text += piece.text;
    return text;
}

CrumbFit fitCrumbs(const QStringList& names, int maxWidth, const std::function<int(const QString&)>& measure) {
    CrumbFit fit;
    const int count = static_cast<int>(names.size());
    for (int attempt = 0; attempt < std::max(count, 1); ++attempt) {
        fit.line = crumbLine(names, fit.hidden);
        fit.fits = measure(lineText(fit.line)) <= maxWidth;
        if (fit.fits) break;
        std::vector<int> shown;
        for (int i = 0; i < count; ++i)
            if (std::find(fit.hidden.begin(), fit.hidden.end(), i) == fit.hidden.end()) shown.push_back(i);
        if (shown.empty()) break;
        int pick = shown[shown.size() / 2];
        if (pick == shown.back()) pick -= 1;
        if (pick >= 0 && std::find(fit.hidden.begin(), fit.hidden.end(), pick) == fit.hidden.end()) fit.hidden.push_back(pick);
    }
    return fit;
}

Breadcrumbs::Breadcrumbs(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("breadcrumbs"));
    setFont(crumbFont());
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Breadcrumbs::setCrumbs(QStringList names, std::function<void(int)> onCrumb, std::function<void()> onOverflow) {
    names_ = std::move(names);
    onCrumb_ = std::move(onCrumb);
    onOverflow_ = std::move(onOverflow);
    refit();
    updateGeometry();
}

void Breadcrumbs::refit() {
    const QFontMetrics metrics(font());
    fit_ = fitCrumbs(names_, width(), [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
    update();
}

std::vector<Breadcrumbs::Drawn> Breadcrumbs::layoutPieces() const {
    const QFontMetrics metrics(font());
    std::vector<Drawn> drawn;
    int x = 0;
    for (std::size_t i = 0; i < fit_.line.size(); ++i) {
        const QString& text = fit_.line[i].text;
        const int advance = metrics.horizontalAdvance(text);
        if (x + advance > width()) {
            // The cut: what is left of the room, ending in the ellipsis.
            const QString cut = metrics.elidedText(text + kEllipsis, Qt::ElideRight, width() - x);
            const QString shown = cut.isEmpty() ? QString() : cut;
            if (!shown.isEmpty()) drawn.push_back({QRect(x, 0, metrics.horizontalAdvance(shown), height()), shown, int(i)});
            break;
        }
        drawn.push_back({QRect(x, 0, advance, height()), text, int(i)});
        x += advance;
    }
    return drawn;
}

QString Breadcrumbs::shownText() const {
    QString text;
    for (const Drawn& piece : layoutPieces()) text += piece.text;
    return text;
}

const CrumbPiece* Breadcrumbs::pieceAt(QPoint point) const {
    for (const Drawn& piece : layoutPieces())
        if (piece.box.contains(point)) return &fit_.line[piece.piece];
    return nullptr;
}

QSize Breadcrumbs::sizeHint() const {
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(lineText(crumbLine(names_, {}))), metrics.height() + 8);
}

QSize Breadcrumbs::minimumSizeHint() const { return QSize(0, QFontMetrics(font()).height() + 8); }

void Breadcrumbs::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(ui::uiTheme().primary);
    for (const Drawn& piece : layoutPieces()) painter.drawText(piece.box, Qt::AlignLeft | Qt::AlignVCenter, piece.text);
}

void Breadcrumbs::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refit();
}

void Breadcrumbs::mouseMoveEvent(QMouseEvent* event) {
    const CrumbPiece* piece = pieceAt(event->position().toPoint());
    setCursor(piece && piece->crumb != CrumbPiece::kSeparator ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void Breadcrumbs::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const CrumbPiece* piece = pieceAt(event->position().toPoint());
    if (!piece) return;
    if (piece->crumb == CrumbPiece::kOverflow) {
        if (onOverflow_) onOverflow_();
    } else if (piece->crumb >= 0 && onCrumb_) {
        onCrumb_(piece->crumb);
    }
}

PathCrumb::PathCrumb(FileContainerController* controller, QWidget* parent)
    : QWidget(parent), controller_(controller), line_(new Breadcrumbs(this)) {
    setObjectName(QStringLiteral("pathCrumb"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(line_);
}

void PathCrumb::setPath(const std::optional<QString>& currentPath) {
    const std::optional<FileEntity>& root = controller_ ? controller_->rootDirectory() : std::nullopt;
    crumbs_ = root && currentPath ? pathCrumbs(root->path(), *currentPath) : std::vector<Crumb>{};
    QStringList names;
    for (const Crumb& crumb : crumbs_) names << crumb.name;
    QPointer<PathCrumb> self(this);
    line_->setCrumbs(
        names,
        [self](int index) {
            if (self && self->controller_) self->controller_->openDirectory(SDirectory::fromPath(self->crumbs_.at(index).path));
        },
        [self] {
            if (!self || !self->controller_ || self->crumbs_.empty()) return;
            self->controller_->openDirectory(SDirectory::fromPath(QFileInfo(self->crumbs_.back().path).path()));
        });
}

}  // namespace iw::file_explorer
