/*
 * Runs a document export on a thread of its own and gives the caller an awaitable bool. The
 * parameters travel as a map, cancels go in through the shared inbox, and messages come back over
 * the reply's channel until the reply settles. Callers reach the exporter through instance(),
 * which replace() can redirect.
 */
#include "document/doc/utils/export_utils.h"

#include "export_inbox.h"
#include "export_reply.h"
#include "export_run.h"

#include "lib_base/alog.h"

#include <qcoro/qcorosignal.h>

#include <thread>

namespace iw::document {
namespace {

ExportUtils* replacement = nullptr;

}  // namespace

// Looks at the replacement on each call, so replace() takes effect at once and replace(nullptr)
// brings the standard exporter back. The replacement is not owned and must outlive its use.
ExportUtils& ExportUtils::instance() {
    static ExportUtils standard;
    return replacement ? *replacement : standard;
}

void ExportUtils::replace(ExportUtils* exporter) { replacement = exporter; }

QCoro::Task<bool> ExportUtils::exportByPath(QString src, QString dst, plugin_note::ExportHandwritingColor color,
                                            QPointer<ui::ObservableBool> cancelled, QList<int> exportPages,
                                            std::optional<QString> exportPassword,
                                            plugin_note::ExportHandwritingPages page, ExportProgress progress) {
    ExportParams params{.src = std::move(src),
                        .dst = std::move(dst),
                        .page = page,
                        .color = color,
                        .exportPages = std::move(exportPages),
                        .cancelled = std::move(cancelled),
                        .exportPassword = std::move(exportPassword)};
    QCoro::Task<bool> exporting = exportByPathInIsolate(std::move(params), std::move(progress));
    co_return co_await std::move(exporting);
}

QCoro::Task<bool> ExportUtils::exportByPathInIsolate(ExportParams params, ExportProgress progress) {
    const auto inbox = std::make_shared<ExportInbox>();
    const auto reply = std::make_shared<ExportReply>(std::move(progress));
    QMetaObject::Connection subscription;
    if (params.cancelled) {
        // A change made before the connection is not signalled again, so a flag that is already
        // true has to be posted by hand.
        if (params.cancelled->value()) inbox->post(true);
        subscription = QObject::connect(params.cancelled, &ui::ObservableBool::valueChanged, reply.get(),
                                        [inbox](bool value) { inbox->post(value); });
    }
    std::thread(_exportByPath, params.toMap(), inbox, reply->channel()).detach();
    // Waiting for a signal that has already fired would never resume, hence the check first.
    if (!reply->isSettled()) co_await qCoro(reply.get(), &ExportReply::settled);
    QObject::disconnect(subscription);
    co_return reply->result();
}

// Thread entry. The run lives inside the try block, so its destructor has finished before the
// final message is sent. A cancel sends its marker and returns; a std::exception is logged and
// leaves false as the result.
void ExportUtils::_exportByPath(QVariantMap request, std::shared_ptr<ExportInbox> inbox,
                                std::shared_ptr<WorkerPort::Channel> reply) {
    bool result = false;
    try {
        ExportRun run(ExportParams::fromMap(request), *inbox, reply);
        result = run._exportByPathInternal();
    } catch (const ExportCancelled&) {
        reply->send(QString::fromLatin1(kExportCancelled));
        return;
    } catch (const std::exception& error) {
        ALog(QStringLiteral("ExportUtils _exportByPath() e ") + QString::fromUtf8(error.what()), ALogMode::error);
    }
    reply->send(result);
}

}  // namespace iw::document
