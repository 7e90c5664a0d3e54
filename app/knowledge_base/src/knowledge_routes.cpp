#include "knowledge_base/knowledge_routes.h"

#include "knowledge_base/module/knowledge_detail/knowledge_detail_panel.h"
#ifdef IW_DEVELOPER_PAGES
#include "knowledge_base/module/test_database/test_database_page.h"
#endif

#include "lib_base/ui/stand_in_page.h"

namespace iw::knowledge_base {
namespace {

QVariant optionalInteger(const std::optional<qint64>& value) { return value ? QVariant(*value) : QVariant(); }
QVariant optionalText(const std::optional<QString>& value) { return value ? QVariant(*value) : QVariant(); }

// The detail page reads its entry by unique id, or by row id when that is a number.
routing::RouteEntry knowledgeDetailRoute() {
    return routing::RouteEntry{
        .name = QStringLiteral("/knowledge_base/knowledge_detail"),
        .page = [](const routing::RouteSettings& settings) -> QWidget* {
            return new ui::StandInPage(QStringLiteral("KnowledgeDetailPage"), settings,
                                       {{QStringLiteral("uniqueId"), optionalText(settings.parameter(QStringLiteral("uniqueId")))},
                                        {QStringLiteral("initId"), optionalInteger(settings.integerParameter(QStringLiteral("initId")))}});
        }};
}

// The database test page in developer builds; a stand-in elsewhere.
routing::RouteEntry testDatabaseRoute() {
    const QString name = QStringLiteral("/knowledge_base/testDatabase");
#ifdef IW_DEVELOPER_PAGES
    return routing::RouteEntry{.name = name, .page = [](const routing::RouteSettings&) -> QWidget* { return new TestDatabasePage; }};
#else
    return routing::standInRoute(name, QStringLiteral("TestDatabasePage"));
#endif
}

}  // namespace

routing::RouteTable knowledgePages() {
    using routing::standInRoute;
    return {
        standInRoute(QStringLiteral("/knowledge_base/home"), QStringLiteral("KnowledgeHomePage")),
        standInRoute(QStringLiteral("/knowledge_base/knowledge_list"), QStringLiteral("KnowledgeListPage")),
        standInRoute(QStringLiteral("/knowledge_base/search"), QStringLiteral("SearchPage")),
        knowledgeDetailRoute(),
        standInRoute(QStringLiteral("/knowledge_base/test"), QStringLiteral("TestApiPage")),
        testDatabaseRoute(),
        standInRoute(QStringLiteral("/knowledge_base/testSync"), QStringLiteral("TestSyncPage")),
        standInRoute(QStringLiteral("/knowledge_base/take_photo"), QStringLiteral("TakePhotoPage")),
        standInRoute(QStringLiteral("/knowledge_base/ocr_help"), QStringLiteral("OcrHelpPage")),
        knowledgeDetailDialogRoute(),
    };
}

}  // namespace iw::knowledge_base
