#pragma once
// One face of a font collection (.ttc) as a font file of its own, for a peer that reads no
// collections (MuPDF's @font-face): the face of the given family, its tables copied behind a
// new table directory. Files that are no collection come back unchanged.

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <optional>

namespace iw::bench {

namespace font_face_detail {

inline quint32 u32(const QByteArray& bytes, qsizetype at) {
    return at + 4 <= bytes.size() ? qFromBigEndian<quint32>(bytes.constData() + at) : 0;
}
inline quint16 u16(const QByteArray& bytes, qsizetype at) {
    return at + 2 <= bytes.size() ? qFromBigEndian<quint16>(bytes.constData() + at) : 0;
}

// The face's family name (name 1, Windows platform, UTF-16BE), or "".
inline QString familyOf(const QByteArray& font, qsizetype face) {
    const quint16 tables = u16(font, face + 4);
    for (quint16 t = 0; t < tables; ++t) {
        const qsizetype record = face + 12 + 16 * t;
        if (font.mid(record, 4) != "name") continue;
        const qsizetype name = u32(font, record + 8);
        const quint16 count = u16(font, name + 2);
        const qsizetype strings = name + u16(font, name + 4);
        for (quint16 n = 0; n < count; ++n) {
            const qsizetype entry = name + 6 + 12 * n;
            if (u16(font, entry) != 3 || u16(font, entry + 6) != 1) continue;
            const QByteArray text = font.mid(strings + u16(font, entry + 10), u16(font, entry + 8));
            QString family;
            for (qsizetype i = 0; i + 1 < text.size(); i += 2) family += QChar(u16(text, i));
            return family;
        }
    }
    return {};
}

}  // namespace font_face_detail

inline std::optional<QByteArray> fontFace(const QByteArray& font, const QString& family) {
    using namespace font_face_detail;
    if (!font.startsWith("ttcf")) return font;
    const quint32 faces = u32(font, 8);
    for (quint32 f = 0; f < faces; ++f) {
        const qsizetype face = u32(font, 12 + 4 * f);
        if (familyOf(font, face) != family) continue;
        const quint16 tables = u16(font, face + 4);
        QByteArray directory = font.mid(face, 12);
        QByteArray body;
        const qsizetype start = 12 + 16 * tables;
        for (quint16 t = 0; t < tables; ++t) {
            const qsizetype record = face + 12 + 16 * t;
            const quint32 offset = u32(font, record + 8), length = u32(font, record + 12);
            char moved[4];
            qToBigEndian<quint32>(quint32(start + body.size()), moved);
            directory += font.mid(record, 8) + QByteArray(moved, 4) + font.mid(record + 12, 4);
            body += font.mid(offset, length);
            while (body.size() % 4 != 0) body += '\0';
        }
        return directory + body;
    }
    return std::nullopt;
}

}  // namespace iw::bench
