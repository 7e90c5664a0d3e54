#include "knowledge_base/knowledge_routes.h"

#include "knowledge_base/knowledge_home_page.h"
#include "knowledge_base/module/knowledge_detail/knowledge_detail_page.h"
#include "knowledge_base/module/knowledge_detail/knowledge_detail_panel.h"
#include "knowledge_base/module/knowledge_list/knowledge_list_page.h"
#include "knowledge_base/module/ocr_help/ocr_help_page.h"
#include "knowledge_base/module/search/search_page.h"
#include "knowledge_base/module/take_photo/take_photo_page.h"
#include "knowledge_base/module/test_api/test_api_page.h"
#include "knowledge_base/module/test_database/test_database_page.h"
#include "knowledge_base/module/test_sync/test_sync_page.h"

namespace iw::knowledge_base {
namespace {

// The detail page reads its entry by unique id, or by row id when that is a number.
routing::RouteEntry knowledgeDetailRoute() {
    return routing::RouteEntry{
        .name = QStringLiteral("/knowledge_base/knowledge_detail"),
        .page = [](const routing::RouteSettings& settings) -> QWidget* {
            return new KnowledgeDetailPage(true, settings.integerParameter(QStringLiteral("initId")), settings.parameter(QStringLiteral("uniqueId")));
        },
        // The entry's edits live in the page until they are saved.
        .rebuiltOnLanguageChange = false};
}

// The list shows what the route's argument names: a base, a document path or a source type.
KnowledgeListInputs listInputsOf(const QVariant& argument) {
    if (argument.canConvert<db::KnowledgeBaseData>() && argument.metaType() == QMetaType::fromType<db::KnowledgeBaseData>()) {
        return {.baseData = argument.value<db::KnowledgeBaseData>()};
    }
    if (argument.typeId() == QMetaType::QString) return {.documentPath = argument.toString()};
    if (argument.typeId() == QMetaType::Int || argument.typeId() == QMetaType::LongLong) return {.sourceType = argument.toLongLong()};
    return {};
}

// A diagnostic page that takes nothing from its route; no control leads to it, only its name.
template <class Page>
routing::RouteEntry diagnosticRoute(const QString& name) {
    return routing::RouteEntry{.name = name, .page = [](const routing::RouteSettings&) -> QWidget* { return new Page; }};
}

}  // namespace

routing::RouteTable knowledgePages() {
    return {
        {.name = QStringLiteral("/knowledge_base/home"), .page = [](const routing::RouteSettings&) -> QWidget* { return new KnowledgeHomePage; }},
        {.name = QStringLiteral("/knowledge_base/knowledge_list"),
         .page = [](const routing::RouteSettings& settings) -> QWidget* { return new KnowledgeListPage(listInputsOf(settings.arguments), false, {}); }},
        {.name = QStringLiteral("/knowledge_base/search"), .page = [](const routing::RouteSettings&) -> QWidget* { return new SearchPage; }},
        knowledgeDetailRoute(),
        diagnosticRoute<TestApiPage>(QStringLiteral("/knowledge_base/test")),
        diagnosticRoute<TestDatabasePage>(QStringLiteral("/knowledge_base/testDatabase")),
        diagnosticRoute<TestSyncPage>(QStringLiteral("/knowledge_base/testSync")),
        {.name = QStringLiteral("/knowledge_base/take_photo"), .page = [](const routing::RouteSettings&) -> QWidget* { return new TakePhotoPage; }},
        {.name = QStringLiteral("/knowledge_base/ocr_help"), .page = [](const routing::RouteSettings&) -> QWidget* { return new OcrHelpPage; }},
        knowledgeDetailDialogRoute(),
    };
}

}  // namespace iw::knowledge_base
