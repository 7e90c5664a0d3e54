#pragma once
// The errors of the threads of a note window.

#include <core/iw_error.h>

#include <QString>

namespace iw::note {

class BaseThreadError : public IwError {
public:
    using IwError::IwError;
};

// A request sent before the worker's request queue was known.
class SendPortNullError : public BaseThreadError {
public:
    SendPortNullError() : BaseThreadError(QStringLiteral("_subSendPort is null")) {}
};

// A failure that happened on another thread: its text, and its stack text there.
class RemoteError : public IwError {
public:
    RemoteError(const QString& text, QString stackText) : IwError(text), stackText_(std::move(stackText)) {}
    const QString& stackText() const noexcept { return stackText_; }

private:
    QString stackText_;
};

// A broken expectation of the protocol ("timeout", "response null").
class AssertionError : public IwError {
public:
    using IwError::IwError;
};

}  // namespace iw::note
