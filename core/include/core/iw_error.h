#pragma once
// The project's exception base. It records the stack where it was thrown, so the start-up's
// guarded context can log where an error came from even after it crossed coroutine frames.

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <string>

namespace iw {

// The current stack as demangled lines, innermost first, without this function's own frame
// and the `skip` frames above it.
QStringList captureStackTrace(int skip = 0);

class IwError : public std::runtime_error {
public:
    explicit IwError(const std::string& message);
    explicit IwError(const QString& message);

    // The stack at construction, innermost first.
    const QStringList& trace() const noexcept { return trace_; }

private:
    QStringList trace_;
};

// An operation that a service does not offer (the stand-by file-open service, for one).
class NotImplementedError : public IwError {
public:
    NotImplementedError() : IwError(std::string("UnimplementedError")) {}
};

// The text of any caught exception, and its trace: the one an IwError recorded, otherwise
// the stack of the catching site.
QString errorText(const std::exception_ptr& error);
QStringList errorTrace(const std::exception_ptr& error);

}  // namespace iw
