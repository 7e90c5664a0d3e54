/*
 * Splits SQL text into tokens in one pass from left to right, where each branch moves the index
 * past the run it recognises. Offsets and lengths refer to the original text, quotes included, so
 * callers can cut a token out and splice in a replacement. The keyword checks build on this: one
 * looks at a bare word, the other at the first token of a statement.
 */
#include "database/sql_tokenizer.h"

#include <QStringList>

namespace iw::db {
namespace {

// Every UTF-16 unit from 0x80 up counts, surrogate halves too, so a name with characters outside
// the basic plane stays one word.
bool isWordStart(QChar c) { return c.isLetter() || c == u'_' || c.unicode() >= 0x80; }
bool isWordPart(QChar c) { return isWordStart(c) || c.isDigit() || c == u'$'; }

// Reads a quoted run starting at `from` (the opening quote); a doubled closing quote is one
// character of the content. Returns the index after the closing quote.
qsizetype readQuoted(const QString& sql, qsizetype from, QChar close, QString& content) {
    qsizetype i = from + 1;
    while (i < sql.size()) {
        if (sql[i] == close) {
            // Brackets have no doubled form, so the first "]" ends the name. For the other quotes
            // a pair adds one character: 'it''s' is 7 characters long in the statement and has the
            // 4-character content it's.
            if (close != u']' && i + 1 < sql.size() && sql[i + 1] == close) {
                content += close;
                i += 2;
                continue;
            }
            return i + 1;
        }
        content += sql[i++];
    }
    return i;
}

}  // namespace

std::vector<SqlToken> tokenizeSql(const QString& sql) {
    std::vector<SqlToken> tokens;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (i < n) {
        const QChar c = sql[i];
        const qsizetype start = i;
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n') ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            QString content;
            i = readQuoted(sql, i, close, content);
            const SqlToken::Kind kind = c == u'\''  ? SqlToken::Kind::string
                                        : c == u'"' ? SqlToken::Kind::doubleQuoted
                                        : c == u'`' ? SqlToken::Kind::backticked
                                                    : SqlToken::Kind::bracketed;
            tokens.push_back({kind, start, i - start, content});
        } else if (isWordStart(c)) {
            while (i < n && isWordPart(sql[i])) ++i;
            tokens.push_back({SqlToken::Kind::word, start, i - start, sql.mid(start, i - start)});
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && sql[i + 1].isDigit())) {
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'.')) ++i;
            tokens.push_back({SqlToken::Kind::number, start, i - start, sql.mid(start, i - start)});
        } else if (c == u'?' || c == u':' || c == u'@' || c == u'$') {
            ++i;
            while (i < n && isWordPart(sql[i])) ++i;
            tokens.push_back({SqlToken::Kind::parameter, start, i - start, sql.mid(start, i - start)});
        } else {
            ++i;
            // Operators come out one character at a time: "<=" gives two tokens, and
            // "excluded.name" gives a word, a "." and a word, the shape bindExcluded looks for.
            tokens.push_back({SqlToken::Kind::punctuation, start, 1, QString(c)});
        }
    }
    return tokens;
}

bool isDataKeyword(QStringView word) {
    static constexpr QLatin1StringView dataKeywords[] = {
        QLatin1StringView("SELECT"), QLatin1StringView("INSERT"),  QLatin1StringView("UPDATE"), QLatin1StringView("DELETE"),
        QLatin1StringView("WITH"),   QLatin1StringView("REPLACE"), QLatin1StringView("VALUES")};
    for (const QLatin1StringView keyword : dataKeywords)
        if (word.compare(keyword, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool isDataStatement(const std::vector<SqlToken>& tokens) {
    // Leading comments give no token, so they don't hide the keyword; a quoted name in front is
    // not a word and doesn't count.
    return !tokens.empty() && tokens.front().kind == SqlToken::Kind::word && isDataKeyword(tokens.front().text);
}

}  // namespace iw::db
