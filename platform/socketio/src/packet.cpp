/*
 * Translates between Engine.IO text frames and Frame values. decodeFrame reads the first character
 * and hands message frames to decodeMessage, which peels off the type, the namespace and an
 * acknowledgement id before the JSON is parsed. Text of an unknown shape becomes a frame of kind
 * ignored.
 */
#include "socketio/packet.h"

namespace iw::sio {
namespace {

// Invalid or empty text becomes null, so callers see it as no data.
nlohmann::ordered_json parseJson(const QString& text) {
    const std::string bytes = text.toStdString();
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(bytes, nullptr, false);
    return json.is_discarded() ? nlohmann::ordered_json() : json;
}

Frame decodeMessage(QString text) {
    if (text.isEmpty()) return {};
    const QChar type = text.at(0);
    text.remove(0, 1);
    // A namespace runs up to the comma: /chat,["x",1] is ignored, a lone / is accepted.
    if (text.startsWith(QLatin1Char('/'))) {
        const qsizetype comma = text.indexOf(QLatin1Char(','));
        const QString space = comma < 0 ? text : text.left(comma);
        if (space != QLatin1String("/")) return {};
        text = comma < 0 ? QString() : text.mid(comma + 1);
    }
    qsizetype digits = 0;  // an acknowledgement id, which this client does not answer
    while (digits < text.size() && text.at(digits).isDigit()) ++digits;
    // From 17["to-do",{"id":2}] the digits 17 go, which leaves the array for the parser.
    text.remove(0, digits);

    Frame frame;
    switch (type.toLatin1()) {
    case '0': frame.kind = FrameKind::connect; break;
    case '1': frame.kind = FrameKind::disconnect; break;
    case '4':
        frame.kind = FrameKind::error;
        frame.data = parseJson(text);
        break;
    case '2': {
        const nlohmann::ordered_json arguments = parseJson(text);
        if (!arguments.is_array() || arguments.empty() || !arguments[0].is_string()) return {};
        frame.kind = FrameKind::event;
        frame.eventName = QString::fromStdString(arguments[0].get<std::string>());
        // Arguments after this one are dropped; with none, data stays null.
        if (arguments.size() > 1) frame.data = arguments[1];
        break;
    }
    default: return {};
    }
    return frame;
}

}  // namespace

Frame decodeFrame(const QString& text) {
    if (text.isEmpty()) return {};
    switch (text.at(0).toLatin1()) {
    case '0': return {FrameKind::open, {}, parseJson(text.mid(1))};
    case '1': return {FrameKind::close, {}, {}};
    case '2': return {FrameKind::ping, {}, {}};
    case '3': return {FrameKind::pong, {}, {}};
    case '4': return decodeMessage(text.mid(1));
    case '6': return {FrameKind::noop, {}, {}};
    default: return {};
    }
}

QString encodePing() { return QStringLiteral("2"); }

QString encodeDisconnect() { return QStringLiteral("41"); }

// A null pointer leaves the argument out, whereas a pointer to a JSON null sends 42["name",null].
QString encodeEvent(const QString& name, const nlohmann::ordered_json* data) {
    nlohmann::ordered_json arguments = nlohmann::ordered_json::array({name.toStdString()});
    if (data) arguments.push_back(*data);
    return QStringLiteral("42") + QString::fromStdString(arguments.dump());
}

}  // namespace iw::sio
