#pragma once
// note_ffi: the application's only door to the note library. Every function runs on the
// calling thread through that thread's NoteFFIBindings (note_ffi_bindings.h): texts go in as
// UTF-8, results come back as owned values, and the library's memory is released before the
// function returns. The library reports failures as ordinary values (-1, false, "", none);
// errors are raised only for a library or export that cannot be had (NativeLibraryError) and
// for a wrapper that needs the thread's note context before one was created
// (NoteContextUnsetError, before the library is called; marked "context" below).

#include "note_ffi/bean/catalog_records.h"
#include "note_ffi/bean/note_images.h"
#include "note_ffi/bean/page_records.h"

#include <notecore/notecore.h>

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace iw::note_ffi {

// Hands the process's host table (native_ports) to the library: 0 on success.
int initHostApiDL();
void initLocale();
// Create this thread's note or mark context, replacing an earlier one (never released).
void createInkWardenNote();
void createInkWardenMark();
// The note's file id ("" when it has none), answered by the library from a thread of its own
// through a receive port of the calling thread, whose event loop must run. Throws
// NoteHostApiUnsetError when initHostApiDL has not succeeded in this process.
QCoro::Task<QString> fetchFileId(QString path);

// Device code of the creating tablet: 2, 3, 4 or 5; -1 when unreadable.
int getFileCreateDevice(const QString& path);
QString getNoteVersion(const QString& path);
// 0 current, 1 needs an upgrade, -2 newer than the library, -1 unknown or unreadable.
int updageCheck(const QString& path);
bool verifyFileUseful(const QString& path);
int fetchTotalPageNumOfNote(const QString& path);
// One entry per page the library reports; an empty list asks nothing of the library.
QList<PageOrienInfo> fetchPagesOrientation(const QString& path, const QList<int>& pages);
QString getPageStyleName(const QString& path, int page);  // "" on failure
QString getPageStyleMD5(const QString& path, int page);   // "0" when the page has none, "" on failure
bool compareStyles(const QString& path, int firstPage, int secondPage);
// The page's background at scale 1, or none (context).
std::optional<NoteLibImage> getUserStyle(const QString& path, int page);
std::optional<NoteLibImage> getStyleBySystem(const QString& path, int page, double scale);
// One image per layer in the library's order, or none when the page has none.
std::optional<QList<NoteLibImage>> getLayerImageList(const QString& path, int page);
// The page's layer description, Base64-decoded when it is Base64 of UTF-8 text, else as the
// library gives it (context; NoteNullResultError when the library gives none).
QString fetchPageLayerinfo(const QString& path, int page);
bool generateNoteThumnailForPC(const QString& path, int page, const QString& pngPath, int width, int height);  // context
// A cover of width 240 and the height in the folder (context).
GetCoverResult fetchFileCover(const QString& path, int page, const QString& coverFolder, int height);
bool checkMarkPageEmpty(const QString& markPath, int page);
QList<int> fetchPagesOfMark(const QString& markPath);
bool loadMarkPageWithColorPngForPC(const QString& markPath, int page, int colour, int width, int height,
                                   const QString& pngPath);
void changeDrawVersion();  // draw version 1 (context)

void stopFileUpdate();  // context
int fetchFileRecognType(const QString& path);
void changeRecognStatus(bool realTime);  // context

// Recognition data (recognition.cpp). Pages are found by id first, then by number.
QString fetchPageId(const QString& path, int page);
int fetchPageRecognStatus(const QString& path, const QString& pageId, int page);  // -1 on failure
QString fetchPageRecognText(const QString& path, const QString& pageId, int page);  // "" when none
// "none" when the note records none; NoteNullResultError when the library gives no text.
QString fetchFileRecognLanguage(const QString& path);
QList<TextBox> getFilePageTextboxInfo(const QString& path, int page);
// A stored JIIX result laid out with the page's text boxes; "" (and a log line) on any error.
QString convertRecognizeResultWithText(const QString& jiix, const QString& path, int page);
// The page's handwriting recognised by the thread's export engine (ink_export) and laid out;
// "" for a page without a main layer (the engine is not started) and, with a log line, on any
// error. The strokes and text boxes are released on every path.
QString recognizeNoteTrails(const QString& path, int page, bool reduce, const QString& configFolder,
                            const QString& tempFolder, const QString& packagePath, const QString& language);

// Catalog, links and page lookups (catalog_links.cpp). Lists are empty when the library
// cannot answer.
QList<KeywordInfo> getKeywordList(const QString& path);
QList<TitleInfo> getNoteTitleList(const QString& path);
bool generateNoteTitlePngForPC(const QString& path, int titleNumber, const QString& pngPath);
QList<PageOrienInfo> getFiveStars(const QString& path);
LinkInfo getLinkInfo(const QString& path, int page, int linkNumber, int direction);  // status -1 on failure
int getPageLinkNum(const QString& path, int page, int direction);
QList<ExternalLinkInfo> getExternalLinkInfo(const QString& path, int page);
int fetchPageNumPageId(const QString& path, const QString& pageId, int page);  // 0 when none (context)
QList<ExternalLinkInfo> getExternalLinkForExport(const QString& path, const QList<int>& pages);
QList<LinkInfo> getNoteLinkForExport(const QString& path, const QList<int>& pages);
// NoteNullResultError when the library gives no text (a file it cannot open).
QString loadHighlightinfo(const QString& path);
bool checkIfNeedGenerateHorizontalMarkPage(const QString& markPath);

// Page edits (page_edits.cpp). Pages count from 1.
bool copyNotePage(const QString& sourcePath, int sourcePage, const QString& destinationPath,
                  int destinationPage);  // context
bool movePage(const QString& path, int fromPage, int toPage);
bool removePage(const QString& path, int page);
bool noteBackup(const QString& sourcePath, const QString& backupPath);
bool syncFile(const QString& sourcePath, const QString& destinationPath);
void resetFileDirtyPages(const QString& path);  // context
// operation: 1 the pages move (ids kept), 0 they are copied (new ids) (context).
bool operateNotePagesCrossFile(const QString& sourcePath, const QList<int>& sourcePages,
                               const QString& destinationPath, int destinationPage, const QString& firstText,
                               const QString& secondText, int operation);

// A page's recognised JIIX text merged with its text boxes into lines of plain text, for the
// note's creating device (getFileCreateDevice). Throws RecognitionLayoutError.
QString _convertRecognizeResult(const QString& jiix, const QList<TextBox>& boxes, int device);

// The callbacks createInkWardenNote registers; the library keeps neither.
extern "C" MeasureText measureText(MeasureText text);
extern "C" void drawTextOnPixels(TextImage image, TextImageDone done);

}  // namespace iw::note_ffi
