#pragma once
// A row of the table upgraded_note: a note file and the path of its upgraded copy.

#include <plugin_note/domain/entities/upgraded_note_entity.h>

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <cstdint>

namespace iw::note {

struct UpgradedNoteData {
    std::int64_t id = 0;
    QString fileId;
    QString name;
    QString md5;
    QString upgradedPath;
    QString notePath;

    bool operator==(const UpgradedNoteData&) const = default;
    UpgradedNoteEntity toEntity() const { return {id, fileId, name, md5, upgradedPath, notePath}; }
    // "UpgradedNoteData(id: 1, fileId: ..., name: ..., md5: ..., upgradedPath: ..., notePath: ...)"
    QString toString() const;
    // The keys id, fileId, name, md5, upgradedPath and notePath.
    QVariantMap toMap() const;
};

std::size_t qHash(const UpgradedNoteData& row, std::size_t seed = 0);

}  // namespace iw::note
