#pragma once
// The failures the note data layer answers instead of throwing. Two failures are equal when
// their messages are equal, whatever their kind.

#include <lib_base/result.h>

#include <QString>

namespace iw::note {

class Failure {
public:
    enum class Kind { plain, common, openNote };

    explicit Failure(QString message) : Failure(Kind::plain, std::move(message)) {}

    const QString& message() const noexcept { return message_; }
    Kind kind() const noexcept { return kind_; }

    bool operator==(const Failure& other) const { return message_ == other.message_; }

protected:
    Failure(Kind kind, QString message) : kind_(kind), message_(std::move(message)) {}

private:
    Kind kind_;
    QString message_;
};

// The text of an error that a repository operation caught.
class CommonFailure : public Failure {
public:
    explicit CommonFailure(QString message) : Failure(Kind::common, std::move(message)) {}
};

// The translated text of why a note could not be opened or upgraded.
class OpenNoteFailure : public Failure {
public:
    explicit OpenNoteFailure(QString message) : Failure(Kind::openNote, std::move(message)) {}

    // The open turns any other failure into one of its own with the same message.
    static OpenNoteFailure from(const Failure& failure) { return OpenNoteFailure(failure.message()); }
};

// A failure or a value, as the use cases answer it. The derived failures add no fields, so
// they are kept by value as a Failure with their kind.
template <class T>
using Result = iw::Result<T, Failure>;

}  // namespace iw::note
