#pragma once
// A small SQL tokenizer: enough to tell strings, comments and the kinds of identifiers apart,
// so the layer can check double-quoted tokens and rewrite "excluded.<column>" references.

#include <QString>

#include <vector>

namespace iw::db {

struct SqlToken {
    enum class Kind { word, doubleQuoted, bracketed, backticked, string, number, parameter, punctuation };
    Kind kind;
    qsizetype offset;  // in the statement text
    qsizetype length;
    QString text;      // the identifier without its quotes; the characters themselves otherwise
};

// Comments and white space give no token. An unterminated string or identifier runs to the end.
std::vector<SqlToken> tokenizeSql(const QString& sql);

// True for the first words of statements that read or write rows (SELECT, INSERT, UPDATE, DELETE,
// WITH, REPLACE, VALUES), in any case.
bool isDataKeyword(QStringView word);

// True for statements that read or write rows (the ones the double-quote guard checks).
bool isDataStatement(const std::vector<SqlToken>& tokens);

}  // namespace iw::db
