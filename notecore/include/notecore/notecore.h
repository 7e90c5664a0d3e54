/*
 * notecore: the note-file library of Inkwarden Tandro (".note" and ".mark" files).
 *
 * Conventions of every export of this header:
 * - Contexts: createInkWardenNote hands out a processing context as an opaque 64-bit handle,
 *   never 0 and never reused within a process. Pass it back unchanged. Every export that takes
 *   a context refuses an unknown or freed handle with an error line and its failure value;
 *   freeCommon of 0, of an unknown or of an already freed handle does nothing.
 * - Texts in: NUL-terminated UTF-8, paths too. A null or empty text is refused ("para is
 *   empty.", or the export's own text) before any file is touched.
 * - Results: each export states its own values and its failure value. Returned strings are
 *   malloc'd; release them with free(). Returned records come back by value; the records that
 *   have a free... export are released through it, the others with free(): first every string
 *   of every item, then the item array. A record that reports a failure has a zero count and
 *   null pointers and may be handed to its free export all the same.
 * - Threads: different contexts may be used on different threads at the same time, and the
 *   exports that take no context may be called from any thread, also at the same time as each
 *   other and as calls with contexts. One context is used by one thread at a time, except
 *   stopFileUpdate, which may be called from any thread while an upgrade runs. Creating and
 *   freeing contexts is thread-safe. The page geometry set by initNoteProcess and
 *   markInitProcess is the whole library's (the last call wins). Calls are not serialised per
 *   file: an export that changes a file must not run while another call reads or changes that
 *   file. Two set-up exports change the process itself: logInitNative (glog's flags) belongs to
 *   start-up, before other threads call in; initLocale sets the locale on its first call only,
 *   which should come before other threads call in, and later calls change nothing.
 * - Errors: nothing is thrown across this interface; a failure is logged through the library
 *   log and reported in the result.
 *
 * The layouts below are those of the x86-64 System V ABI and are checked at compile time.
 */
#ifndef NOTECORE_NOTECORE_H
#define NOTECORE_NOTECORE_H

#if defined(_WIN32)
#  if defined(NOTECORE_BUILDING_LIBRARY)
#    define NOTECORE_API __declspec(dllexport)
#  else
#    define NOTECORE_API __declspec(dllimport)
#  endif
#else
#  define NOTECORE_API __attribute__((visibility("default")))
#endif

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#  include <stdbool.h>
#endif

#ifdef __cplusplus
#  define NOTECORE_STATIC_ASSERT static_assert
#else
#  define NOTECORE_STATIC_ASSERT _Static_assert
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * A raw image: rows top to bottom, each directly after the previous one, addressed with width
 * as the row length. depth is bytes per pixel (1, 3 or 4), or 0 for a 1-bit image that packs
 * eight pixels per byte (least significant bit leftmost; width a multiple of 8). lineBytes is
 * width * depth and is not used for addressing.
 */
typedef struct CIMAGE {
    int16_t width;
    int16_t height;
    int16_t lineBytes;
    unsigned char* p;
    uint8_t depth;
} CIMAGE;

NOTECORE_STATIC_ASSERT(offsetof(CIMAGE, width) == 0, "CIMAGE.width at 0");
NOTECORE_STATIC_ASSERT(offsetof(CIMAGE, height) == 2, "CIMAGE.height at 2");
NOTECORE_STATIC_ASSERT(offsetof(CIMAGE, lineBytes) == 4, "CIMAGE.lineBytes at 4");
NOTECORE_STATIC_ASSERT(offsetof(CIMAGE, p) == 8, "CIMAGE.p at 8");
NOTECORE_STATIC_ASSERT(offsetof(CIMAGE, depth) == 16, "CIMAGE.depth at 16");
NOTECORE_STATIC_ASSERT(sizeof(CIMAGE) == 24, "CIMAGE is 24 bytes");

/* ---- Result records ------------------------------------------------------------------ */

/*
 * An image. pixel holds width x height pixels of 32 bits, rows top to bottom without gaps,
 * each A << 24 | B << 16 | G << 8 | R (bytes R, G, B, A in memory); null when there is no
 * image. trailPixel and bytes are null unless the producing export says what they hold (bytes
 * may hold stored file data, width then being its length). status is the producer's success
 * flag or code (1 for an image, 0 for none). Released with freeCNoteImage.
 */
typedef struct CNoteImage {
    uint32_t* pixel;
    uint32_t* trailPixel;
    unsigned char* bytes;
    int32_t width;
    int32_t height;
    int32_t status;
} CNoteImage;

NOTECORE_STATIC_ASSERT(offsetof(CNoteImage, trailPixel) == 8, "CNoteImage.trailPixel at 8");
NOTECORE_STATIC_ASSERT(offsetof(CNoteImage, bytes) == 16, "CNoteImage.bytes at 16");
NOTECORE_STATIC_ASSERT(offsetof(CNoteImage, width) == 24, "CNoteImage.width at 24");
NOTECORE_STATIC_ASSERT(offsetof(CNoteImage, height) == 28, "CNoteImage.height at 28");
NOTECORE_STATIC_ASSERT(offsetof(CNoteImage, status) == 32, "CNoteImage.status at 32");
NOTECORE_STATIC_ASSERT(sizeof(CNoteImage) == 40, "CNoteImage is 40 bytes");

/* Images; a producer returns a null array with count 0. Released with freeCNoteImageList. */
typedef struct CNoteImageList {
    CNoteImage* items;
    int32_t count;
} CNoteImageList;

NOTECORE_STATIC_ASSERT(offsetof(CNoteImageList, count) == 8, "CNoteImageList.count at 8");
NOTECORE_STATIC_ASSERT(sizeof(CNoteImageList) == 16, "CNoteImageList is 16 bytes");

/*
 * The cover of a note. When success is true, coverPath is a malloc'd copy of the picture's
 * path (release it with free()); otherwise it points to an empty string that belongs to the
 * library and must not be freed.
 */
typedef struct CoverResult {
    bool success;
    char* coverPath;
} CoverResult;

NOTECORE_STATIC_ASSERT(sizeof(bool) == 1, "bool is one byte");
NOTECORE_STATIC_ASSERT(offsetof(CoverResult, coverPath) == 8, "CoverResult.coverPath at 8");
NOTECORE_STATIC_ASSERT(sizeof(CoverResult) == 16, "CoverResult is 16 bytes");

/*
 * One text box of a page. The three texts are malloc'd (digestData may be null);
 * showText1To3, showText4To6 and showText7To17 are the box's first seventeen SHOWTEXT numbers.
 * The edges are left, top, right = left + width, bottom = top + height. Released with
 * freeTextBoxInfo, or as part of its list.
 */
typedef struct TextBoxInfo {
    float textSize;
    char* firstText;
    char* text;
    char* digestData;
    int32_t showText1To3[3];
    float showText4To6[3];
    int32_t showText7To17[11];
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    int32_t lineHeight;
    int32_t layer;
} TextBoxInfo;

NOTECORE_STATIC_ASSERT(offsetof(TextBoxInfo, firstText) == 8, "TextBoxInfo.firstText at 8");
NOTECORE_STATIC_ASSERT(offsetof(TextBoxInfo, text) == 16, "TextBoxInfo.text at 16");
NOTECORE_STATIC_ASSERT(offsetof(TextBoxInfo, digestData) == 24, "TextBoxInfo.digestData at 24");
NOTECORE_STATIC_ASSERT(offsetof(TextBoxInfo, showText1To3) == 32, "TextBoxInfo.showText1To3 at 32");
NOTECORE_STATIC_ASSERT(offsetof(TextBoxInfo, showText4To6) == 44, "TextBoxInfo.showText4To6 at 44");
NOTECORE_STATIC_ASSERT(offsetof(TextBoxInfo, showText7To17) == 56, "TextBoxInfo.showText7To17 at 56");
NOTECORE_STATIC_ASSERT(offsetof(TextBoxInfo, left) == 100, "TextBoxInfo.left at 100");
NOTECORE_STATIC_ASSERT(offsetof(TextBoxInfo, lineHeight) == 116, "TextBoxInfo.lineHeight at 116");
NOTECORE_STATIC_ASSERT(offsetof(TextBoxInfo, layer) == 120, "TextBoxInfo.layer at 120");
NOTECORE_STATIC_ASSERT(sizeof(TextBoxInfo) == 128, "TextBoxInfo is 128 bytes");

/* Text boxes. Released with freeTextBoxInfoList. */
typedef struct TextBoxList {
    TextBoxInfo* items;
    int32_t count;
} TextBoxList;

NOTECORE_STATIC_ASSERT(offsetof(TextBoxList, count) == 8, "TextBoxList.count at 8");
NOTECORE_STATIC_ASSERT(sizeof(TextBoxList) == 16, "TextBoxList is 16 bytes");

/* One point of a stroke: phase 0 for the first point, 2 for the last, 1 between; id -1. */
typedef struct PointerEvent {
    int32_t x;
    int32_t y;
    int32_t phase;
    int32_t id;
} PointerEvent;

NOTECORE_STATIC_ASSERT(sizeof(PointerEvent) == 16, "PointerEvent is 16 bytes");

/*
 * One stroke for handwriting recognition: its malloc'd name, its stored corners, its
 * recognition kind, number within the page and second code, and its malloc'd points.
 * reserved is 0. Released with freeTrails, or as part of its list.
 */
typedef struct TrailInfo {
    char* name;
    int32_t upLeftPointX;
    int32_t upLeftPointY;
    int32_t keyPointX;
    int32_t keyPointY;
    int32_t downRightPointX;
    int32_t downRightPointY;
    int32_t recognKind;
    int32_t trailNum;
    int32_t secondCode;
    PointerEvent* events;
    int32_t eventCount;
    int64_t reserved[2];
} TrailInfo;

NOTECORE_STATIC_ASSERT(offsetof(TrailInfo, upLeftPointX) == 8, "TrailInfo.upLeftPointX at 8");
NOTECORE_STATIC_ASSERT(offsetof(TrailInfo, recognKind) == 32, "TrailInfo.recognKind at 32");
NOTECORE_STATIC_ASSERT(offsetof(TrailInfo, events) == 48, "TrailInfo.events at 48");
NOTECORE_STATIC_ASSERT(offsetof(TrailInfo, eventCount) == 56, "TrailInfo.eventCount at 56");
NOTECORE_STATIC_ASSERT(offsetof(TrailInfo, reserved) == 64, "TrailInfo.reserved at 64");
NOTECORE_STATIC_ASSERT(sizeof(TrailInfo) == 80, "TrailInfo is 80 bytes");

/* Strokes. Released with freeTrailsList. */
typedef struct GetTrailsList {
    TrailInfo* items;
    int32_t count;
} GetTrailsList;

NOTECORE_STATIC_ASSERT(offsetof(GetTrailsList, count) == 8, "GetTrailsList.count at 8");
NOTECORE_STATIC_ASSERT(sizeof(GetTrailsList) == 16, "GetTrailsList is 16 bytes");

/* Numbers. Arrays passed in stay the caller's; arrays handed out are released with free(). */
typedef struct IntArray {
    int32_t* items;
    int32_t count;
} IntArray;

NOTECORE_STATIC_ASSERT(offsetof(IntArray, count) == 8, "IntArray.count at 8");
NOTECORE_STATIC_ASSERT(sizeof(IntArray) == 16, "IntArray is 16 bytes");

/* A page and its orientation (or the second value its export names). */
typedef struct PageOriInfo {
    int32_t page;
    int32_t orientation;
} PageOriInfo;

NOTECORE_STATIC_ASSERT(sizeof(PageOriInfo) == 8, "PageOriInfo is 8 bytes");

/* Pages and orientations; unlike the other lists, the count comes first. */
typedef struct PageOriInfoList {
    int32_t count;
    PageOriInfo* items;
} PageOriInfoList;

NOTECORE_STATIC_ASSERT(offsetof(PageOriInfoList, count) == 0, "PageOriInfoList.count at 0");
NOTECORE_STATIC_ASSERT(offsetof(PageOriInfoList, items) == 8, "PageOriInfoList.items at 8");
NOTECORE_STATIC_ASSERT(sizeof(PageOriInfoList) == 16, "PageOriInfoList is 16 bytes");

/*
 * A title: its rectangle, page, ordinal among the file's titles (from 1), two values 0 and
 * its style.
 */
typedef struct TitleItem {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t page;
    int32_t num;
    int32_t index;
    int32_t pageseq;
    int32_t style;
} TitleItem;

NOTECORE_STATIC_ASSERT(sizeof(TitleItem) == 36, "TitleItem is 36 bytes");

typedef struct TitleList {
    TitleItem* items;
    int32_t count;
} TitleList;

NOTECORE_STATIC_ASSERT(offsetof(TitleList, count) == 8, "TitleList.count at 8");
NOTECORE_STATIC_ASSERT(sizeof(TitleList) == 16, "TitleList is 16 bytes");

/* A keyword: its malloc'd text, its page and its ordinal among the file's keywords (from 1). */
typedef struct CKeyword {
    char* keyword;
    int32_t page;
    int32_t index;
} CKeyword;

NOTECORE_STATIC_ASSERT(offsetof(CKeyword, page) == 8, "CKeyword.page at 8");
NOTECORE_STATIC_ASSERT(sizeof(CKeyword) == 16, "CKeyword is 16 bytes");

typedef struct CKeywordList {
    CKeyword* items;
    int32_t count;
} CKeywordList;

NOTECORE_STATIC_ASSERT(offsetof(CKeywordList, count) == 8, "CKeywordList.count at 8");
NOTECORE_STATIC_ASSERT(sizeof(CKeywordList) == 16, "CKeywordList is 16 bytes");

/* An external link; destPageId and url are malloc'd. */
typedef struct ExternalLink {
    int32_t pageNum;
    char* destPageId;
    int32_t destPageNum;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t type;
    char* url;
    int32_t index;
    int32_t objPage;
} ExternalLink;

NOTECORE_STATIC_ASSERT(offsetof(ExternalLink, destPageId) == 8, "ExternalLink.destPageId at 8");
NOTECORE_STATIC_ASSERT(offsetof(ExternalLink, destPageNum) == 16, "ExternalLink.destPageNum at 16");
NOTECORE_STATIC_ASSERT(offsetof(ExternalLink, type) == 36, "ExternalLink.type at 36");
NOTECORE_STATIC_ASSERT(offsetof(ExternalLink, url) == 40, "ExternalLink.url at 40");
NOTECORE_STATIC_ASSERT(offsetof(ExternalLink, objPage) == 52, "ExternalLink.objPage at 52");
NOTECORE_STATIC_ASSERT(sizeof(ExternalLink) == 56, "ExternalLink is 56 bytes");

typedef struct ExternalLinkList {
    ExternalLink* items;
    int32_t count;
} ExternalLinkList;

NOTECORE_STATIC_ASSERT(offsetof(ExternalLinkList, count) == 8, "ExternalLinkList.count at 8");
NOTECORE_STATIC_ASSERT(sizeof(ExternalLinkList) == 16, "ExternalLinkList is 16 bytes");

/*
 * A link. status is -1 when the link could not be read, else 0. pagePosition and
 * pageLinkNumber are 0 in a single record; in a list they are the position of the link's
 * page in the caller's page list (from 0) and the link's number among its page's outgoing
 * links (from 1). The six texts are malloc'd.
 */
typedef struct CLinkInfo {
    int32_t status;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t page;
    int32_t number;
    int32_t pagePosition;
    int32_t pageLinkNumber;
    int32_t style;
    int32_t direction;
    int32_t type;
    char* linkTimestamp;
    char* filePath;
    char* fileId;
    char* pageId;
    int32_t destPageNum;
    float textSize;
    char* fontPath;
    char* fullText;
    char* showText;
    int32_t newDestPageNum;
} CLinkInfo;

NOTECORE_STATIC_ASSERT(offsetof(CLinkInfo, direction) == 40, "CLinkInfo.direction at 40");
NOTECORE_STATIC_ASSERT(offsetof(CLinkInfo, linkTimestamp) == 48, "CLinkInfo.linkTimestamp at 48");
NOTECORE_STATIC_ASSERT(offsetof(CLinkInfo, pageId) == 72, "CLinkInfo.pageId at 72");
NOTECORE_STATIC_ASSERT(offsetof(CLinkInfo, destPageNum) == 80, "CLinkInfo.destPageNum at 80");
NOTECORE_STATIC_ASSERT(offsetof(CLinkInfo, textSize) == 84, "CLinkInfo.textSize at 84");
NOTECORE_STATIC_ASSERT(offsetof(CLinkInfo, fontPath) == 88, "CLinkInfo.fontPath at 88");
NOTECORE_STATIC_ASSERT(offsetof(CLinkInfo, showText) == 104, "CLinkInfo.showText at 104");
NOTECORE_STATIC_ASSERT(offsetof(CLinkInfo, newDestPageNum) == 112, "CLinkInfo.newDestPageNum at 112");
NOTECORE_STATIC_ASSERT(sizeof(CLinkInfo) == 120, "CLinkInfo is 120 bytes");

typedef struct LinkeList {
    CLinkInfo* items;
    int32_t count;
} LinkeList;

NOTECORE_STATIC_ASSERT(offsetof(LinkeList, count) == 8, "LinkeList.count at 8");
NOTECORE_STATIC_ASSERT(sizeof(LinkeList) == 16, "LinkeList is 16 bytes");

/* ---- Callback records of setLinkCallback (the library never reads or writes them) ---------- */

typedef struct MeasureText {
    unsigned char reserved0[8];
    char* text;
    float textSize;
    unsigned char reserved1[4];
} MeasureText;

NOTECORE_STATIC_ASSERT(offsetof(MeasureText, text) == 8, "MeasureText.text at 8");
NOTECORE_STATIC_ASSERT(offsetof(MeasureText, textSize) == 16, "MeasureText.textSize at 16");
NOTECORE_STATIC_ASSERT(sizeof(MeasureText) == 24, "MeasureText is 24 bytes");

typedef struct TextImage {
    unsigned char reserved0[32];
    char* text;
    unsigned char reserved1[32];
} TextImage;

NOTECORE_STATIC_ASSERT(offsetof(TextImage, text) == 32, "TextImage.text at 32");
NOTECORE_STATIC_ASSERT(sizeof(TextImage) == 72, "TextImage is 72 bytes");

typedef MeasureText (*MeasureTextCallback)(MeasureText text);
typedef void (*TextImageDone)(TextImage image);
typedef void (*TextImageCallback)(TextImage image, TextImageDone done);

/* ---- Host runtime ------------------------------------------------------------------------ */

/*
 * The table of entry points that the host runtime publishes: its version and named functions,
 * ended by an entry whose name is null. InitHostApiDL takes the entry "post_message", through
 * which the asynchronous exports post their single result to a port of the host.
 */
#define NOTECORE_HOST_API_MAJOR 2
#define NOTECORE_HOST_POST_MESSAGE "post_message"

typedef struct NotecoreHostApiEntry {
    const char* name;
    void (*function)(void);
} NotecoreHostApiEntry;

typedef struct NotecoreHostApi {
    int32_t major;
    int32_t minor;
    const NotecoreHostApiEntry* functions;
} NotecoreHostApi;

enum { NOTECORE_HOST_MESSAGE_BOOL = 1, NOTECORE_HOST_MESSAGE_STRING = 5 };

typedef struct NotecoreHostMessage {
    int32_t type;
    union {
        bool asBool;
        const char* asString;
    } value;
} NotecoreHostMessage;

NOTECORE_STATIC_ASSERT(offsetof(NotecoreHostMessage, value) == 8, "NotecoreHostMessage.value at 8");

typedef bool (*NotecoreHostPostMessage)(int64_t port, const NotecoreHostMessage* message);

/* ---- Library context, set-up and utilities ------------------------------------------------ */

/* A new context; 0 when none could be made. */
NOTECORE_API int64_t createInkWardenNote(void);
/* Destroys the context and all it owns (a running upgrade keeps it until it ends). */
NOTECORE_API void freeCommon(int64_t context);
/*
 * Set the page geometry of the whole library for the machine type (5: 1920 x 2560, any other:
 * 1404 x 1872; the last call wins) and create the context's missing work images; the mark form
 * also its MAINLAYER image. Images that exist are kept. False when an image cannot be made.
 */
NOTECORE_API bool initNoteProcess(int32_t machineType, int64_t context);
NOTECORE_API bool markInitProcess(int32_t machineType, int64_t context);
NOTECORE_API void changeDirtyFlag(bool flag, int64_t context);
/* Keeps a draw version of 1 or 3; logs "Current DRAWVERSION:<v>" as a debug line in every case
 * and returns the length of that text plus one (its line break). */
NOTECORE_API int32_t changeDrawVersion(int32_t drawVersion, int64_t context);
NOTECORE_API void changeRecognStatus(bool flag, int64_t context);
/* Resizes the context's existing layer images for a new rotation type; true. */
NOTECORE_API bool screenRotation(int64_t context, int32_t rotationType, int32_t offsetX, int32_t offsetY);
/* Asks the context's running upgrade to stop at its next check; callable from any thread. */
NOTECORE_API void stopFileUpdate(int64_t context);
NOTECORE_API void setLayersSaveFlagFalse(int64_t context);
/* Sets the C runtime's locale to UTF-8 for all categories on the first call of the process;
 * its name, or null. Later calls only give the name again. */
NOTECORE_API const char* initLocale(void);
/* Writes the library's log files ("Note.….log") into the folder, also copying lines to
 * standard error. A start-up call: before other threads call into the library. */
NOTECORE_API void logInitNative(const char* logDirectory);
/* data: a NotecoreHostApi of major version 2. 0 when its post entry was taken, else -1. */
NOTECORE_API int32_t InitHostApiDL(void* data);
typedef void (*CallHostCallback)(void);
typedef int64_t (*CallHostFunction)(CallHostCallback callback);
/* Calls f with a callback of the library; f's result (0 for a null f). */
NOTECORE_API int64_t callHost(CallHostFunction f);
/* Accepted and ignored: the callbacks are neither kept nor called. */
NOTECORE_API void setLinkCallback(MeasureTextCallback measure, TextImageCallback textImage, int64_t context);
NOTECORE_API int64_t sum(int64_t a, int64_t b);
/* sum after a 5 ms wait. */
NOTECORE_API int64_t sum_long_running(int64_t a, int64_t b);

/* ---- File and page queries ------------------------------------------------------------------ */
/*
 * Read-only answers about one file; none of these changes a file. Texts are malloc'd (free()).
 * The value given for an unset key and the failure value of each are stated with it.
 */

/* FILE_ID; "" when unset ("none") or unreadable. */
NOTECORE_API char* fetchFileId(const char* filePath);
/*
 * Returns 0 at once; a detached thread then posts exactly one text message (the FILE_ID, ""
 * when unset or unreadable) to the port through the host table of InitHostApiDL. The path is
 * copied before the call returns. When no thread can be started, "" is posted before it
 * returns.
 */
NOTECORE_API int32_t fetchFileIdAsync(int64_t port, const char* filePath);
/* FILE_RECOGN_LANGUAGE; "none" when unset or unreadable, null for an empty path. */
NOTECORE_API char* fetchFileRecognLanguage(const char* filePath);
/* FILE_RECOGN_TYPE; 0 when unset, -1 when unreadable or for an empty path. */
NOTECORE_API int32_t fetchFileRecognType(const char* filePath);
/* FINALOPERATION_PAGE; 0 when unset, 1 when unreadable or for an empty path. */
NOTECORE_API int32_t fetchFinalyOperatePage(const char* filePath);
/* The page's PAGEID; "" when unset or unreadable. */
NOTECORE_API char* fetchPageId(const char* filePath, int32_t page);
/* The creating model of APPLY_EQUIPMENT: 2 WREN, 3 KESTREL, 5 HERON, 4 any other (IBIS); -1
 * when unreadable. */
NOTECORE_API int32_t getFileCreateDevice(const char* filePath);
/* The header's version ("IW_FILE_VER_20260016"); "" for a file that is no note or mark. */
NOTECORE_API char* getNoteVersion(const char* filePath);
/* The number of pages; -1 when unreadable or for an empty path. */
NOTECORE_API int32_t host_fetchTotalPageNumOfNote(const char* filePath);
/* The page numbers a mark file holds, ascending; empty (null, 0) on failure. */
NOTECORE_API IntArray fetchPagesOfMark(const char* filePath);
/* The file's change counter (DIRTY); 0 when unset or unreadable. */
NOTECORE_API int32_t fetchFileDirtyPages(const char* filePath);
/* Sets the context's change counter to the file's (0 when unset); nothing when unreadable. */
NOTECORE_API void resetFileDirtyPages(const char* filePath, int64_t context);
/* The page's ORIENTATION; 1000 when unset, -1 when unreadable. */
NOTECORE_API int32_t fetchPageOrientation(const char* filePath, int32_t page);
/*
 * One item {page, orientation} per listed page, in list order (-1 for an unreadable page); an
 * empty list for a missing file. The caller's array is only read; a null array counts as empty.
 */
NOTECORE_API PageOriInfoList fetchPagesOrientation(const char* filePath, IntArray pages);
/* The orientation the desktop renderers draw with: 1000 for files before
 * IW_FILE_VER_20230015 and for unreadable pages. */
NOTECORE_API int32_t loadNotePageOrientationForPC(const char* filePath, int32_t page);
/*
 * The number of the page whose PAGEID is pageId: the hint page when it holds the id, else the
 * highest page that does; 0 when none does, the file cannot be read, or the context is unknown.
 */
NOTECORE_API int32_t fetchPagenumByPageid(const char* filePath, const char* pageId, int32_t pageHint, int64_t context);
/* The decoded highlight text; "none" when the file has none; null when the file cannot be
 * opened. */
NOTECORE_API char* loadHighlightinfo(const char* filePath);

/* ---- Titles, keywords, links and five-star pages ------------------------------------------- */
/* Released with free(): every text of every item, then the items. Empty lists are (null, 0). */

/* All titles in footer-key order (page by page). */
NOTECORE_API TitleList loadNoteTitleList(const char* notePath);
/* The keywords in footer-key order, up to the first one without text. */
NOTECORE_API CKeywordList loadNoteKeywordList(const char* filePath);
/* The number of the page's outgoing (inOut 0) or incoming links; 0 on failure. */
NOTECORE_API int32_t fetchPageLinkNum(const char* filePath, int32_t page, int32_t inOut);
/*
 * The page's linkNumber-th outgoing link (from 1), whatever inOut says (it is copied into
 * direction). For a link into a note, newDestPageNum is the destination note's page with the
 * link's PAGEID; the destination is only read when it is a regular ".note" file whose FILE_ID is
 * the link's. Failure: status -1, every other field 0 or null.
 */
NOTECORE_API CLinkInfo loadPageLinkInfo(const char* notePath, int32_t page, int32_t linkNumber, int32_t inOut);
/* The page's external links in stored order; empty when any item is malformed. */
NOTECORE_API ExternalLinkList getExternalLinkInfo(const char* filePath, int32_t page);
/* The external links of the listed pages (those drawn with BGLAYER), page by page in list
 * order; index is the page's position in the list. A null array counts as empty. */
NOTECORE_API ExternalLinkList getExternalLinkInfoForExport(const char* filePath, IntArray pages);
/* The outgoing links of the listed pages for an export. A null array counts as empty. */
NOTECORE_API LinkeList loadNoteLinkOListForExport(const char* filePath, const int32_t* pages, int32_t pageCount);
/* The pages with five-star marks, in footer order, each with its orientation. */
NOTECORE_API PageOriInfoList searchFiveStars(const char* notePath);

/* ---- Recognition data ---------------------------------------------------------------------- */
/* A page is found by its PAGEID first (pageNumber is tried first, then every page). */

/* RECOGNLANGUAGE of the page; "none" when no page has the id. */
NOTECORE_API char* fetchPageRecognLanguage(const char* filePath, const char* pageId, int32_t pageNumber);
/* RECOGNSTATUS of the page; -1 on failure. */
NOTECORE_API int32_t fetchPageRecognStatus(const char* filePath, const char* pageId, int32_t pageNumber);
/* The page's decoded recognised text; null on failure or when it has none. */
NOTECORE_API char* fetchPageRecognText(const char* filePath, const char* pageId, int32_t pageNumber);
/* The page's live handwriting strokes as point events for a recogniser (the flag has no
 * effect). Released with freeTrailsList. */
NOTECORE_API GetTrailsList getRecognDataPointerEventWithFile(const char* filePath, int32_t page, bool reduceFlag);
/* The page's text boxes. Released with freeTextBoxInfoList. */
NOTECORE_API TextBoxList getFilePageTextboxInfo(const char* filePath, int32_t page);
/*
 * Debugging: writes (30 * bits 24-31 + 59 * bits 16-23 + 11 * bits 8-15) / 100 of each of the
 * 1404 x 1872 values into the image's bytes and logs rows 1 to 9 as a debug line. False,
 * writing nothing, unless values, image, *image and its pixels are set and the image is
 * 1404 x 1872 with depth 1.
 */
NOTECORE_API bool writeTrails(const uint32_t* values, CIMAGE** image);
/* ---- Pictures ------------------------------------------------------------------------------- */

/*
 * The note's cover as a picture file in coverDir: the page rendered (flagType 1; a note without
 * a stored cover) or the stored cover decoded, at coverWidth x coverHeight, width and height
 * exchanged to suit a landscape page. An existing file is reused unless recoverFlag is set.
 */
NOTECORE_API CoverResult fetchFileCover(const char* notePath, int32_t page, const char* coverDir, int32_t coverWidth,
                                        int32_t coverHeight, int32_t flagType, bool recoverFlag, int64_t context);
/*
 * A page as a picture file of width x height (exchanged to suit the page's orientation); the
 * first through the current renderer, the second through the renderer of the file's version.
 * True when the file was written.
 */
NOTECORE_API bool generateThumbnails(const char* notePath, int32_t page, const char* pngPath, int32_t width,
                                     int32_t height, int64_t context);
NOTECORE_API bool generateNoteThumnailForPC(const char* notePath, int32_t page, const char* pngPath, int32_t width,
                                            int32_t height, int64_t context);
/* A mark page's handwriting as a picture with a transparent background; false for an empty
 * page or a mark of an older version. */
NOTECORE_API bool generateMarkThumbnails(const char* markPath, int32_t page, const char* pngPath, int32_t width,
                                         int32_t height);
/* The page rendered and scaled by ratio; status 1, 0 when it did not render, -1 when the file
 * cannot be opened. */
NOTECORE_API CNoteImage loadNotePageBitmapForPC(const char* notePath, int32_t page, float ratio);
/* A mark page's handwriting at page size; status 1, or -1 and no pixels. */
NOTECORE_API CNoteImage loadMarkPageBitmapForPC(const char* markPath, int32_t page);
/* A mark page's handwriting in colourType (0 blue, 1 red, other black) as a picture file of
 * width x height, turned a quarter counter-clockwise when its orientation differs. */
NOTECORE_API bool loadMarkPageWithColorPngForPC(const char* markPath, int32_t page, int32_t colourType, int32_t width,
                                                int32_t height, const char* pngPath);
/* Title number (from 1) of the note, or of the page, as a one-channel picture file of its
 * rectangle; false, the picture path untouched, for a title that does not exist. */
NOTECORE_API bool generateNoteTitlePngForPC(const char* notePath, int32_t number, const char* pngPath);
NOTECORE_API bool generatePageTitlePng(const char* notePath, int32_t page, int32_t number, const char* pngPath);
/* Writes an image record's pixels as a picture file; their red and blue bytes are exchanged in
 * the caller's buffer. False for a record without pixels or the file not written. */
NOTECORE_API bool bitmapSaveAsPng(CNoteImage image, const char* pngPath);

/* ---- Page backgrounds and layer information ---------------------------------------------- */

/*
 * The page's background at the context's rotation type and the library's machine type,
 * scaled by ratio; status 1. The empty record (status 0) when the page, its background or the
 * context cannot be had, or the ratio leaves a side below one pixel.
 */
NOTECORE_API CNoteImage getStyle(const char* notePath, int32_t page, float ratio, int64_t context);
/* The page's system background at its own size, scaled by ratio; a user background gives the
 * empty record. */
NOTECORE_API CNoteImage getStyleBySystem(const char* notePath, int32_t page, float ratio);
/* The same as a one-channel picture file: 1 written, -1 not written, 0 any other failure. */
NOTECORE_API int32_t getStyleBySystemAsFile(const char* notePath, const char* pngPath, int32_t page, float ratio);
/* The page's system background at its own size, unscaled. */
NOTECORE_API CNoteImage getSystemStyle(const char* notePath, int32_t page);
/* The stored data of the page's user background: bytes and their length as width, status 1. */
NOTECORE_API CNoteImage getUserStyle(const char* notePath, int32_t page);
/* Whether the two pages have the same background (user backgrounds also the same digest). */
NOTECORE_API bool compareStyles(const char* notePath, int32_t firstPage, int32_t secondPage);
/* The page's PAGESTYLE; "" on failure, never null. */
NOTECORE_API char* fetchPageStyle(const char* notePath, int32_t page);
/* The page's PAGESTYLEMD5 ("0" when empty); null on failure. */
NOTECORE_API char* fetchPageStyleMD5(const char* notePath, int32_t page);
/* Whether the page's LAYERSEQ names MAINLAYER. */
NOTECORE_API bool IsNeedDrawTitleShadow(const char* notePath, int32_t page);
/* The page's layer description; "none" when it has none or cannot be read, null for an empty
 * path. */
NOTECORE_API char* fetchPageLayerinfo(const char* notePath, int32_t page);
/* Store the page's layer description (and list; there an empty description is stored as
 * "none", an empty list as "nolayer"). A failed store leaves the file as it was. */
NOTECORE_API bool setPageLayerinfo(const char* notePath, int32_t page, const char* layerInfo);
NOTECORE_API bool setPageLayerinfoandseq(const char* notePath, int32_t page, const char* layerInfo,
                                         const char* layerSeq);

/* ---- File copy, backup, check and the landscape rewrite of marks ----------------------------- */

/* Bring the copy at destPath up to date with the longer srcPath by appending what it gained;
 * equal lengths: true, nothing written; a shorter source: false. */
NOTECORE_API bool syncFile(const char* srcPath, const char* destPath);
NOTECORE_API bool host_syncFile(const char* srcPath, const char* destPath);
/* Keep a verified backup of srcPath at backPath, or restore srcPath from it. */
NOTECORE_API bool generateBackupfileBySrcfile(const char* srcPath, const char* backPath);
/* Removes the backup and "<note>.defrag" when they exist (never the note itself or a folder);
 * always true. processFlag is only logged. */
NOTECORE_API bool defragFile(const char* notePath, const char* bakNotePath, int32_t processFlag);
/* 0 current version, 1 older (legacy files included), -2 newer than the library, -1 empty path,
 * unknown type or version. */
NOTECORE_API int32_t updateCheck(const char* filePath);
/* Sound at its own version and not newer than the library. */
NOTECORE_API bool verifyFileUseful(const char* filePath);
/* Whether the mark's FILE_FEATURE holds HORIZONTAL_CHECK 1. */
NOTECORE_API bool checkIfNeedGenerateHorizontalMarkPage(const char* filePath);
/* Turns the listed upright pages (0-based indices; the array stays the caller's) of a current
 * mark that asks for it to landscape and clears the request; true also when it did not ask. */
NOTECORE_API bool generateHorizontalMarkPage(int64_t context, const char* srcPath, const char* bakPath,
                                             IntArray pages);

/* ---- Upgrades ---------------------------------------------------------------------------------- */

/* Bring an older (or legacy) note to the current version in place; true when it carries the
 * current version at the end. stopFileUpdate on the context stops it between steps. */
NOTECORE_API bool updateNoteFile(const char* srcPath, const char* bakPath, int64_t context);
NOTECORE_API bool updateMarkFile(const char* srcPath, const char* bakPath, int64_t context);
/* updateNoteFile on a thread of its own; returns 0 at once and posts its truth value to the
 * port. The paths are copied: the caller may free them when this returns. */
NOTECORE_API int32_t updateNoteFileAsync(int64_t port, const char* srcPath, const char* bakPath, int64_t context);

/* ---- Free functions of the result records --------------------------------------------------- */

NOTECORE_API void freeCNoteImage(CNoteImage image);
/* Does nothing when the count is 0 or less or the array is null. */
NOTECORE_API void freeCNoteImageList(CNoteImageList list);
/* A record that the library made with its C++ allocator: its buffers, then the record. */
NOTECORE_API void freeNoteImagePtr(CNoteImage* image);
NOTECORE_API void freeTextBoxInfo(TextBoxInfo info);
NOTECORE_API void freeTextBoxInfoList(TextBoxList list);
NOTECORE_API void freeTrails(TrailInfo trail);
NOTECORE_API void freeTrailsList(GetTrailsList list);

/* ---- Page images ------------------------------------------------------------------------------ */
/*
 * The images' pixels are 32-bit values A << 24 | B << 16 | G << 8 | R, that is R, G, B, A bytes
 * in memory, rows top to bottom without gaps. Each side of an image is the page's side times
 * ratio, formed in single precision and truncated; a ratio that leaves a side below 1 fails.
 */

/* One image per layer of the page's LAYERSEQ in its order (the first is the top layer),
 * without BGLAYER, then the page background last when LAYERSEQ holds BGLAYER; every status 0.
 * Flag 0 renders the page as its file's model made it; any other flag is the rotation type to
 * render for the model of the current machine type (initNoteProcess), redrawing the layers
 * from the strokes when the page width differs. On failure count 0 and a null array.
 * Released with freeCNoteImageList. */
NOTECORE_API CNoteImageList preLoadNotePage(const char* notePath, int32_t pageNumber, float ratio, int32_t flag);
/* The page flattened (its layers over its background) for the rotation type and the model of
 * the current machine type, redrawn from the strokes when the page width differs. The status
 * is always -1; a failure has a null pixel and width and height 0. Released with
 * freeCNoteImage. */
NOTECORE_API CNoteImage loadNoteRLEData(const char* notePath, int32_t pageNumber, float ratio, int32_t rotationType);

/*
 * Page edits inside a note. Each appends what changes, a new footer and a new tail, and cuts
 * the file back to its old end when anything fails, so a failed edit leaves the note as it was.
 * On success the file is flushed to disk. Pages count from 1.
 */

/* Copies page iPage to page idestPage of the same note (both paths must name it), the pages
 * from idestPage on moving one up. 1 <= iPage <= the page count, 1 <= idestPage <= count + 1. */
NOTECORE_API bool copyNotePage(const char* srcNotePath, int32_t iPage, const char* destNotePath, int32_t idestPage);
/* Moves page srcPage to destPage; the pages between shift by one. */
NOTECORE_API bool movePage(const char* path, int32_t srcPage, int32_t destPage);
/* Deletes the page (the only page of a note stays, emptied) and counts one save in DIRTY. */
NOTECORE_API bool removePage(const char* path, int32_t page);
/* Copies the listed pages of the source note, in ascending order, to the destination from
 * destPage on, creating the destination (of the source's model) when it does not exist.
 * Operation 0 gives the copies new page ids, 1 (a move, the caller deletes the source pages
 * afterwards) keeps them; other values fail. The two texts are only logged. The pages array
 * stays the caller's. */
NOTECORE_API bool operateNotePagesCrossFile(const char* srcPath, IntArray pages, const char* destPath,
                                            int32_t destPage, const char* firstText, const char* secondText,
                                            int32_t operation, int64_t context);

/*
 * The editing context and mark data. A page (or one layer of it) is loaded into the context for
 * the context's rotation type and the library's page size; layer images are handed out through
 * the layer palette as 0xAABBGGRR integers, status 1, and released with freeCNoteImage; a
 * failure gives the record with every field 0. Pages count from 1.
 */

/* Replays the strokes of the caller's temporary stroke file (records {int32 length, stroke
 * record}) that are newer than the page's into the page: erasers drop the title and link
 * records they touch from the note at once. The context ends with blank layers and no strokes;
 * the temporary file is kept. True also when the temporary file does not exist. */
NOTECORE_API bool loadNoteDataFromFile(const char* notePath, const char* tempPath, int32_t page, int64_t context);
/* Resets the context's layers and loads the page's strokes and the listed layers (names
 * joined by ","; BGLAYER only sets its save flag), setting the listed layers' save flags. */
NOTECORE_API bool loadCurrentLayers(const char* notePath, int32_t page, const char* layers, int64_t context);
/* One layer of the page (not BGLAYER) into the context's image of it; the context's strokes
 * stay. The two differ only in their log lines. */
NOTECORE_API CNoteImage loadNoteDataByLayer(const char* notePath, int32_t page, const char* layerName,
                                            int64_t context);
NOTECORE_API CNoteImage loadBuffDataByLayer(const char* notePath, int32_t page, const char* layerName,
                                            int64_t context);
/* Resets the context's layers and loads the mark page's MAINLAYER, trimmed to the context's
 * screen rectangle when asked. */
NOTECORE_API CNoteImage loadMarkData(const char* markPath, int32_t page, bool trimming, int64_t context);
/* The mark page's stored MAINLAYER at the page's own size through the mark colour (0 blue,
 * 1 red, other black), red and blue exchanged; no context is used. An empty page fails. */
NOTECORE_API CNoteImage loadMarkDataWithColor(const char* markPath, int32_t page, int64_t unused,
                                              int32_t colourType);
/* True when the mark page holds no live ink, or cannot be read; false for an empty path. */
NOTECORE_API bool checkMarkPageEmpty(const char* markPath, int32_t page);
/* Whether the context's page differs from the stored one: another stroke count with a layer
 * save flag set, title or link records erased since the last save, or (case flag 1) an erased
 * stroke in the context. */
NOTECORE_API bool isNeedSaveFile(const char* notePath, int32_t page, int32_t caseFlag, int64_t context);
/* Hands the page to the save step when a layer save flag is set and resets the count of erased
 * records. The save step writes nothing to the note, so the temporary stroke file is kept; the
 * defragment flag is only logged. The save flags stay set. */
NOTECORE_API bool saveCurrentLayers(const char* notePath, int32_t page, const char* layers, const char* tempPath,
                                    int32_t defragFlag, int64_t context);

#ifdef __cplusplus
}
#endif

#endif /* NOTECORE_NOTECORE_H */
