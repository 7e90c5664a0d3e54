#pragma once
// The note repository over the note data source: these operations pass the data source's
// result through, errors included.

#include <plugin_note/data/note_data_source.h>
#include <plugin_note/domain/repositories.h>

#include <memory>

namespace iw::note {

class NoteRepositoryImpl : public NoteRepository {
public:
    explicit NoteRepositoryImpl(std::shared_ptr<NoteDataSource> dataSource) : dataSource_(std::move(dataSource)) {}

    QCoro::Task<bool> verifyFileUseful(QString notePath) override {
        return dataSource_->verifyFileUseful(std::move(notePath));
    }
    QCoro::Task<int> updateCheckNote(QString notePath) override {
        return dataSource_->updateCheckNote(std::move(notePath));
    }
    QCoro::Task<QList<PageOrienEntity>> getPagesOrienInfo(QString notePath, QList<int> pages) override {
        return dataSource_->getPagesOrienInfo(std::move(notePath), std::move(pages));
    }
    QCoro::Task<bool> generateThumbnails(QString notePath, int page, QString pngPath, int width, int height) override {
        return dataSource_->generateThumbnails(std::move(notePath), page, std::move(pngPath), width, height);
    }
    void cancelUpdateFile() override { dataSource_->cancelUpdateFile(); }

private:
    std::shared_ptr<NoteDataSource> dataSource_;
};

}  // namespace iw::note
