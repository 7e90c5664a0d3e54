#include "file_explorer/file_routes.h"

#include "document/doc/epub/epub_page.h"
#include "document/doc/other/other_page.h"
#include "document/doc/pdf/pdf_page.h"
#include "file_explorer/file_kinds.h"
#include "file_explorer/file_reader_page.h"
#include "file_explorer/image_page.h"
#include "file_explorer/note_select_page.h"
#include "file_explorer/recent_file_page.h"
#include "file_explorer/search/search_page.h"
#include "file_explorer/vsk_view_page.h"
#include "lib_base/console.h"
#include "plugin_note/note_routes.h"

namespace iw::file_explorer {
namespace {

using routing::RouteEntry;
using routing::RouteSettings;

// A reader's page for the document's path and the page it opens at.
using ReaderPage = std::function<QWidget*(const RouteSettings& settings, const QString& path, int lastPage)>;

// The document readers take the file and the page they last showed (0 when none is given).
RouteEntry documentRoute(const QString& name, ReaderPage page, routing::RouteBinding binding = {}) {
    return RouteEntry{.name = name,
                      .page = [page = std::move(page)](const RouteSettings& settings) -> QWidget* {
                          const std::optional<QString> raw = settings.parameter(QStringLiteral("lastPageCache"));
                          printToStdout(QStringLiteral("lastPageCache ================ ") +
                                        raw.value_or(QStringLiteral("null")));
                          const qint64 lastPage = settings.integerParameter(QStringLiteral("lastPageCache")).value_or(0);
                          return page(settings, settings.parameter(QStringLiteral("path")).value_or(QString()),
                                      static_cast<int>(lastPage));
                      },
                      .binding = std::move(binding)};
}

QWidget* pdfReader(const RouteSettings& /*settings*/, const QString& path, int lastPage) {
    return document::buildPDFPage(path, lastPage);
}

QWidget* epubReader(const RouteSettings& /*settings*/, const QString& path, int lastPage) {
    return document::epub::buildEPubPage(path, lastPage);
}

QWidget* otherReader(const RouteSettings& /*settings*/, const QString& path, int lastPage) {
    return document::other::buildOtherPage(path, lastPage);
}

QString text(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

}  // namespace

RouteEntry feedbackRoute() { return routing::standInRoute(QStringLiteral("/feedback"), QStringLiteral("FeedbackPage")); }

routing::RouteTable fileExplorerPages() {
    using routing::standInRoute;
    return {
        RouteEntry{.name = QStringLiteral("/searchPage"), .page = [](const RouteSettings&) -> QWidget* { return new SearchPage; }},
        RouteEntry{.name = QStringLiteral("/fileViewPage"), .page = [](const RouteSettings& settings) -> QWidget* {
                        return new FileReaderPage(settings.parameter(QStringLiteral("path")).value_or(QString()));
                    }},
        RouteEntry{.name = QStringLiteral("/recentPage"), .page = [](const RouteSettings&) -> QWidget* { return new RecentFilePage; }},
        plugin_note::noteMainRoute(QStringLiteral("/noteMainView")),
        RouteEntry{.name = QStringLiteral("/noteSelectPage"), .page = [](const RouteSettings&) -> QWidget* { return new NoteSelectPage; }},
        documentRoute(QStringLiteral("/doc_pdfView"), pdfReader, document::pdfRouteBinding()),
        documentRoute(QStringLiteral("/doc_epubView"), epubReader, document::epub::epubRouteBinding()),
        documentRoute(QStringLiteral("/doc_otherView"), otherReader, document::other::otherRouteBinding()),
        RouteEntry{.name = QStringLiteral("/imageView"), .page = [](const RouteSettings& settings) -> QWidget* {
                        return new ImagePage(settings.parameter(QStringLiteral("path")).value_or(QString()));
                    }},
        RouteEntry{.name = QStringLiteral("/vskView"), .page = [](const RouteSettings& settings) -> QWidget* {
                        return new VskViewPage(settings.parameter(QStringLiteral("path")).value_or(QString()));
                    }},
        standInRoute(QStringLiteral("/textPreview"), QStringLiteral("TextPreviewPage")),
        standInRoute(QStringLiteral("/responsive_home"), QStringLiteral("ResponsiveHomePage")),
        standInRoute(QStringLiteral("/recycleBin"), QStringLiteral("RecycleBinPage")),
        standInRoute(QStringLiteral("/shareList"), QStringLiteral("ShareListPage")),
        standInRoute(QStringLiteral("/netNotePage"), QStringLiteral("NetNotePage")),
        standInRoute(QStringLiteral("/fileDetail"), QStringLiteral("FileDetailPage")),
        standInRoute(QStringLiteral("/foldPicker"), QStringLiteral("FoldPickerPage")),
        standInRoute(QStringLiteral("/localFile"), QStringLiteral("LocalFilePage")),
        standInRoute(QStringLiteral("/search"), QStringLiteral("SearchPage")),
        feedbackRoute(),
    };
}

QString getOpenFileRoute(const QString& path, const QVariantMap& arguments, std::optional<int> windowId) {
    const QString window = QString::number(windowId.value_or(0));
    const QVariant page = arguments.value(QStringLiteral("page"));
    const bool hasPage = arguments.contains(QStringLiteral("page")) && !page.isNull();
    const FileEntity file = SFile::fromPath(path);
    if (isNote(file)) {
        routing::QueryPairs pairs{{QStringLiteral("notePath"), path},
                                  {QStringLiteral("noteRootPath"), text(arguments.value(QStringLiteral("noteRootPath")))},
                                  {QStringLiteral("myscriptPath"), text(arguments.value(QStringLiteral("myscriptPath")))},
                                  {QStringLiteral("windowsId"), window}};
        if (hasPage) pairs.append({QStringLiteral("pageNum"), page.toString()});
        return routing::routeWithQuery(QStringLiteral("/noteMainView"), pairs);
    }
    if (isImage(file))
        return routing::routeWithQuery(QStringLiteral("/imageView"),
                                       {{QStringLiteral("path"), path}, {QStringLiteral("windowsId"), window}});
    if (isPdfViewSupport(file)) {
        routing::QueryPairs pairs{{QStringLiteral("path"), path}, {QStringLiteral("windowsId"), window}};
        if (hasPage) pairs.append({QStringLiteral("lastPageCache"), page.toString()});
        return routing::routeWithQuery(QStringLiteral("/doc_pdfView"), pairs);
    }
    return routing::routeWithQuery(QStringLiteral("/fileViewPage"), {{QStringLiteral("path"), path}});
}

}  // namespace iw::file_explorer
