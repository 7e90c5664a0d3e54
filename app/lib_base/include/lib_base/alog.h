#pragma once
// ALog: the application log. One call writes one masked line to the day's file in the log folder
// (a module's own file for "knowledge" and "calendar") and returns the line:
//   2024-03-05 09:07:01.123456 💙 INFO home_logic(120) - started
// The caller only stamps the line (time, level, call site) and queues it with its message text;
// LogWriter's thread masks and composes it and writes the file, in call order.

#include "core/log_sink.h"

#include <QString>
#include <QVariant>

#include <bit>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <new>
#include <source_location>
#include <string>
#include <utility>

namespace iw {

// Any value a caller logs, turned into its text form. A caller on a busy path may hand the
// pieces of its text instead (joined()): they are joined only when the line is composed on the
// log writer's thread, so the caller builds no text of its own. Only the pieces given are stored,
// copied and destroyed: a message of one text costs as much as that text's handle.
class LogMessage {
public:
    static constexpr std::size_t kMaxPieces = 6;

    LogMessage() noexcept {}  // the empty text
    LogMessage(const QString& text) { add(text); }
    LogMessage(QString&& text) noexcept {
        owned_ = holdsSharedText(text) ? 1u : 0u;
        new (&pieces_[0].text) QString(std::move(text));
        count_ = 1;
    }
    LogMessage(const char* text) { add(QString::fromUtf8(text)); }
    LogMessage(const std::string& text) { add(QString::fromStdString(text)); }
    LogMessage(const QVariant& value);
    LogMessage(const QVariantMap& map) : LogMessage(QVariant(map)) {}
    LogMessage(const std::exception& error) { add(QString::fromUtf8(error.what())); }

    LogMessage(const LogMessage& other) { copyFrom(other); }
    LogMessage(LogMessage&& other) noexcept { moveFrom(other); }
    LogMessage& operator=(const LogMessage& other) {
        if (this != &other) {
            destroyPieces();
            copyFrom(other);
        }
        return *this;
    }
    LogMessage& operator=(LogMessage&& other) noexcept {
        if (this != &other) {
            destroyPieces();
            moveFrom(other);
        }
        return *this;
    }
    ~LogMessage() { destroyPieces(); }

    // The pieces one after the other: texts as they are, whole numbers in decimal as
    // QString::number (and QString::arg) write them.
    template <class... Pieces>
        requires(sizeof...(Pieces) >= 1 && sizeof...(Pieces) <= kMaxPieces)
    static LogMessage joined(const Pieces&... pieces) {
        LogMessage message;
        (message.add(pieces), ...);
        return message;
    }

    QString text() const;
    // Appends the text to out, so a composer can join into a buffer it keeps.
    void appendTo(QString& out) const;
    // Appends the text in UTF-8 (one byte a character) when it is all ASCII and returns true;
    // else leaves out as it was and returns false.
    bool appendAsciiTo(std::string& out) const;
    // The message's one text piece, or nullptr when its text has to be joined.
    const QString* singleText() const {
        return count_ == 1 && isText(0) ? &pieces_[0].text : nullptr;
    }

private:
    // A text, or a whole number when its bit of numbers_ is set; only the first count_ exist.
    // A text whose bit of owned_ is set holds shared data (a reference); the others are
    // literals, raw data or empty, whose handles need no copy or destruction of their own.
    union Piece {
        Piece() noexcept {}
        ~Piece() {}
        QString text;
        qint64 number;
    };
    // A message is copied twice on its way to the log (the writer's copy and the caller's line)
    // and moved on the way: the handles are moved byte for byte, as Qt moves them in its lists,
    // and only the texts with shared data are referenced and released.
    static_assert(QTypeInfo<QString>::isRelocatable);

    static bool holdsSharedText(const QString& text) { return text.data_ptr().isMutable(); }
    bool isText(std::size_t i) const { return (numbers_ >> i & 1u) == 0; }
    void add(const QString& text) {
        if (holdsSharedText(text)) owned_ = static_cast<std::uint8_t>(owned_ | 1u << count_);
        new (&pieces_[count_].text) QString(text);
        ++count_;
    }
    template <std::integral Number>
        requires(!std::same_as<Number, bool> && !std::same_as<Number, char>)
    void add(Number number) {
        pieces_[count_].number = static_cast<qint64>(number);
        numbers_ = static_cast<std::uint8_t>(numbers_ | 1u << count_);
        ++count_;
    }
    void copyFrom(const LogMessage& other) {
        std::memcpy(static_cast<void*>(this), &other, sizeof(LogMessage));
        for (unsigned owned = owned_; owned != 0; owned &= owned - 1) {
            const int i = std::countr_zero(owned);
            new (&pieces_[i].text) QString(other.pieces_[i].text);
        }
    }
    void moveFrom(LogMessage& other) noexcept {
        std::memcpy(static_cast<void*>(this), &other, sizeof(LogMessage));
        other.count_ = other.numbers_ = other.owned_ = 0;
    }
    void destroyPieces() noexcept {
        for (unsigned owned = owned_; owned != 0; owned &= owned - 1) pieces_[std::countr_zero(owned)].text.~QString();
    }

    std::uint8_t count_ = 0;
    std::uint8_t numbers_ = 0;
    std::uint8_t owned_ = 0;
    Piece pieces_[kMaxPieces];
};

// The text form of a value: maps as {key: value, ...}, lists as [a, b], null as "null".
QString logText(const QVariant& value);

// A line as ALog stamped it: the message text, the local time of the call, level, call site and
// module. text() masks and composes it; every call gives the same line. A default LogLine is the
// empty line of a call without a call site. Cheap to copy (the texts are shared, not copied), so
// a message may not lie over a buffer of the caller's (QString::fromRawData): the writer reads it
// after the call. Any thread.
class LogLine {
public:
    LogLine() = default;
    LogLine(LogMessage&& message, ALogMode mode, const QString& module, std::source_location where,
            std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds> at);

    // The masked line, "" for the empty line.
    QString text() const;
    // Appends the masked line in UTF-8, as the log file holds it (nothing for the empty line).
    // The log writer composes its lines with this; text() is the same line.
    void appendTo(std::string& utf8) const;
    operator QString() const { return text(); }
    const QString& module() const { return module_; }

private:
    // The fields every line sets come first, and the message's pieces last, so a line of a few
    // pieces is written into few cache lines.
    const char* file_ = nullptr;  // the call site's source file, a constant of the program
    std::uint_least32_t line_ = 0;
    std::int32_t micros_ = 0;  // within the second
    ALogMode mode_ = ALogMode::debug;
    std::int16_t year_ = 0;
    std::uint8_t month_ = 0, day_ = 0, hour_ = 0, minute_ = 0, second_ = 0;
    QString module_;
    LogMessage message_;
};

// Queues one line and returns it; module selects the module's file ("knowledge", "calendar").
LogLine ALog(LogMessage message, ALogMode mode = ALogMode::debug, const QString& module = {},
             std::source_location where = std::source_location::current());
// ALog with the time its caller read from iw::clock(): the lines of one moment (a task queued, a
// message delivered) read the clock once between them, and each line still shows that time.
LogLine ALogAt(std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds> at, LogMessage message,
               ALogMode mode = ALogMode::debug, const QString& module = {},
               std::source_location where = std::source_location::current());

// ALog as a plain line sink, for clients that take a function (HTTP logger, object storage).
// The sink's caller passes its own location, or the sink's creation site stands in.
using LogLineSink = std::function<void(const QString& line, std::source_location where)>;
LogLineSink aLogSink(ALogMode mode = ALogMode::debug);

// Makes ALog the writer of the libraries' log sink (core/log_sink.h); start-up calls it first.
void installALogAsLogSink();

// The label of a level as it stands in the line ("💙 INFO").
QString levelLabel(ALogMode mode);
// The call-site form of a source file: its base name without extension ("home_logic").
QString callSiteName(const char* fileName);
// The local-time stamp of a line: "yyyy-MM-dd HH:mm:ss.mmm" plus three digits of microseconds
// when they are not zero.
QString logTimestamp(std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds> at);

}  // namespace iw
