/*
 * Turns export parameters into a map of plain values and back; both directions must use the same
 * keys, and the enums travel as ints.
 */
#include "document/doc/utils/export_params.h"

namespace iw::document {

QVariantMap ExportParams::toMap() const {
    QVariantList pages;
    for (int page : exportPages) pages.append(page);
    QVariantMap map{{QStringLiteral("src"), src},
                    {QStringLiteral("dst"), dst},
                    {QStringLiteral("page"), static_cast<int>(page)},
                    {QStringLiteral("color"), static_cast<int>(color)},
                    {QStringLiteral("exportPages"), pages}};
    // Left out when there is no password, so fromMap() can tell a missing password from an empty
    // one.
    if (exportPassword) map.insert(QStringLiteral("exportPassword"), *exportPassword);
    return map;
}

// A missing key reads as an empty string, 0 or an empty list, because value() then gives an
// invalid QVariant.
ExportParams ExportParams::fromMap(const QVariantMap& map) {
    ExportParams params;
    params.src = map.value(QStringLiteral("src")).toString();
    params.dst = map.value(QStringLiteral("dst")).toString();
    params.page = static_cast<plugin_note::ExportHandwritingPages>(map.value(QStringLiteral("page")).toInt());
    params.color = static_cast<plugin_note::ExportHandwritingColor>(map.value(QStringLiteral("color")).toInt());
    for (const QVariant& page : map.value(QStringLiteral("exportPages")).toList()) params.exportPages.append(page.toInt());
    if (map.contains(QStringLiteral("exportPassword")))
        params.exportPassword = map.value(QStringLiteral("exportPassword")).toString();
    return params;
}

}  // namespace iw::document
