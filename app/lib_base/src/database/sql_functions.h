#pragma once
// SQL functions that every connection of the application registers.

struct sqlite3;

namespace iw::db {

// LOWER(x, ...): text in full Unicode lower case; NULL for no argument, NULL or non-text input.
// REGEXP: "x REGEXP p" is regexp(p, x); ECMAScript-style pattern, case-sensitive, "$" only at
// the very end; NULL value gives false; a bad pattern fails the statement.
void registerSqlFunctions(sqlite3* db);

}  // namespace iw::db
