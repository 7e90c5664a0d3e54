#pragma once
// A read-only device over one byte range of a file, so that a part streams from disk and the
// file is never read whole. Seeking is relative to the range's start.

#include <QFile>
#include <QIODevice>

namespace iw::oss {

class FileRangeDevice final : public QIODevice {
public:
    FileRangeDevice(const QString& path, qint64 start, qint64 length);

    // Opens the file read-only at the range's start; false when it cannot be read or is shorter
    // than the range.
    bool openRange();

    bool isSequential() const override { return false; }
    qint64 size() const override { return length_; }
    bool seek(qint64 position) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile file_;
    qint64 start_;
    qint64 length_;
};

}  // namespace iw::oss
