#include "document/doc/utils/export_utils.h"

#include "lib_base/alog.h"

namespace iw::document {
namespace {

ExportUtils* replacement = nullptr;

}  // namespace

ExportUtils& ExportUtils::instance() {
    static ExportUtils standard;
    return replacement ? *replacement : standard;
}

void ExportUtils::replace(ExportUtils* exporter) { replacement = exporter; }

QCoro::Task<bool> ExportUtils::exportByPath(QString source, QString target, plugin_note::ExportHandwritingColor color,
                                            QPointer<ui::ObservableBool>, QList<int>, std::optional<QString>,
                                            plugin_note::ExportHandwritingPages pagesMode, std::function<void(double)>) {
    // The drawing of marks into an exported document is not written yet.
    ALog(QStringLiteral("ExportUtils exportByPath() not available: ") + source + QStringLiteral(" -> ") + target +
             QStringLiteral("/") + plugin_note::toString(color) + QStringLiteral("/") + plugin_note::toString(pagesMode),
         ALogMode::warning);
    co_return false;
}

}  // namespace iw::document
