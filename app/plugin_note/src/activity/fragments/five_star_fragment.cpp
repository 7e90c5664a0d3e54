/*
 * Shows the five-star marks as a scrolling grid of cells, or one centred text when there are none.
 * The fragment keeps no copy of the data: when the controller emits updated(), rebuild() throws
 * the old content away and builds it anew from the controller's state. StarGrid does its own
 * geometry, using one routine both to report its height and to move the cells.
 */
#include "plugin_note/activity/fragments/five_star_fragment.h"

#include "plugin_note/activity/fragments/title_fragment.h"
#include "plugin_note/activity/widgets/five_star_item_widget.h"

#include "lib_base/translation.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace iw::plugin_note {
namespace {

constexpr int cellMaxWidth = 200;
constexpr int cellGap = 4;

// The cells in as many columns of at most 200 as the width needs, 4 apart.
class StarGrid final : public QWidget {
public:
    explicit StarGrid(QWidget* parent) : QWidget(parent) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Makes the enclosing layout ask heightForWidth(), since the height depends on how many
        // columns fit.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // Just records the cell; it gets its position at the next resize, and its owner is the parent
    // given by the caller.
    void add(FiveStarItemWidget* cell) { cells_.append(cell); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(width, false); }
    QSize sizeHint() const override { return QSize(cellMaxWidth * 2, place(cellMaxWidth * 2, false)); }

protected:
    void resizeEvent(QResizeEvent*) override { place(width(), true); }

private:
    // Returns the height needed for the width, and moves the cells as well when move is true.
    // Measuring and placing share the arithmetic, so they cannot disagree.
    int place(int width, bool move) const {
        // Rounds (width + 4) / 204 up, so cells shrink and do not exceed 200. Width 404 gives 2
        // columns of 200; width 405 gives 3 columns of 132.
        const int columns = std::max(1, (width + cellGap + cellMaxWidth + cellGap - 1) / (cellMaxWidth + cellGap));
        const int cellWidth = std::max(1, (width - cellGap * (columns - 1)) / columns);
        for (qsizetype i = 0; move && i < cells_.size(); ++i) {
            const int column = int(i % columns);
            const int row = int(i / columns);
            cells_[i]->setGeometry(column * (cellWidth + cellGap), row * (FiveStarItemWidget::cellHeight + cellGap), cellWidth,
                                   FiveStarItemWidget::cellHeight);
        }
        const int rows = int((cells_.size() + columns - 1) / columns);
        // Five cells in two columns take 3 rows and 2 gaps. With no cells the max() keeps the gap
        // count from going negative, and the height is 0.
        return rows * FiveStarItemWidget::cellHeight + std::max(0, rows - 1) * cellGap;
    }

    QList<FiveStarItemWidget*> cells_;
};

}  // namespace

FiveStarFragment::FiveStarFragment(std::shared_ptr<FiveStarController> controller, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(controller_.get(), &CatalogTabController::updated, this, &FiveStarFragment::rebuild);
    rebuild();
}

void FiveStarFragment::rebuild() {
    discardCatalogContent(content_);
    const FiveStarState& state = controller_->state;
    // Loading matters just for an empty list; during a reload, entries still in the state stay on
    // show.
    if (state.fiveStarList.isEmpty()) {
        content_ = catalogEmptyText(iw::tr(state.isLoading ? QStringLiteral("txt_loading") : QStringLiteral("txt_no_five_star")), this);
    } else {
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        auto* grid = new StarGrid(holder);
        // A raw pointer is enough for the click handlers: they belong to cells under this
        // fragment, which holds the shared pointer.
        FiveStarController* controller = controller_.get();
        for (const note::FiveStarEntity& star : state.fiveStarList)
            grid->add(new FiveStarItemWidget(star, [this, controller, star] { controller->onFiveStarClick(this, star); }, grid));
        column->addWidget(grid);
        // Takes up the spare height, so that a short grid stays at the top.
        column->addStretch(1);
        content_ = catalogScrollArea(this, holder);
    }
    layout()->addWidget(content_);
}

// Searches the widget tree, which works because discardCatalogContent() detaches the old cells
// before the new ones are made.
QList<FiveStarItemWidget*> FiveStarFragment::cells() const { return findChildren<FiveStarItemWidget*>(); }

QString FiveStarFragment::emptyText() const {
    const auto* label = qobject_cast<const QLabel*>(content_);
    return label ? label->text() : QString();
}

}  // namespace iw::plugin_note
