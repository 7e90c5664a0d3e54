/*
 * Writes the XML body that lists the uploaded parts for the merge, and reads single values out of
 * XML answers.
 */
#include "store_xml.h"

#include <QStringList>
#include <QXmlStreamReader>

namespace iw::oss {
namespace {

QString escaped(QString text) {
    // The ampersand has to come first: done last, it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    return text.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

}  // namespace

QByteArray mergeBody(const std::vector<OssPart>& parts) {
    QStringList lines{QStringLiteral("<CompleteMultipartUpload>")};
    // Parts are written in the order given, without sorting; one that has no ETag gets the word
    // null.
    for (const OssPart& part : parts) {
        lines << QStringLiteral("  <Part>")
              << QStringLiteral("    <PartNumber>%1</PartNumber>").arg(part.partNumber)
              << QStringLiteral("    <ETag>%1</ETag>").arg(escaped(part.partETag.value_or(QStringLiteral("null"))))
              << QStringLiteral("  </Part>");
    }
    lines << QStringLiteral("</CompleteMultipartUpload>");
    return lines.join(QLatin1Char('\n')).toUtf8();
}

// Elements are matched by local name at any depth, and reading stops at the first match, so later
// ones of the same name are ignored.
QString xmlElementText(const QString& xml, const QString& element) {
    QXmlStreamReader reader(xml);
    // atEnd() also holds once the text turned out not to be XML.
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element) return reader.readElementText();
    return {};
}

}  // namespace iw::oss
