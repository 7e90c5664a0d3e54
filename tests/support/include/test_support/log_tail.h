#pragma once
// Reads the lines that ALog wrote to today's log file (by the process clock) since the tail
// was made, so a test sees only its own lines.

#include <QString>
#include <QStringList>

namespace iw::test {

class LogTail {
public:
    explicit LogTail(QString module = {});
    // Waits for the log writer, then returns the new lines.
    QStringList lines() const;
    // The new lines that contain the text.
    QStringList matching(const QString& text) const;

private:
    QString module_;
    QString file_;
    qint64 start_ = 0;
};

}  // namespace iw::test
