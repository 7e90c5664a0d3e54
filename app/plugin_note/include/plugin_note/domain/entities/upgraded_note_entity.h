#pragma once
// A note file and the upgraded copy of it that the note database records.

#include <QString>

#include <cstdint>

namespace iw::note {

struct UpgradedNoteEntity {
    std::int64_t id = 0;
    QString fileId;
    QString name;
    QString md5;
    QString upgradedPath;
    QString notePath;

    bool operator==(const UpgradedNoteEntity&) const = default;
};

}  // namespace iw::note
