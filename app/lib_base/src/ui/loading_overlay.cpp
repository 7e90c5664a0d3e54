/*
 * Covers a window with a tinted mask, a spinner and a status text while the shared
 * LoadingIndicator is showing. Callers change the indicator through show and dismiss, and its
 * changed signal makes each overlay's render copy the state into its widgets. The paint and mouse
 * handlers read the mask and the tap rule straight from the indicator, so the overlay stores no
 * state of its own.
 */
#include "lib_base/ui/loading_overlay.h"

#include "layer_placement.h"
#include "lib_base/ui/loading_spinner.h"
#include "lib_base/ui/ui_theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace iw::ui {

LoadingIndicator& LoadingIndicator::instance() {
    static LoadingIndicator* indicator = new LoadingIndicator;  // outlives every window
    return *indicator;
}

// A second call replaces the text, mask and tap rule of the first. Calls are not counted, so a
// single dismiss ends the loading however many came before it.
void LoadingIndicator::show(const QString& status, LoadingMask mask, TapToClose tap) {
    showing_ = true;
    status_ = status;
    mask_ = mask;
    tap_ = tap;
    emit changed();
}

void LoadingIndicator::dismiss() {
    if (!showing_) return;
    showing_ = false;
    emit changed();
}

LoadingOverlay::LoadingOverlay(QWidget* window) : QWidget(window) {
    new LayerPlacement(this, Stacking::AsRaised);
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setAlignment(Qt::AlignCenter);
    column->setSpacing(12);
    spinner_ = new LoadingSpinner(this);
    status_ = new QLabel(this);
    status_->setAlignment(Qt::AlignCenter);
    status_->setFont(uiTheme().bodyMedium);
    column->addWidget(spinner_, 0, Qt::AlignHCenter);
    column->addWidget(status_, 0, Qt::AlignHCenter);
    connect(&LoadingIndicator::instance(), &LoadingIndicator::changed, this, &LoadingOverlay::render);
    // Picks up a loading state that began before this overlay existed.
    render();
}

QString LoadingOverlay::statusText() const { return status_->text(); }

void LoadingOverlay::render() {
    const LoadingIndicator& indicator = LoadingIndicator::instance();
    status_->setText(indicator.status());
    QPalette palette = status_->palette();
    palette.setColor(QPalette::WindowText, indicator.mask() == LoadingMask::Dark ? Qt::white : QColor(0x1F, 0x1F, 0x1F));
    status_->setPalette(palette);
    setVisible(indicator.isShowing());
    if (indicator.isShowing()) {
        // The AsRaised placement does not restack the layer, so it is raised here, above siblings
        // added since. Taking the focus sends key presses to keyPressEvent, which swallows them.
        raise();
        setFocus();
        update();
    }
}

void LoadingOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool dark = LoadingIndicator::instance().mask() == LoadingMask::Dark;
    painter.fillRect(rect(), dark ? QColor(0, 0, 0, 128) : QColor(255, 255, 255, 153));
}

// The mask is modal: it takes every press, and a tap closes it when it was raised that way.
void LoadingOverlay::mousePressEvent(QMouseEvent* event) { event->accept(); }

void LoadingOverlay::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (LoadingIndicator::instance().tapToClose() == TapToClose::Yes) LoadingIndicator::instance().dismiss();
}

void LoadingOverlay::keyPressEvent(QKeyEvent* event) { event->accept(); }

}  // namespace iw::ui
