#pragma once
// The knowledge sync's tagged log line: "[<tag>] <message>" at debug level in the "knowledge"
// module's log.

#include <QString>

namespace iw::knowledge_base {

struct SyncLogger {
    static void log(const QString& tag, const QString& message);
};

}  // namespace iw::knowledge_base
