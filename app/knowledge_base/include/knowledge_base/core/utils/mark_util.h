#pragma once
// Pictures of the handwritten comments of knowledge entries: page 1 of the entry's ".mark"
// file as a 1920 x 2560 PNG in the cache folder's ".thumbnails", named by the MD5 of the
// path, the file's time and length and the entry's key, so an unchanged file is rendered once.

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace iw::knowledge_base {

class MarkUtil {
public:
    // The picture's path; none when page 1 is empty, the file is missing or the render failed.
    // The note library's calls run on a worker; never throws.
    static QCoro::Task<std::optional<QString>> loadMark(QString markPath, QString key);

    // The picture's file name for the file's present state: MD5 (hexadecimal) of the UTF-8 of
    // "<path>-<mtime ms>-<length>-<key>", then ".png".
    static QString thumbnailName(const QString& markPath, const QString& key);

    // Test seam: told on the calling thread after each render.
    static void observeRenders(std::function<void()> observer);
};

}  // namespace iw::knowledge_base
