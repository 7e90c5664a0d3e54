/*
 * Connects a document's user actions with the store and the detail page. Creating an entry first
 * completes its metadata, then stores it, and a failed save ends in a toast and an empty result.
 * Deleting and opening pass straight through to the store and the router, and their exceptions
 * reach the caller.
 */
#include "knowledge_base/core/utils/utils.h"

#include "knowledge_base/core/constants/constants.h"
#include "knowledge_base/core/utils/simple_error_help.h"
#include "knowledge_base/sync/core/knowledge_extension.h"

#include "lib_base/routing/page_navigation.h"
#include "lib_base/routing/route_entry.h"
#include "lib_base/ui/toast_util.h"

#include <QUuid>

namespace iw::knowledge_base::utils {

QCoro::Task<std::optional<db::KnowledgeData>> createKnowledgeFromDocument(QString content, QString path, QString meta,
                                                                          DatabaseRepo& repo) {
    // Each call writes a fresh identifier into the metadata, so saving the same passage twice
    // gives two distinguishable entries.
    QString metadata = knowledge_extension::setMetaInfo(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(),
                                                        QStringLiteral("unique_identifier"), meta);
    // The author comes from an earlier entry of the same document. This lookup sits outside the
    // try block, so its exceptions go to the caller without a toast.
    QCoro::Task<std::optional<QString>> finding = repo.getLastDocAuthor(path);
    if (const std::optional<QString> author = co_await std::move(finding))
        metadata = knowledge_extension::setMetaInfo(author->toStdString(), QStringLiteral("author"), metadata);
    // Read from the completed metadata; without a page there the entry is stored with no source
    // page.
    const std::optional<std::int64_t> page = knowledge_extension::getMetaFromString(metadata);
    const std::optional<QString> sourcePage = page ? std::optional<QString>(QString::number(*page)) : std::nullopt;
    std::exception_ptr failure;
    try {
        // The empty attribute means the entry belongs to no particular base.
        QCoro::Task<db::KnowledgeData> adding =
            repo.addKnowledge(content, QString(), 1, NewKnowledge{.metadata = metadata, .sourcePage = sourcePage, .sourcePath = path});
        co_return co_await std::move(adding);
    } catch (...) {
        failure = std::current_exception();
    }
    ui::toast_util::showError(KnowledegStrings::saveFailed(errorHelp(failure)));
    co_return std::nullopt;
}

QCoro::Task<bool> deleteKnowledgeFromDocument(std::int64_t id, DatabaseRepo& repo) {
    QCoro::Task<std::int64_t> deleting = repo.deleteKnowledgeById(id);
    // The store returns a row count; 0 means there was nothing to delete and becomes false.
    co_return co_await std::move(deleting) > 0;
}

QCoro::Task<QVariant> openKnowledgeDetail(QWidget* /*context*/, std::optional<std::int64_t> initId, std::optional<QString> uniqueId) {
    // initId wins when both are given. With neither, the route carries an empty uniqueId.
    const QString route = initId ? routing::routeWithQuery(QStringLiteral("/detailDialog"), {{QStringLiteral("initId"), QString::number(*initId)}})
                                 : routing::routeWithQuery(QStringLiteral("/detailDialog"), {{QStringLiteral("uniqueId"), uniqueId.value_or(QString())}});
    QCoro::Task<QVariant> shown = routing::pushRouteForResult(0, route);
    co_return co_await std::move(shown);
}

}  // namespace iw::knowledge_base::utils
