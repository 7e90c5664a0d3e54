/*
 * Turns the export enums into text of the form Type.member by using the numeric value as a
 * position in a list of names.
 */
#include <plugin_note/activity/export/export_options.h>

#include <QStringList>

namespace iw::plugin_note {
namespace {

// The names must stand in the order of the enum's values, counted from 0: value 1 of
// ExportHandwritingColor gives "ExportHandwritingColor.blue". A value outside the list yields the
// type and the dot with no member after it.
template <class E>
QString named(const char* enumeration, E value, const QStringList& members) {
    return QLatin1String(enumeration) + QLatin1Char('.') + members.value(static_cast<int>(value));
}

}  // namespace

QString toString(ExportHandwritingType value) { return named("ExportHandwritingType", value, {QStringLiteral("original")}); }

QString toString(ExportHandwritingColor value) {
    return named("ExportHandwritingColor", value, {QStringLiteral("original"), QStringLiteral("blue"), QStringLiteral("red")});
}

QString toString(ExportHandwritingPages value) {
    return named("ExportHandwritingPages", value, {QStringLiteral("all"), QStringLiteral("custom"), QStringLiteral("mark")});
}

QString toString(ExportDialogType value) {
    return named("ExportDialogType", value,
                 {QStringLiteral("init"), QStringLiteral("mark"), QStringLiteral("progress"), QStringLiteral("success")});
}

}  // namespace iw::plugin_note
