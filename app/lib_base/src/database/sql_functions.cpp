#include "database/sql_functions.h"

#include <QString>
#include <pcre2.h>
#include <sqlcipher/sqlite3.h>

#include <string>

namespace iw::db {
namespace {

void lowerFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (argc < 1 || sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray lowered = QString::fromUtf8(text, bytes).toLower().toUtf8();
    sqlite3_result_text(context, lowered.constData(), static_cast<int>(lowered.size()), SQLITE_TRANSIENT);
}

// A compiled pattern with its match data, kept by SQLite with the statement while the pattern
// argument stays the same.
struct CompiledPattern {
    pcre2_code* code = nullptr;
    pcre2_match_data* match = nullptr;
    ~CompiledPattern() {
        pcre2_match_data_free(match);
        pcre2_code_free(code);
    }
};

void freePattern(void* pattern) { delete static_cast<CompiledPattern*>(pattern); }

CompiledPattern* compile(sqlite3_context* context, sqlite3_value* patternValue) {
    const auto* pattern = reinterpret_cast<PCRE2_SPTR>(sqlite3_value_text(patternValue));
    const auto length = static_cast<PCRE2_SIZE>(sqlite3_value_bytes(patternValue));
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    // ALT_BSUX gives \u and \x their ECMAScript meaning; DOLLAR_ENDONLY keeps "$" from
    // matching before a final line feed.
    pcre2_code* code = pcre2_compile(pattern, length, PCRE2_UTF | PCRE2_ALT_BSUX | PCRE2_DOLLAR_ENDONLY, &errorCode,
                                     &errorOffset, nullptr);
    if (!code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(errorCode, message, sizeof message);
        const std::string text = "invalid regular expression at offset " + std::to_string(errorOffset) + ": " +
                                 reinterpret_cast<const char*>(message);
        sqlite3_result_error(context, text.c_str(), -1);
        return nullptr;
    }
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // falls back to the interpreter when JIT is unavailable
    return new CompiledPattern{code, pcre2_match_data_create_from_pattern(code, nullptr)};
}

void regexpFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    auto* compiled = static_cast<CompiledPattern*>(sqlite3_get_auxdata(context, 0));
    const bool compiledHere = compiled == nullptr;
    if (compiledHere && !(compiled = compile(context, argv[0]))) return;

    const auto* subject = reinterpret_cast<PCRE2_SPTR>(sqlite3_value_text(argv[1]));
    const auto length = static_cast<PCRE2_SIZE>(sqlite3_value_bytes(argv[1]));
    const int matched = pcre2_match(compiled->code, subject, length, 0, 0, compiled->match, nullptr);
    if (matched >= 0 || matched == PCRE2_ERROR_NOMATCH) {
        sqlite3_result_int(context, matched >= 0 ? 1 : 0);
    } else {
        sqlite3_result_error(context, "regular expression match failed", -1);
    }
    // SQLite keeps the pattern for the next row while the pattern argument stays the same, or
    // frees it at once.
    if (compiledHere) sqlite3_set_auxdata(context, 0, compiled, freePattern);
}

}  // namespace

void registerSqlFunctions(sqlite3* db) {
    sqlite3_create_function_v2(db, "LOWER", -1, SQLITE_UTF8, nullptr, lowerFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "regexp", 2, SQLITE_UTF8, nullptr, regexpFunction, nullptr, nullptr, nullptr);
}

}  // namespace iw::db
