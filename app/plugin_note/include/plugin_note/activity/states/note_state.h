#pragma once
// What the window knows of the note it shows: its path and name, its page numbers and the
// fields of its base information. One per window, registered permanently at the first get, so
// it outlives every controller and keeps its values until the next open.

#include <plugin_note/domain/entities/base_note_info.h>
#include <plugin_note/domain/entities/lang_entity.h>

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace iw::plugin_note {

class NoteState : public QObject {
    Q_OBJECT
public:
    static std::shared_ptr<NoteState> get();

    QString notePath;
    QString backupNotePath;
    QString thumbnailsDirPath;  // ends with "/"
    int noteMode = 0;
    QString fileId;

    QString noteName() const { return noteName_; }
    void setNoteName(const QString& name);
    int currentPageNum() const { return currentPageNum_; }
    void setCurrentPageNum(int page);
    int totalPageNum() const { return totalPageNum_; }
    void setTotalPageNum(int total);
    // The recognition languages offered for the note.
    const QList<note::LangEntity>& langList() const { return langList_; }
    void setLangList(QList<note::LangEntity> list);
    // Marks the language of that code current and every other not, announcing no change (the
    // choice of the language list, which shows these same entries).
    void markCurrentLang(const QString& code);

    void updateNoteBaseInfo(const note::BaseNoteInfo& info);
    // Empties the name and the file id; the other fields keep their values.
    void dispose();

signals:
    void noteNameChanged(const QString& name);
    void pageNumbersChanged();
    void langListChanged();

private:
    QString noteName_;
    int currentPageNum_ = 0;
    int totalPageNum_ = 0;
    QList<note::LangEntity> langList_;
};

}  // namespace iw::plugin_note
