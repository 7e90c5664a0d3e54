#pragma once
// The errors of the knowledge features. Each carries a message for the log (what()) and a
// display text for the user (toString(), translated when asked).

#include "core/iw_error.h"

#include <QString>

#include <cstdint>

namespace iw::knowledge_base {

class KnowledgeBaseException : public IwError {
public:
    explicit KnowledgeBaseException(const QString& message) : IwError(message), message_(message) {}
    const QString& message() const { return message_; }
    virtual QString toString() const { return message_; }

private:
    QString message_;
};

// No live entry has the id: "knowledge not exist (ID: 7)", shown as "digest_knowledge_not_exist".
class KnowledgeNotFoundException : public KnowledgeBaseException {
public:
    explicit KnowledgeNotFoundException(std::int64_t id);
    QString toString() const override;
};

// No live knowledge base has the id; shown as "digest_knowledge_base_not_exist".
class KnowledgeBaseNotFoundException : public KnowledgeBaseException {
public:
    KnowledgeBaseNotFoundException();
    QString toString() const override;
};

// A handwriting file could not be downloaded; shown as "file_explorer_download_fail" with an
// empty text in its placeholder.
class MarkDownloadException : public KnowledgeBaseException {
public:
    MarkDownloadException();
    QString toString() const override;
};

}  // namespace iw::knowledge_base
