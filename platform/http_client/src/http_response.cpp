#include "http_client/http_response.h"

namespace iw::http {

QString HttpResponse::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return QString::fromUtf8(value);
    return {};
}

QString dataText(const ResponseData& data) {
    if (const auto* json = std::get_if<nlohmann::ordered_json>(&data)) {
        if (json->is_string()) return QString::fromStdString(json->get<std::string>());
        return QString::fromStdString(json->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }
    if (const auto* text = std::get_if<QString>(&data)) return *text;
    return QStringLiteral("<%1 bytes>").arg(std::get<QByteArray>(data).size());
}

}  // namespace iw::http
