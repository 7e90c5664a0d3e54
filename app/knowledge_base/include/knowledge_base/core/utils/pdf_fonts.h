#pragma once
// The fonts of the knowledge PDF export, by the names the page theme lists: each is read from
// the installed file of a Debian font package (fonts-noto-core, fonts-noto-cjk,
// fonts-noto-extra, fonts-noto-color-emoji), kept through the PdfFileCache and registered with
// the application's font database once per process. A name without an installed file, or
// whose bytes Qt cannot register, draws in Helvetica.

#include "knowledge_base/core/utils/pdf_file_cache.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace iw::knowledge_base {

struct PdfFontFile {
    const char* name;    // the theme's name, the cache key
    const char* path;    // the installed file; "" for none
    const char* family;  // the face's family in that file
};

// Base, bold, then the fallbacks, in the theme's order.
extern const PdfFontFile kPdfFontFiles[13];
inline constexpr const char* kPdfBaseFont = "NotoSansSC-Regular";
inline constexpr const char* kPdfBoldFont = "NotoSansSC-Bold";

// Where a font's bytes come from when the cache does not hold them: the installed file; none
// when it is missing. Tests count the reads.
using PdfFontSource = std::function<std::optional<QByteArray>(const PdfFontFile& font)>;
std::optional<QByteArray> readInstalledFont(const PdfFontFile& font);
void setPdfFontSource(PdfFontSource source);  // empty: the installed files again

// Loads the theme's fonts one after another and gives the families to draw in, base first,
// then the fallbacks in order, ending with Helvetica, Courier, Times, Symbol and ZapfDingbats.
QCoro::Task<QStringList> loadPdfFonts(PdfFileCache& cache);

}  // namespace iw::knowledge_base
