#pragma once
// What the text codec binding throws. A library error carries the library's own text as its
// what(), so callers can show or match it as the library wrote it.

#include "core/iw_error.h"

#include <QByteArray>
#include <QString>

namespace text_codec {

// The binding is used out of order: not initialised, initialised twice, a library of another
// interface version, a disposed collator.
class TextCodecStateError : public iw::IwError {
public:
    using IwError::IwError;
};

// An operation's own failure (action 1): what() is the library's error text exactly.
class TextCodecLibraryError : public iw::IwError {
public:
    using IwError::IwError;
};

// The library answered an error that has no error text (the raw response bytes are kept).
class TextCodecRawResponseError : public iw::IwError {
public:
    explicit TextCodecRawResponseError(QByteArray response);
    const QByteArray& response() const noexcept { return response_; }

private:
    QByteArray response_;
};

// A fatal error inside the library (action 3), or a failure of the call machinery itself
// ("EXECUTE_SYNC_ABORT …").
class TextCodecFatalCallError : public iw::IwError {
public:
    using IwError::IwError;
};

class TextCodecStreamClosedError : public iw::IwError {
public:
    TextCodecStreamClosedError() : IwError(std::string("text codec stream closed")) {}
};

class TextCodecUnsupportedActionError : public iw::IwError {
public:
    explicit TextCodecUnsupportedActionError(int action);
};

// ChardetWrapper's decoding failure: "使用编码 <encoding> 解码失败: <error>".
class TextCodecDecodeError : public iw::IwError {
public:
    using IwError::IwError;
};

}  // namespace text_codec
