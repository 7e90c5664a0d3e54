#pragma once
// The outcome of a knowledge export that the export page keeps and its dialog shows.

#include <QString>

namespace iw::knowledge_base {

struct ExportResult {
    bool success = false;
    QString message;
};

}  // namespace iw::knowledge_base
