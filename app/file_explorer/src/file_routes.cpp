/*
 * Ties route names to the pages they open, and builds the route string for a given file.
 * getOpenFileRoute() writes a name and query parameters; the factories in fileExplorerPages() read
 * those parameters back when the route is shown. The two sides share nothing but the spelling of
 * names such as "path" and "lastPageCache", so a rename has to be made on both. A missing path
 * reaches the reader and viewer pages as an empty string.
 */
#include "file_explorer/file_routes.h"

#include "assistant/ui/page/file_detail/file_detail_page.h"
#include "assistant/ui/page/fold_picker/fold_picker_page.h"
#include "assistant/ui/page/local_file/local_file_page.h"
#include "assistant/ui/page/recycle_bin/recycle_bin_page.h"
#include "assistant/ui/page/search/search_page.h"
#include "assistant/ui/page/small/responsive_home_page.h"
#include "assistant/ui/page/small/small_pages.h"
#include "assistant/ui/page/text_preview/text_preview_page.h"
#include "document/doc/epub/epub_page.h"
#include "document/doc/other/other_page.h"
#include "document/doc/pdf/pdf_page.h"
#include "file_explorer/file_kinds.h"
#include "file_explorer/file_reader_page.h"
#include "file_explorer/image_page.h"
#include "file_explorer/note_select_page.h"
#include "file_explorer/pages/feedback/feedback_logic.h"
#include "file_explorer/pages/feedback/feedback_page.h"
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
    // The init-capture moves the reader into the lambda, so the returned entry owns it after this
    // call ends. Designated initializers have to follow the order in which RouteEntry declares its
    // fields.
    return RouteEntry{.name = name,
                      .page = [page = std::move(page)](const RouteSettings& settings) -> QWidget* {
                          // Read as text as well as a number so that the log tells an absent
                          // parameter ("null") from a given 0.
                          const std::optional<QString> raw = settings.parameter(QStringLiteral("lastPageCache"));
                          printToStdout(QStringLiteral("lastPageCache ================ ") +
                                        raw.value_or(QStringLiteral("null")));
                          // No usable integer means page 0; "lastPageCache=12" hands 12 to the
                          // reader.
                          const qint64 lastPage = settings.integerParameter(QStringLiteral("lastPageCache")).value_or(0);
                          return page(settings, settings.parameter(QStringLiteral("path")).value_or(QString()),
                                      static_cast<int>(lastPage));
                      },
                      .binding = std::move(binding),
                      .rebuiltOnLanguageChange = false};
}

// The three readers ignore the settings; the parameter is there to match ReaderPage, which lets
// documentRoute() wrap them all alike.
QWidget* pdfReader(const RouteSettings& /*settings*/, const QString& path, int lastPage) {
    return document::buildPDFPage(path, lastPage);
}

QWidget* epubReader(const RouteSettings& /*settings*/, const QString& path, int lastPage) {
    return document::epub::buildEPubPage(path, lastPage);
}

QWidget* otherReader(const RouteSettings& /*settings*/, const QString& path, int lastPage) {
    return document::other::buildOtherPage(path, lastPage);
}

// QVariantMap::value() gives an invalid variant for an absent key, and isNull() is true for it, so
// absent and null arguments both become an empty string.
QString text(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

}  // namespace

// Builds the feedback entry on its own, by value; fileExplorerPages() puts one into its table
// through this same function.
RouteEntry feedbackRoute() {
    return RouteEntry{.name = QStringLiteral("/feedback"),
                      .page = [](const RouteSettings&) -> QWidget* { return new FeedbackPage; },
                      .binding = &feedbackBinding};
}

// The factories written out here create a new page at each call and give it no parent, so whoever
// invokes them has to take ownership. Two entries look alike but differ: "/searchPage" opens the
// SearchPage of this namespace, "/search" the assistant's.
routing::RouteTable fileExplorerPages() {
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
        // The assistant's pages the file browser's table opens on the main navigator.
        RouteEntry{.name = QStringLiteral("/textPreview"), .page = [](const RouteSettings& settings) -> QWidget* {
                        // notePath is passed on as an optional, without the empty-string default
                        // used for "path" above, so the page can tell an absent value from an
                        // empty one.
                        return new assistant::TextPreviewPage(settings.arguments, settings.parameter(QStringLiteral("notePath")));
                    }},
        RouteEntry{.name = QStringLiteral("/responsive_home"), .page = [](const RouteSettings&) -> QWidget* { return new assistant::ResponsiveHomePage; }},
        RouteEntry{.name = QStringLiteral("/recycleBin"), .page = [](const RouteSettings&) -> QWidget* { return new assistant::RecycleBinPage; }},
        RouteEntry{.name = QStringLiteral("/shareList"), .page = [](const RouteSettings&) -> QWidget* { return new assistant::ShareListPage; }},
        RouteEntry{.name = QStringLiteral("/netNotePage"), .page = [](const RouteSettings&) -> QWidget* { return new assistant::NetNotePage; }},
        RouteEntry{.name = QStringLiteral("/fileDetail"), .page = [](const RouteSettings& settings) -> QWidget* {
                        // This page, like the fold picker and the local file page below, gets the
                        // route's arguments whole instead of single query parameters.
                        return new assistant::FileDetailPage(settings.arguments);
                    }},
        RouteEntry{.name = QStringLiteral("/foldPicker"), .page = [](const RouteSettings& settings) -> QWidget* {
                        return new assistant::FoldPickerPage(settings.arguments);
                    }},
        RouteEntry{.name = QStringLiteral("/localFile"), .page = [](const RouteSettings& settings) -> QWidget* {
                        return new assistant::LocalFilePage(settings.arguments);
                    }},
        RouteEntry{.name = QStringLiteral("/search"), .page = [](const RouteSettings&) -> QWidget* { return new assistant::SearchPage; }},
        feedbackRoute(),
    };
}

// Tests the file as note, then image, then PDF, and the first match decides the route. With page 3
// and no window id, a file accepted by isPdfViewSupport() gives "/doc_pdfView" with path,
// windowsId=0 and lastPageCache=3.
QString getOpenFileRoute(const QString& path, const QVariantMap& arguments, std::optional<int> windowId) {
    const QString window = QString::number(windowId.value_or(0));
    const QVariant page = arguments.value(QStringLiteral("page"));
    // A "page" key that holds null counts as no page, so the page parameter is left out of the
    // route instead of being sent empty.
    const bool hasPage = arguments.contains(QStringLiteral("page")) && !page.isNull();
    const FileEntity file = SFile::fromPath(path);
    if (isNote(file)) {
        // The root and myscript pairs are present even when the caller gave no such arguments;
        // they are then empty. Only the page pair is optional.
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
        // The page travels under the name that documentRoute() reads, whereas notes use "pageNum".
        // Without this pair the reader starts at 0.
        if (hasPage) pairs.append({QStringLiteral("lastPageCache"), page.toString()});
        return routing::routeWithQuery(QStringLiteral("/doc_pdfView"), pairs);
    }
    // The fallback for whatever the tests above did not claim. Its page factory reads the path
    // alone, so neither window id nor page is added.
    return routing::routeWithQuery(QStringLiteral("/fileViewPage"), {{QStringLiteral("path"), path}});
}

}  // namespace iw::file_explorer
