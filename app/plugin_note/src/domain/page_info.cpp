/*
 * Converts a page's thumbnail data to and from JSON and picks the thumbnail size for an
 * orientation. Reading is strict: fromjson goes through small typed readers that throw
 * JsonTypeError naming the key at fault, so no half-filled PageInfo gets out. Only the two flags
 * may be absent.
 */
#include <plugin_note/domain/entities/page_info.h>

#include <lib_base/json/json_registry.h>

namespace iw::note {
namespace {

using json::JsonTypeError;

// Returns a reference into the map, so the map must outlive its use. A key that is present with a
// null value passes here and is refused by the type checks of integer and text.
const Json& required(const Json& map, const char* key) {
    const auto found = map.find(key);
    if (found == map.end()) throw JsonTypeError(QStringLiteral("PageInfo has no \"%1\"").arg(QLatin1String(key)));
    return *found;
}

int integer(const Json& map, const char* key) {
    const Json& value = required(map, key);
    // A number stored as floating point, such as 3.0, is refused too, since no rounding is done
    // here.
    if (!value.is_number_integer())
        throw JsonTypeError(QStringLiteral("PageInfo \"%1\" is no integer: %2").arg(QLatin1String(key), QString::fromStdString(value.dump())));
    return value.get<int>();
}

QString text(const Json& map, const char* key) {
    const Json& value = required(map, key);
    if (!value.is_string())
        throw JsonTypeError(QStringLiteral("PageInfo \"%1\" is no text: %2").arg(QLatin1String(key), QString::fromStdString(value.dump())));
    return QString::fromStdString(value.get<std::string>());
}

// More lenient than the other readers: a missing or null flag reads as false. A value of another
// type, such as 1 or "true", still throws.
bool flag(const Json& map, const char* key) {
    const auto found = map.find(key);
    if (found == map.end() || found->is_null()) return false;
    if (!found->is_boolean())
        throw JsonTypeError(QStringLiteral("PageInfo \"%1\" is no truth value: %2").arg(QLatin1String(key), QString::fromStdString(found->dump())));
    return found->get<bool>();
}

}  // namespace

QSize thumbnailSizeOf(int orien) {
    // Only the portrait size is defined; transposed() swaps its width and height for landscape.
    return isLandscapeOrien(orien) ? portraitThumbnailSize.transposed() : portraitThumbnailSize;
}

PageInfo::PageInfo(int pageNum, QString thumbnailPath, int width, int height, QString pngMD5, bool isCurrent, int orien,
                   bool selected)
    : pageNum(pageNum),
      thumbnailPath(std::move(thumbnailPath)),
      width(width),
      height(height),
      pngMD5(std::move(pngMD5)),
      isCurrent(isCurrent),
      orien(orien),
      isSelected(selected) {}

// Writes all eight keys that fromjson reads, under the same names, so a new field has to be added
// in both places.
Json PageInfo::toJson() const {
    Json map = Json::object();
    map["pageNum"] = pageNum;
    map["thumbnailPath"] = thumbnailPath.toStdString();
    map["height"] = height;
    map["width"] = width;
    map["isCurrent"] = isCurrent;
    map["isSelected"] = isSelected.value();
    map["orien"] = orien;
    map["pngMD5"] = pngMD5.toStdString();
    return map;
}

std::shared_ptr<PageInfo> PageInfo::fromjson(const Json& map) {
    if (!map.is_object()) throw JsonTypeError(QStringLiteral("PageInfo is no map: %1").arg(QString::fromStdString(map.dump())));
    // C++ leaves the evaluation order of these arguments open, so when several keys are bad, which
    // of them the exception names is not fixed.
    return std::make_shared<PageInfo>(integer(map, "pageNum"), text(map, "thumbnailPath"), integer(map, "width"),
                                      integer(map, "height"), text(map, "pngMD5"), flag(map, "isCurrent"),
                                      integer(map, "orien"), flag(map, "isSelected"));
}

// The copy is no longer the current page, and the selected argument is left to the constructor's
// default, so neither mark is taken over from this page.
std::shared_ptr<PageInfo> PageInfo::copyWith() const {
    return std::make_shared<PageInfo>(pageNum, thumbnailPath, width, height, pngMD5, false, orien);
}

QString PageInfo::toString() const {
    // Leaves out pngMD5, isCurrent and orien, so two pages that differ only in those print the
    // same text.
    return QStringLiteral("PageThumbnailInfo(pageNum: %1, thumbnailPath: %2, width: %3, height: %4, isSelected:%5)")
        .arg(pageNum)
        .arg(thumbnailPath)
        .arg(width)
        .arg(height)
        .arg(isSelected.value() ? QStringLiteral("true") : QStringLiteral("false"));
}

}  // namespace iw::note
