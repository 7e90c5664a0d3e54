/*
 * Puts the extended code, not the primary one, into the exception's text and keeps both codes.
 */
#include "lib_base/database/sql_error.h"

namespace iw::db {

SqlError::SqlError(int code, int extendedCode, const QString& message)
    : IwError(QStringLiteral("SqliteException(%1): %2").arg(extendedCode).arg(message)),
      code_(code),
      extendedCode_(extendedCode),
      sqliteMessage_(message) {}

}  // namespace iw::db
