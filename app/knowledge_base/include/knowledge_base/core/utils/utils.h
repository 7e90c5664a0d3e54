#pragma once
// Entries taken from documents, and the entry's detail panel.

#include "knowledge_base/data/repositories/database_repo.h"

#include <QVariant>
#include <QWidget>

#include <optional>

namespace iw::knowledge_base::utils {

// A new entry of the default base from a reader's excerpt: a new "unique_identifier" and the
// source's last author set in the metadata, the first location's page as source page. When the
// store fails, an error toast ("digest_modify_hint_save_failed" with errorHelp's text) and none.
// An error in reading the metadata reaches the caller.
QCoro::Task<std::optional<db::KnowledgeData>> createKnowledgeFromDocument(QString content, QString path, QString meta,
                                                                          DatabaseRepo& repo = DatabaseRepo::instance());
// True when a row was deleted.
QCoro::Task<bool> deleteKnowledgeFromDocument(std::int64_t id, DatabaseRepo& repo = DatabaseRepo::instance());

// Shows the detail panel ("/detailDialog") for the entry id or identifier on the main navigator;
// completes with the panel's result (true when the entry was deleted in it).
QCoro::Task<QVariant> openKnowledgeDetail(QWidget* context, std::optional<std::int64_t> initId,
                                          std::optional<QString> uniqueId = std::nullopt);

}  // namespace iw::knowledge_base::utils
