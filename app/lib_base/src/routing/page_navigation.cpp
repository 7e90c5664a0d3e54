#include "lib_base/routing/page_navigation.h"

#include "lib_base/alog.h"

namespace iw::routing {
namespace {

PageNavigation& installed() {
    static PageNavigation navigation;
    return navigation;
}

QCoro::Task<QVariant> noResult() { co_return QVariant(); }

}  // namespace

void installPageNavigation(PageNavigation navigation) { installed() = std::move(navigation); }

void pushRoute(int navigatorId, const QString& name, const QVariant& arguments) {
    if (!installed().push) {
        ALog(QStringLiteral("no navigation for the push of ") + name, ALogMode::warning);
        return;
    }
    installed().push(navigatorId, name, arguments);
}

void closePage(QWidget* page, const QVariant& result) {
    if (!installed().close) {
        ALog(QStringLiteral("no navigation to close a page"), ALogMode::warning);
        return;
    }
    installed().close(page, result);
}

void replacePage(QWidget* page, const QString& name, const QVariant& arguments) {
    if (!installed().replace) {
        ALog(QStringLiteral("no navigation for the replace by ") + name, ALogMode::warning);
        return;
    }
    installed().replace(page, name, arguments);
}

void pushFromPage(QWidget* page, const QString& name, const QVariant& arguments) {
    if (!installed().pushFrom) {
        ALog(QStringLiteral("no navigation for the push of ") + name, ALogMode::warning);
        return;
    }
    installed().pushFrom(page, name, arguments);
}

void replaceRoute(int navigatorId, const QString& name, const QVariant& arguments) {
    if (!installed().replaceRoute) {
        ALog(QStringLiteral("no navigation for the replace by ") + name, ALogMode::warning);
        return;
    }
    installed().replaceRoute(navigatorId, name, arguments);
}

QString currentRoute(int navigatorId) { return installed().currentRoute ? installed().currentRoute(navigatorId) : QString(); }

void popUntil(int navigatorId, const std::function<bool(const QString& routeName)>& predicate) {
    if (!installed().popUntil) {
        ALog(QStringLiteral("no navigation for a pop"), ALogMode::warning);
        return;
    }
    installed().popUntil(navigatorId, predicate);
}

QStringList history(int navigatorId) { return installed().history ? installed().history(navigatorId) : QStringList(); }

bool removeFirstRoute(int navigatorId, const QString& prefix) {
    if (!installed().removeFirstRoute) {
        ALog(QStringLiteral("no navigation to remove a route of ") + prefix, ALogMode::warning);
        return false;
    }
    return installed().removeFirstRoute(navigatorId, prefix);
}

void escapePage(QWidget* page) {
    if (!installed().escape) {
        ALog(QStringLiteral("no navigation to leave a page"), ALogMode::warning);
        return;
    }
    installed().escape(page);
}

bool canGoBackFrom(QWidget* page) { return installed().canGoBack && installed().canGoBack(page); }

QCoro::Task<QVariant> pushRouteForResult(int navigatorId, const QString& name, const QVariant& arguments) {
    if (!installed().pushForResult) {
        ALog(QStringLiteral("no navigation for the push of ") + name, ALogMode::warning);
        return noResult();
    }
    return installed().pushForResult(navigatorId, name, arguments);
}

QCoro::Task<QVariant> pushFromPageForResult(QWidget* page, const QString& name, const QVariant& arguments) {
    if (!installed().pushFromForResult) {
        ALog(QStringLiteral("no navigation for the push of ") + name, ALogMode::warning);
        return noResult();
    }
    return installed().pushFromForResult(page, name, arguments);
}

}  // namespace iw::routing
