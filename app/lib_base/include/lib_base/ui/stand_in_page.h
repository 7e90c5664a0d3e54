#pragma once
// The page of a route whose screen is not built yet: it names the page and shows the route's
// name and parameters, so navigation to it can be seen and tested.

#include "lib_base/routing/route_entry.h"

#include <QVariantMap>
#include <QWidget>

namespace iw::ui {

class StandInPage : public QWidget {
    Q_OBJECT
public:
    // Shows the route's own parameters.
    StandInPage(QString pageName, const routing::RouteSettings& settings, QWidget* parent = nullptr);
    // Shows the values the page reads from its route, as the real page would take them
    // (a null value reads "none").
    StandInPage(QString pageName, const routing::RouteSettings& settings, QVariantMap readValues,
                QWidget* parent = nullptr);

    const QString& pageName() const { return pageName_; }
    const QString& routeName() const { return routeName_; }
    const QVariantMap& values() const { return values_; }

private:
    void build();

    QString pageName_;
    QString routeName_;
    QVariantMap values_;
};

}  // namespace iw::ui
