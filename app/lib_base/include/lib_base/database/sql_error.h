#pragma once
// Errors of the database layer.

#include "core/iw_error.h"

#include <QString>

namespace iw::db {

// A statement SQLite refused: its result code (primary and extended) and its message.
class SqlError : public IwError {
public:
    SqlError(int code, int extendedCode, const QString& message);

    int code() const { return code_; }
    int extendedCode() const { return extendedCode_; }
    const QString& sqliteMessage() const { return sqliteMessage_; }

private:
    int code_;
    int extendedCode_;
    QString sqliteMessage_;
};

// The set-up of a database object failed (conversion, opening, keying, cipher check or schema).
// Every statement of that object fails with it; the next object for the file tries again.
class DatabaseSetupError : public IwError {
public:
    using IwError::IwError;
};

// A statement on a database object that was closed.
class DatabaseClosedError : public IwError {
public:
    DatabaseClosedError() : IwError(std::string("the database is closed")) {}
};

// A change set that fails a table's integrity check; nothing was written.
class InvalidDataError : public IwError {
public:
    using IwError::IwError;
};

}  // namespace iw::db
