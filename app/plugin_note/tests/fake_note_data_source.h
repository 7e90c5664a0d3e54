#pragma once
// A note data source without a library: neutral answers, and a count of upgrade cancels.

#include <plugin_note/data/note_data_source.h>

namespace iw::note::fakes {

class FakeNoteDataSource : public NoteDataSource {
public:
    QCoro::Task<bool> verifyFileUseful(QString) override { co_return true; }
    QCoro::Task<int> updateCheckNote(QString) override { co_return 0; }
    QCoro::Task<QList<PageOrienEntity>> getPagesOrienInfo(QString, QList<int>) override { co_return {}; }
    QCoro::Task<bool> generateThumbnails(QString, int, QString, int, int) override { co_return false; }
    void cancelUpdateFile() override { ++cancels; }

    int cancels = 0;
};

}  // namespace iw::note::fakes
