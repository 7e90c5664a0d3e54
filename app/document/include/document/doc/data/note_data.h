#pragma once
// NoteData: a document's mark file (the document's path + ".mark") through the note library's
// binding, and its pages as transparent PNGs of the tablet's screen size, cached in
// ".cache_mark_png/<mark file name>/" of the cache folder. Mark pages count from 1 (mark page n
// belongs to the document's page n - 1). No state; calls run on the calling thread and may
// throw NativeLibraryError.

#include "document/doc/utils/call_observer.h"

#include "plugin_note/activity/export/export_options.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::document {

using plugin_note::ExportHandwritingColor;

class NoteData {
public:
    bool checkMarkPageEmpty(const QString& markPath, int page) const;
    QList<int> fetchPagesOfMark(const QString& markPath) const;
    // The five-star pages in the library's order.
    QList<int> getFiveStars(const QString& markPath) const;
    int getFileCreateDevice(const QString& markPath) const;
    // JSON text, "none" or empty.
    QString loadHighlightinfo(const QString& markPath) const;
    bool checkIfNeedGenerateHorizontalMarkPage(const QString& markPath) const;
    // Page 1 of the mark into the PNG.
    bool loadMarkPageWithColorPngForPC(const QString& markPath, int colour, int width, int height,
                                       const QString& pngPath) const;
    void changeDrawVersion() const;

    // The PNG of the mark page, rendered unless a non-empty one of this version of the mark
    // file is cached. Its name holds the page, the mark file's modification time and length,
    // the MD5 of its path and the colour, so a changed mark file gets new pictures. Throws
    // IwError when the mark file cannot be examined or the folder cannot be made.
    QCoro::Task<QString> bitmapSaveAsPng(QString cacheDir, QString markPath, int page, int device, bool landscape,
                                         ExportHandwritingColor color = ExportHandwritingColor::original) const;

    // Test seam: the calling thread's mark renders are told to the observer.
    static void observeCalls(CallObserver observer);

    // Test seam: what fetchPagesOfMark and checkMarkPageEmpty answer on every thread in place of
    // the mark file, until cleared with none; the pictures still come from the file.
    struct MarkAnswers {
        QList<int> pages;       // as the mark lists them
        QList<int> emptyPages;  // the pages among them without ink
    };
    static void answerMarksWith(std::optional<MarkAnswers> answers);
};

}  // namespace iw::document
