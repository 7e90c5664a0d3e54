#pragma once
// The page count of a note file as the file browser shows it under the file: "<n> pages" in one
// line (elided when too long), "0 pages" while it is read, for a missing file and on an error
// (logged as "load page error"). A cloud entry is counted through its local copy.

#include <plugin_note/domain/repositories.h>

#include <QLabel>

#include <memory>

namespace iw::plugin_note {

class NotePagesText : public QLabel {
    Q_OBJECT
public:
    // The note at filePath, counted by the data layer's registered note repository unless one
    // is given.
    explicit NotePagesText(QString filePath, std::shared_ptr<note::NoteRepository> notes = nullptr,
                           QWidget* parent = nullptr);

    // The file a browser entry's count is read from: a cloud entry's local copy, else its path.
    template <class Entry>
    static QString filePathOf(const Entry& entry) {
        return entry.isCloud() ? entry.getLocalFile() : entry.path();
    }

    // The count shown; completes once it was read.
    QCoro::Task<> load();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void show(int count);

    QString filePath_;
    std::shared_ptr<note::NoteRepository> notes_;
    QString full_;
};

}  // namespace iw::plugin_note
