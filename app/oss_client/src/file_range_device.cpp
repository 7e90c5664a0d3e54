#include "oss_client/file_range_device.h"

#include <algorithm>

namespace iw::oss {

FileRangeDevice::FileRangeDevice(const QString& path, qint64 start, qint64 length)
    : file_(path), start_(start), length_(length) {}

bool FileRangeDevice::openRange() {
    if (!file_.open(QIODevice::ReadOnly)) {
        setErrorString(file_.errorString());
        return false;
    }
    if (file_.size() < start_ + length_) {
        setErrorString(QStringLiteral("the file is shorter than the part"));
        return false;
    }
    return file_.seek(start_) && open(QIODevice::ReadOnly);
}

bool FileRangeDevice::seek(qint64 position) {
    if (position < 0 || position > length_ || !file_.seek(start_ + position)) return false;
    return QIODevice::seek(position);
}

qint64 FileRangeDevice::readData(char* data, qint64 maxSize) {
    const qint64 left = length_ - (file_.pos() - start_);
    if (left <= 0) return 0;
    const qint64 read = file_.read(data, std::min(maxSize, left));
    if (read < 0) setErrorString(file_.errorString());
    return read;
}

}  // namespace iw::oss
