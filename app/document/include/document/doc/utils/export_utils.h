#pragma once
// The export of a document with the handwriting of its ".mark" file drawn in. The default
// exporter does not draw yet: it logs the request and answers false, so nothing claims an export
// it did not write. Tests put a recording exporter in its place.

#include "lib_base/ui/observable_bool.h"
#include "plugin_note/activity/export/export_options.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace iw::document {

class ExportUtils {
public:
    virtual ~ExportUtils() = default;

    // The exporter in use; `replace` puts another in its place (not owned; none restores the
    // default) for the life of a test.
    static ExportUtils& instance();
    static void replace(ExportUtils* exporter);

    // Writes to `target` a PDF of `source` with its marks drawn in: every page, the pages that
    // hold marks or the pages of `pages`, in the handwriting's own colours, blue or red. The
    // password opens an encrypted source; `cancelled` turning true stops the work (false).
    // True when the target was written.
    virtual QCoro::Task<bool> exportByPath(QString source, QString target, plugin_note::ExportHandwritingColor color,
                                           QPointer<ui::ObservableBool> cancelled, QList<int> pages,
                                           std::optional<QString> password, plugin_note::ExportHandwritingPages pagesMode,
                                           std::function<void(double)> onProgress = {});
};

}  // namespace iw::document
