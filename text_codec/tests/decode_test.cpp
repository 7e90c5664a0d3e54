// decode_with_encoding over the label table's exact labels and the standard's fallback path.

#include "bridge_calls.h"
#include "decode_vectors.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using text_codec::test::callSync;
using text_codec::test::payloadOf;
using text_codec::test::DecodeCase;

class Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, AnswersTheTextOrTheError) {
    const DecodeCase& c = GetParam();
    const auto response = callSync(TC_FUNCTION_decode_with_encoding, c.data, c.label);
    // The text field holds either the decoded text or the error text, so failed only picks the
    // action the answer must carry. Bytes C3 28 labelled UTF-8 must come back as an error with
    // exactly that message.
    EXPECT_EQ(payloadOf<std::string>(response, c.failed ? TC_ACTION_ERROR : TC_ACTION_SUCCESS), c.text);
}

INSTANTIATE_TEST_SUITE_P(Vectors, Decoding, testing::ValuesIn(text_codec::test::decodeCases()));

}  // namespace
