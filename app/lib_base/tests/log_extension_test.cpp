#include "lib_base/alog.h"
#include "lib_base/log_extension.h"
#include "lib_base/log_safe.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <stdexcept>
#include <string_view>
#include <vector>

namespace iw {
namespace {

// One input and the exact text expected from it. In the first table the name becomes part of a
// GoogleTest test name, so it has to be unique there and consist of letters, digits and
// underscores.
struct MaskingCase {
    const char* name;
    QString input;
    QString expected;
};

// GoogleTest finds this overload by argument lookup, so it has to stay in the namespace of
// MaskingCase. Failures then show the short row name in place of the raw bytes of the struct.
void PrintTo(const MaskingCase& row, std::ostream* out) { *out << row.name; }

// Holds no state; it only gives the parameterised test its row type.
class Masking : public testing::TestWithParam<MaskingCase> {};

// The whole text is compared, so a row fails if a secret survives and also if its surroundings
// change. Near misses are part of the table for that reason: in one address token=t0k and sign=5ig
// are masked, while signType=md5, mytoken=m and design=d stay, because parameter names must match
// as a whole. A null token also stays, and a header name counts only at the start of a line, not
// inside running text.
TEST_P(Masking, MasksSecretsAndKeepsEverythingElse) {
    EXPECT_EQ(LogExtension::obfuscateSignature(GetParam().input), GetParam().expected);
}

// Lines as the HTTP exchange logger, the object-storage client and the services print them.
const MaskingCase kMaskingCases[] = {
    {"header_line", "x-access-token: 5f2b8c", "x-access-token: *****"},
    {"indented_request_headers",
     "--> POST https://api.inkwarden.example/v1/notes/sync\n"
     " x-access-token: 5f2b8c1d\n"
     " channel: desktop-linux\n"
     " authorization: Bearer 9d8c7b6a\n"
     " content-type: application/json",
     "--> POST https://api.inkwarden.example/v1/notes/sync\n"
     " x-access-token: *****\n"
     " channel: *****\n"
     " authorization: *****\n"
     " content-type: application/json"},
    {"crlf_headers_any_case",
     "Authorization: Basic dXNlcjpwYXNz\r\nAPI-KEY: k-771\r\nSignature : a1b2\r\nAccept: */*",
     "Authorization: *****\r\nAPI-KEY: *****\r\nSignature : *****\r\nAccept: */*"},
    {"log_upload_signature_and_put_authorisation",
     " X-Signature: 3f9a0c\n X-Timestamp: 1709647629123\n"
     R"({"authorization":"AWS4-HMAC-SHA256 Credential=x","xamzDate":"20240305T090701Z"})",
     " X-Signature: *****\n X-Timestamp: 1709647629123\n"
     R"({"authorization":"*****","xamzDate":"20240305T090701Z"})"},
    {"header_name_inside_running_text_is_no_header", "request failed, authorization: expired",
     "request failed, authorization: expired"},
    {"cookie_and_storage_token_headers",
     "<-- 200 https://api.inkwarden.example/v1/login (312ms)\n"
     " set-cookie: SESSION=8f7e6d; Path=/; HttpOnly\n"
     " Cookie: lang=en; SESSION=8f7e6d\n"
     " x-oss-security-token: CAIS8gF1q6Ft5B2yfSjIr5bh\n"
     " X-Amz-Security-Token: IQoJb3JpZ2luX2VjEJr\n"
     " x-cookie-policy: strict\n"
     " cookie-consent: yes",
     "<-- 200 https://api.inkwarden.example/v1/login (312ms)\n"
     " set-cookie: *****\n"
     " Cookie: *****\n"
     " x-oss-security-token: *****\n"
     " X-Amz-Security-Token: *****\n"
     " x-cookie-policy: strict\n"
     " cookie-consent: yes"},
    {"cookie_pair_outside_a_header", "ws handshake cookie x-access-token=5f2b8c; lang=en; API-KEY=k-771;",
     "ws handshake cookie x-access-token=*****; lang=en; API-KEY=*****;"},
    {"json_token_field", R"({"code":0,"data":{"token":"c29tZS10b2tlbg","userName":"ann"}})",
     R"({"code":0,"data":{"token":"*****","userName":"ann"}})"},
    {"json_storage_credentials",
     R"({"accessKeyId":"STS.NTw9","AccessKeySecret":"Gs9xq","securityToken":"CAIS8g","sessionToken":"s-1",)"
     R"("expiration":"2024-03-05T10:00:00Z","bucket":"notes"})",
     R"({"accessKeyId":"*****","AccessKeySecret":"*****","securityToken":"*****","sessionToken":"*****",)"
     R"("expiration":"2024-03-05T10:00:00Z","bucket":"notes"})"},
    {"json_upload_authorisations",
     R"({"postAuthorization":"p1","postAuthorization2":"p2","putAuthorization":"u1","putAuthorization2":"u2",)"
     R"("s3Authorization":"s3","access_token":"a","refresh_token":"r","password":"pw","key":"notes/a.note"})",
     R"({"postAuthorization":"*****","postAuthorization2":"*****","putAuthorization":"*****",)"
     R"("putAuthorization2":"*****","s3Authorization":"*****","access_token":"*****","refresh_token":"*****",)"
     R"("password":"*****","key":"notes/a.note"})"},
    {"json_sign_in_codes",
     R"({"randomCode":"rc-1","validCode":"123456","validCodeKey":"vk-7","account":"a@b.co","randomCodeTtl":30})",
     R"({"randomCode":"*****","validCode":"*****","validCodeKey":"*****","account":"a@b.co","randomCodeTtl":30})"},
    {"json_refresh_token_and_secret",
     R"({"accessToken":"a1","refreshToken":"r1","secret":"s1","secretary":"keep","tokenType":"Bearer"})",
     R"({"accessToken":"*****","refreshToken":"*****","secret":"*****","secretary":"keep","tokenType":"Bearer"})"},
    {"pretty_json_value_spanning_lines", "{\n  \"token\" : \"line one\nline two\",\n  \"name\": \"n\"\n}",
     "{\n  \"token\" : \"*****\",\n  \"name\": \"n\"\n}"},
    {"json_null_token_stays", R"({"token":null,"name":"n"})", R"({"token":null,"name":"n"})"},
    {"printed_map", "{token: abc, name: n}", "{token: *****, name: n}"},
    {"printed_map_of_credentials", "{accessKeyId: STS.x, accessKeySecret: y, securityToken: z, bucket: b}",
     "{accessKeyId: *****, accessKeySecret: *****, securityToken: *****, bucket: b}"},
    {"printed_map_refresh_token_and_secret", "{refreshToken: r1, secret: s1, secretName: keep, password:pw}",
     "{refreshToken: *****, secret: *****, secretName: keep, password:*****}"},
    {"jwt_anywhere", "login ok user=ann jwt eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.Zm9v-_Yg done",
     "login ok user=ann jwt ***** done"},
    {"jwt_inside_an_address", "GET https://api.inkwarden.example/v1/me?jwt=eyJhbGci.eyJzdWIi.c2ln&lang=en",
     "GET https://api.inkwarden.example/v1/me?jwt=*****&lang=en"},
    {"jwt_prefix_is_case_sensitive", "id EYJabc.def.ghi", "id EYJabc.def.ghi"},
    {"hmac_value", "hmacSha256Hex   3f2a9b7c stringToSign=PUT", "hmacSha256Hex   ***** stringToSign=PUT"},
    {"oss_signed_download",
     R"({"url":"https://notes.oss-cn-hangzhou.aliyuncs.com/u/42/a.note?Expires=1709629621&OSSAccessKeyId=LTAI5t&Signature=k%2Bq%3D","size":10})",
     R"({"url":"https://notes.oss-cn-hangzhou.aliyuncs.com/u/42/a.note?Expires=1709629621&OSSAccessKeyId=*****&Signature=*****","size":10})"},
    {"s3_presigned_upload",
     "--> PUT https://notes.s3.amazonaws.com/u/42/a.note?X-Amz-Algorithm=AWS4-HMAC-SHA256"
     "&X-Amz-Credential=AKIA%2F20240305%2Fus-east-1%2Fs3%2Faws4_request&X-Amz-Date=20240305T010000Z"
     "&X-Amz-Expires=3600&X-Amz-SignedHeaders=host&X-Amz-Security-Token=IQoJb3&X-Amz-Signature=9f8e7d\n"
     " content-length: 2048",
     "--> PUT https://notes.s3.amazonaws.com/u/42/a.note?X-Amz-Algorithm=AWS4-HMAC-SHA256"
     "&X-Amz-Credential=*****&X-Amz-Date=20240305T010000Z"
     "&X-Amz-Expires=3600&X-Amz-SignedHeaders=host&X-Amz-Security-Token=*****&X-Amz-Signature=*****\n"
     " content-length: 2048"},
    {"oss_sts_download", "GET http://notes.oss.example/k.pdf?security-token=CAIS8g&x-oss-signature-version=OSS2&signature=ab",
     "GET http://notes.oss.example/k.pdf?security-token=*****&x-oss-signature-version=OSS2&signature=*****"},
    {"socket_address_whole_parameter_names",
     "connect wss://push.inkwarden.example/socket.io/?token=t0k&sign=5ig&signType=md5&mytoken=m&design=d&EIO=4",
     "connect wss://push.inkwarden.example/socket.io/?token=*****&sign=*****&signType=md5&mytoken=m&design=d&EIO=4"},
    {"tablet_link_ws_address", "link open ws://127.0.0.1:18080/link?Token=t1 ok", "link open ws://127.0.0.1:18080/link?Token=***** ok"},
    {"address_without_signing_parameters", "GET https://api.inkwarden.example/v1/files?page=2&size=50",
     "GET https://api.inkwarden.example/v1/files?page=2&size=50"},
    {"upper_case_address", "GET HTTPS://NOTES.S3.EXAMPLE/K?SIGNATURE=abc", "GET HTTPS://NOTES.S3.EXAMPLE/K?SIGNATURE=*****"},
    {"same_address_twice_and_an_unsigned_one",
     "a=https://h/k?Signature=s1 b=https://h/plain c=https://h/k?Signature=s1\nd=https://h/plain",
     "a=https://h/k?Signature=***** b=https://h/plain c=https://h/k?Signature=*****\nd=https://h/plain"},
    {"text_without_secrets", "sync done: 12 files, 3 folders", "sync done: 12 files, 3 folders"},
    // Text that holds no secret word skips the patterns; the words are found without case, also
    // through the two characters outside ASCII that match an ASCII letter without case.
    {"queue_line_without_secret_words", "Consumer _handleIncomingMessage() message - {priority: normal, message: NoopTask}",
     "Consumer _handleIncomingMessage() message - {priority: normal, message: NoopTask}"},
    {"upper_case_map_field", "PASSWORD: hunter2", "PASSWORD: *****"},
    {"long_s_in_a_json_field_name", QString::fromUtf16(u"{\"\u017Fecret\": \"abc\"}"),
     QString::fromUtf16(u"{\"\u017Fecret\": \"*****\"}")},
    {"kelvin_sign_in_a_cookie_name", QString::fromUtf16(u"api-\u212Aey=abc; x"), QString::fromUtf16(u"api-\u212Aey=*****; x")},
    {"token_at_the_very_end", "see eyJa.b.c", "see *****"},
};

// The lambda names each test after its row, such as .../header_line; without it GoogleTest would
// number them, and a failure would have to be counted out in the table.
INSTANTIATE_TEST_SUITE_P(ExchangeLines, Masking, testing::ValuesIn(kMaskingCases),
                         [](const testing::TestParamInfo<MaskingCase>& info) { return std::string(info.param.name); });

// The map is turned into text first, "{name: n, token: abc}", and masked like any other string, so
// the unquoted value ends at the closing brace.
TEST(MaskingMessages, AMapMessageIsMaskedInItsTextForm) {
    const QVariantMap message{{QStringLiteral("token"), QStringLiteral("abc")}, {QStringLiteral("name"), QStringLiteral("n")}};
    // A map prints in key order.
    EXPECT_EQ(LogExtension::obfuscateSignature(LogMessage(message).text()), QStringLiteral("{name: n, token: *****}"));
}

// The masking skips text without a secret word, folding case by hand: it must know every
// character outside ASCII that the patterns' caseless matching takes for an ASCII letter.
TEST(MaskingMessages, OnlyLongSAndKelvinSignMatchAnAsciiLetterWithoutCase) {
    // The anchors and the single class make this match one letter, so a hit means that the
    // character itself folds to a to z.
    const QRegularExpression asciiLetter(QStringLiteral("^[a-z]$"), QRegularExpression::CaseInsensitiveOption);
    std::vector<char16_t> found;
    // The counter is wider than 16 bits on purpose: a char16_t can never exceed 0xFFFF, so the
    // loop would not end.
    for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
        // Surrogates are halves of a pair and no characters by themselves, so they cannot be
        // matched alone.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        if (asciiLetter.match(QString(QChar(static_cast<char16_t>(c)))).hasMatch()) found.push_back(static_cast<char16_t>(c));
    }
    // U+017F folds to s and U+212A to k. If a Unicode update in the regex library adds another
    // match, this fails, and the hand-written folding needs the same character.
    EXPECT_EQ(found, (std::vector<char16_t>{0x017F, 0x212A}));
}

// One secret of each word the masking looks for, as a line holds it, and its masked form.
const MaskingCase kOneSecretPerWord[] = {
    {"token", R"("token": "abc")", R"("token": "*****")"},
    {"api_key", "api-key=abc;", "api-key=*****;"},
    {"signature", "signature: abc", "signature: *****"},
    {"authorization", "authorization: Bearer abc", "authorization: *****"},
    {"channel", "channel: desktop", "channel: *****"},
    {"cookie", "cookie: a=b", "cookie: *****"},
    {"password", "password: hunter2", "password: *****"},
    {"secret", "secret: abc", "secret: *****"},
    {"access_key_id", "accessKeyId: abc", "accessKeyId: *****"},
    {"hmac", "hmacSha256Hex abc", "hmacSha256Hex *****"},
    {"address", "https://h/k?sign=abc", "https://h/k?sign=*****"},
    {"random_code", R"("randomCode": "123")", R"("randomCode": "*****")"},
    {"valid_code", R"("validCode": "123")", R"("validCode": "*****")"},
    {"web_token", "eyJa.b.c", "*****"},
};

// The scan that skips text without secrets looks at blocks of characters: each secret is found
// wherever it stands against the blocks and in either case, in the text and in the UTF-8 of a
// line, and text without one is told apart.
TEST(MaskingMessages, EverySecretIsFoundAtEveryPlaceInEitherCase) {
    // Fourteen rows in two cases, less the one upper-case form that is skipped, at 41 positions
    // each make 1107 combinations.
    for (const MaskingCase& row : kOneSecretPerWord) {
        // The eyJ prefix of a web token is matched with its case, so the row in capitals would be
        // ordinary text and has no upper-case run.
        const bool withCase = std::string_view(row.name) == "web_token";
        for (const bool upper : {false, true}) {
            if (upper && withCase) continue;
            const QString input = upper ? row.input.toUpper() : row.input;
            // Upper-casing leaves the asterisks alone, so the expected text stays valid: "TOKEN":
            // "*****".
            const QString expected = upper ? row.expected.toUpper() : row.expected;
            // Offsets 0 to 40 place the secret at each position within a block of up to 41
            // characters, including those where a word straddles two blocks.
            for (int blanks = 0; blanks <= 40; ++blanks) {
                // Blanks may precede a header name without making it running text, so the header
                // rows still count as headers after the shift.
                const QString before(blanks, QLatin1Char(' '));
                // Names the row, case and offset in a failure, which the compared strings alone
                // would show poorly.
                SCOPED_TRACE(testing::Message() << row.name << (upper ? " upper" : "") << " after " << blanks);
                EXPECT_EQ(LogExtension::obfuscateSignature(before + input), before + expected);
                // The scan gets UTF-8 bytes here, while the masking above works on the UTF-16
                // string, so both forms are tried at the same position.
                EXPECT_TRUE(LogExtension::mayHoldSecret((before + input).toStdString()));
            }
        }
    }
    // Text the scan must clear: nothing at all, a single character, longer lines without a secret
    // word, and a token prefix in the wrong case.
    const char* const plain[] = {"", "x", "Consumer _handleMessage() _highPriorityCompleted - 0  _normalCompleted - 1 ",
                                 "MessageMediator: Producing normal message pending/completed/total 0 0 0", "EYJabc.def.ghi"};
    for (const char* text : plain) EXPECT_FALSE(LogExtension::mayHoldSecret(text)) << text;
    // True means only that a secret is possible. The two bytes of the accented letter are enough
    // for that, since the scan leaves text outside ASCII to the full patterns.
    EXPECT_TRUE(LogExtension::mayHoldSecret("caf\xC3\xA9 with a character outside ASCII"));
}

TEST(MaskingMessages, AFailingStepMasksTheWholeMessage) {
    // The hook throws while the text is being masked, standing in for a regular expression that
    // fails. The exception must not reach the caller, who is only writing a log line.
    LogExtension::setFailureProbeForTests([] { throw std::runtime_error("regex engine failed"); });
    // The input holds the word token, so the quick scan does not wave it through.
    const QString masked = LogExtension::obfuscateSignature(QStringLiteral("user ann token: abc"));
    // Cleared before the check, as the hook is shared by the whole process: left in place, it
    // would make later masking calls fail too.
    LogExtension::setFailureProbeForTests(nullptr);
    // Even the harmless "user ann" is gone, because after a failure nobody can tell which parts
    // still hold a secret.
    EXPECT_EQ(masked, QStringLiteral("*****"));
}

TEST(LogSafe, ControlCharactersInNamesBecomeEscapes) {
    // The expected texts are raw strings, so \n in them is a backslash and a letter. A backslash
    // already in the input is kept as it is, and so are accented and Chinese characters.
    const struct {
        const char* name;
        QString input;
        QString expected;
    } rows[] = {
        {"a plain record path", QStringLiteral(R"(Note\a b.note)"), QStringLiteral(R"(Note\a b.note)")},
        {"a forged line", QStringLiteral("a\n2024-03-05 09:07:01.123 ERROR x"), QStringLiteral(R"(a\n2024-03-05 09:07:01.123 ERROR x)")},
        {"CR and tab", QStringLiteral("a\r\tb"), QStringLiteral(R"(a\r\tb)")},
        {"NUL, ESC and DEL", QStringLiteral("a") + QChar(0) + QChar(0x1b) + QChar(0x7f), QStringLiteral(R"(a\x00\x1b\x7f)")},
        {"a C1 control", QStringLiteral("a") + QChar(0x85), QStringLiteral(R"(a\x85)")},
        {"the line separator", QStringLiteral("a") + QChar(0x2028), QStringLiteral(R"(a\u2028)")},
        {"other text", QStringLiteral("Über é 中"), QStringLiteral("Über é 中")},
    };
    // The NUL row works because a QString carries its length, so the characters after the NUL are
    // still compared.
    for (const auto& row : rows) EXPECT_EQ(logSafe(row.input), row.expected) << row.name;
}

}  // namespace
}  // namespace iw
