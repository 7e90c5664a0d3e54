#pragma once
// The note package's database source: the note database, and the app database of the
// application registry for the recent files.

#include <plugin_note/data/database/note_database.h>
#include <plugin_note/domain/db_repository.h>

#include <memory>

namespace iw::note {

class DBDatasource {
public:
    explicit DBDatasource(std::shared_ptr<NoteDatabase> database) : database_(std::move(database)) {}

    QCoro::Task<std::optional<UpgradedNoteData>> getUpgradedNoteBypath(QString notePath) {
        return database_->getUpgradedNoteBypath(std::move(notePath));
    }
    QCoro::Task<> saveFinalNotePage(QString notePath, int pageNum);

private:
    std::shared_ptr<NoteDatabase> database_;
};

class DBRepositoryImpl : public DBRepository {
public:
    explicit DBRepositoryImpl(std::shared_ptr<DBDatasource> source) : source_(std::move(source)) {}

    QCoro::Task<std::optional<UpgradedNoteEntity>> getUpgradedNoteBypath(QString notePath) override;
    QCoro::Task<> saveFinalNotePage(QString notePath, int pageNum) override {
        return source_->saveFinalNotePage(std::move(notePath), pageNum);
    }

private:
    std::shared_ptr<DBDatasource> source_;
};

}  // namespace iw::note
