/*
 * Shows a page's name, its route and its values as lines of text. The values are either the
 * route's parameters as they stand or a map the caller has already read. The constructor for the
 * first case delegates to the other, so build() runs once for each page.
 */
#include "lib_base/ui/stand_in_page.h"

#include "lib_base/ui/ui_theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace iw::ui {
namespace {

// The copy is sorted by key, which sets the order of the lines on the page.
QVariantMap parametersOf(const routing::RouteSettings& settings) {
    QVariantMap values;
    for (auto it = settings.parameters.cbegin(); it != settings.parameters.cend(); ++it) values.insert(it.key(), it.value());
    return values;
}

}  // namespace

StandInPage::StandInPage(QString pageName, const routing::RouteSettings& settings, QWidget* parent)
    : StandInPage(std::move(pageName), settings, parametersOf(settings), parent) {}

StandInPage::StandInPage(QString pageName, const routing::RouteSettings& settings, QVariantMap readValues,
                         QWidget* parent)
    : QWidget(parent), pageName_(std::move(pageName)), routeName_(settings.name), values_(std::move(readValues)) {
    build();
}

// Must run after the members are set, since it reads the names and values from them, and only
// once, as a widget takes just one layout.
void StandInPage::build() {
    // A child widget is see-through by default, so without this its parent would show behind the
    // text.
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* title = new QLabel(pageName_, this);
    QFont titleFont = uiTheme().bodyMedium;
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title);
    auto* route = new QLabel(routeName_, this);
    route->setTextInteractionFlags(Qt::TextSelectableByMouse);
    route->setWordWrap(true);
    layout->addWidget(route);
    for (auto it = values_.cbegin(); it != values_.cend(); ++it) {
        // A null value shows as "none", so it can be told from an empty string, which leaves the
        // line blank after the colon.
        const QString value = it.value().isNull() ? QStringLiteral("none") : it.value().toString();
        auto* line = new QLabel(it.key() + QStringLiteral(": ") + value, this);
        line->setWordWrap(true);
        layout->addWidget(line);
    }
    // The stretch takes up the spare height and keeps the lines together at the top.
    layout->addStretch(1);
}

}  // namespace iw::ui
