#pragma once
// The note package's database repository: the upgraded copy of a note, and the page a note was
// last shown at (the app database's recent files).

#include <plugin_note/domain/entities/upgraded_note_entity.h>

#include <QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

namespace iw::note {

class DBRepository {
public:
    virtual ~DBRepository() = default;
    virtual QCoro::Task<std::optional<UpgradedNoteEntity>> getUpgradedNoteBypath(QString notePath) = 0;
    // Completes when the note's recent-files row holds the page.
    virtual QCoro::Task<> saveFinalNotePage(QString notePath, int pageNum) = 0;
};

}  // namespace iw::note
