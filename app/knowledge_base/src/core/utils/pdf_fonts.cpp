/*
 * Supplies the font families for the PDF, in order of preference. loadPdfFonts goes through the
 * font table once per call and, for each name not yet tried in this process, takes the bytes from
 * the cache or else from the font source, then registers them with Qt. A font that cannot be had
 * is skipped, and the standard PDF names close the list. The table of registered names and the
 * replaceable source are shared by the process without a lock.
 */
#include "knowledge_base/core/utils/pdf_fonts.h"

#include "knowledge_base/core/utils/log.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>

namespace iw::knowledge_base {

// The order of rows is the order of fallback, apart from the Latin face, which loadPdfFonts moves
// to the front. Several rows name the same .ttc collection and differ in the family wanted from
// it. An empty path means there is no installed file.
const PdfFontFile kPdfFontFiles[13] = {
    {"NotoSansSC-Regular", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "Noto Sans CJK SC"},
    {"NotoSansSC-Bold", "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", "Noto Sans CJK SC"},
    {"NotoColorEmoji", "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", "Noto Color Emoji"},
    {"NotoSansArabic-Regular", "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf", "Noto Sans Arabic"},
    {"NotoSansHebrew-Regular", "/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf", "Noto Sans Hebrew"},
    {"NotoSansThai-Regular", "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf", "Noto Sans Thai"},
    {"NotoSansJP-Regular", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "Noto Sans CJK JP"},
    {"NotoSansKR-Regular", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", "Noto Sans CJK KR"},
    {"NotoSansDevanagari-Regular", "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf", "Noto Sans Devanagari"},
    // Debian ships no monochrome emoji font.
    {"NotoEmoji-Regular", "", ""},
    {"NotoSerifTibetan-Regular", "/usr/share/fonts/truetype/noto/NotoSerifTibetan-Regular.ttf", "Noto Serif Tibetan"},
    {"NotoSansCanadianAboriginal-Regular", "/usr/share/fonts/truetype/noto/NotoSansCanadianAboriginal-Regular.ttf",
     "Noto Sans Canadian Aboriginal"},
    {"NotoSans-Regular", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", "Noto Sans"},
};

namespace {

PdfFontSource& fontSource() {
    static PdfFontSource source;
    return source;
}

// The family each name was registered under this process ("" when it could not be).
QHash<QString, QString>& registered() {
    static QHash<QString, QString> families;
    return families;
}

QString registerFont(const PdfFontFile& font, const QByteArray& bytes) {
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    if (id < 0) return {};
    const QString wanted = QString::fromLatin1(font.family);
    // Qt may accept the data and still not offer the wanted family; that counts as a failure too,
    // since the theme selects fonts by family name.
    return QFontDatabase::applicationFontFamilies(id).contains(wanted) ? wanted : QString();
}

}  // namespace

std::optional<QByteArray> readInstalledFont(const PdfFontFile& font) {
    if (!*font.path) return std::nullopt;
    QFile file(QString::fromLatin1(font.path));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

void setPdfFontSource(PdfFontSource source) { fontSource() = std::move(source); }

QCoro::Task<QStringList> loadPdfFonts(PdfFileCache& cache) {
    QStringList families;
    for (const PdfFontFile& font : kPdfFontFiles) {
        const QString name = QString::fromLatin1(font.name);
        // Failures are recorded as well, so a missing font is looked for and logged once, not at
        // every export.
        if (!registered().contains(name)) {
            QCoro::Task<std::optional<QByteArray>> cached = cache.get(name);
            std::optional<QByteArray> bytes = co_await std::move(cached);
            if (!bytes) {
                // A source set through setPdfFontSource replaces the installed files altogether;
                // if it returns nothing, they are not tried.
                bytes = fontSource() ? fontSource()(font) : readInstalledFont(font);
                if (bytes) {
                    QCoro::Task<> adding = cache.add(name, *bytes);
                    co_await std::move(adding);
                }
            }
            const QString family = bytes ? registerFont(font, *bytes) : QString();
            if (family.isEmpty()) logd(QStringLiteral("PdfExporter font ") + name + QStringLiteral(" drawn in Helvetica"));
            registered().insert(name, family);
        }
        const QString family = registered().value(name);
        // The regular and bold rows of Noto Sans CJK SC share a family, which is listed once.
        if (!family.isEmpty() && !families.contains(family)) families << family;
    }
    // Latin text from the Latin face: Qt's PDF text map cannot name some glyphs the CJK face
    // draws Latin digits with, so "3" would read as nothing when the file is searched or copied.
    const QString latin = registered().value(QStringLiteral("NotoSans-Regular"));
    // indexOf finds it for certain: a registered family that is not empty was added to the list in
    // the loop above.
    if (!latin.isEmpty()) families.move(families.indexOf(latin), 0);
    // These come last, so they serve only what the earlier families leave undrawn.
    families << QStringLiteral("Helvetica") << QStringLiteral("Courier") << QStringLiteral("Times") << QStringLiteral("Symbol")
             << QStringLiteral("ZapfDingbats");
    co_return families;
}

}  // namespace iw::knowledge_base
