// The common check of the file API's answers, and the text form of a cloud entry.

#include "lib_base/interface_locale.h"
#include "lib_base/translation.h"
#include "new_sync/net/cloud_result.h"
#include "new_sync/net/http_result.h"
#include "new_sync/utils/sync_errors.h"

#include <gtest/gtest.h>

namespace iw::file_sync {
namespace {

// Hands fixed answers to Utils::parseHttpResult and compares the outcome with the row's Expected:
// a plain return, a SyncException with an error code, or a SyncHttpException with the server's
// code and a message. The expected messages come from tr while the rows are being filled, so the
// interface language must be set before that. A second test covers the text form of a CloudResult
// and its copies.
struct Expected {
    enum Kind { passes, sync, http } kind;
    // Compared for sync rows only. The http rows name it just to reach the two fields behind it.
    ErrorCode code = ErrorCode::HTTP;
    std::optional<QString> serverCode{};
    QString message{};
};

struct AnswerRow {
    const char* answer;
    Expected expected;
};

// A true success wins over a code: E0309 passes with it and means full storage without it. E0078
// has a fixed text that replaces the server's "x", E0401 keeps the server's "no", and an answer
// without a message gets the retry text. The string "true" does not count as success here, though
// BaseEntity decodes it as true.
TEST(ParseHttpResult, FailedAnswersBecomeTheirSyncErrors) {
    setInterfaceLocale(QLocale(QStringLiteral("en_US")));
    const AnswerRow rows[] = {
        {R"({"success":true,"errorCode":"E0309"})", {Expected::passes}},
        {R"({"success":false,"errorCode":"E0304"})", {Expected::passes}},
        {R"({"success":false,"errorCode":"E0318"})", {Expected::passes}},
        {R"({"success":false,"errorCode":"E0322"})", {Expected::passes}},
        {R"({"success":false,"errorCode":"E0309"})", {Expected::sync, ErrorCode::NOT_ENOUGH_STORAGE}},
        {R"({"success":false,"errorCode":"E0333","errorMsg":"x"})", {Expected::sync, ErrorCode::NOT_ENOUGH_STORAGE_WITH_TRASH}},
        {R"({"success":false,"errorCode":"E0078","errorMsg":"x"})",
         {Expected::http, ErrorCode::HTTP, QStringLiteral("E0078"), tr(QStringLiteral("file_explorer_sync_other_device_are_syning"))}},
        {R"({"success":false,"errorCode":"E0109"})",
         {Expected::http, ErrorCode::HTTP, QStringLiteral("E0109"), tr(QStringLiteral("file_explorer_sync_sync_relogin_inkwarden"))}},
        {R"({"success":false,"errorCode":"E0401","errorMsg":"no"})", {Expected::http, ErrorCode::HTTP, QStringLiteral("E0401"), QStringLiteral("no")}},
        {R"({"success":false})", {Expected::http, ErrorCode::HTTP, std::nullopt, tr(QStringLiteral("file_explorer_sync_please_retry"))}},
        {R"({"success":"true"})", {Expected::http, ErrorCode::HTTP, std::nullopt, tr(QStringLiteral("file_explorer_sync_please_retry"))}},
    };
    for (const AnswerRow& row : rows) {
        SCOPED_TRACE(row.answer);
        const Json answer = Json::parse(row.answer);
        try {
            Utils::parseHttpResult(answer);
            EXPECT_EQ(row.expected.kind, Expected::passes);
        } catch (const SyncHttpException& error) {
            ASSERT_EQ(row.expected.kind, Expected::http);
            // The function is given only the JSON body and no HTTP status, hence -1.
            EXPECT_EQ(error.statusCode(), -1);
            EXPECT_EQ(error.serverErrorCode(), row.expected.serverCode);
            EXPECT_EQ(error.errorMsg(), row.expected.message);
        } catch (const SyncException& error) {
            ASSERT_EQ(row.expected.kind, Expected::sync);
            EXPECT_EQ(error.code(), row.expected.code);
            EXPECT_EQ(error.errorMsg(), std::nullopt);
        }
    }
    // The rows compare tr with tr and would also match if both returned the bare key, so this
    // proves that a real text is loaded.
    EXPECT_NE(tr(QStringLiteral("file_explorer_sync_please_retry")), QStringLiteral("file_explorer_sync_please_retry"));
}

TEST(CloudResult, WritesEveryFieldAndCopiesWithReplacements) {
    const CloudResult entry{QStringLiteral("7"), QStringLiteral(R"(Note\a.note)"), QStringLiteral("a.note"), std::nullopt, 3, true};
    EXPECT_EQ(entry.toString(), QStringLiteral(R"(CloudResult{serverId: 7, path: Note\a.note, name: a.note, md5: null, size: 3, isFile: true})"));
    const CloudResult copy = entry.copyWith(std::nullopt, QStringLiteral(R"(Note\b.note)"));
    EXPECT_EQ(copy.path, QStringLiteral(R"(Note\b.note)"));
    // An absent argument keeps the old value. Putting the first path back must therefore restore
    // an equal entry, absent md5 included.
    EXPECT_EQ(copy.copyWith(std::nullopt, entry.path), entry);
}

}  // namespace
}  // namespace iw::file_sync
