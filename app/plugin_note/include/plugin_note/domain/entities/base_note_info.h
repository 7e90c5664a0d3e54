#pragma once
// What the viewer knows of an opened note: its pages, page size, file id and the per-note
// data folder with the backup and temporary files inside it.

#include <QSize>
#include <QString>

namespace iw::note {

struct BaseNoteInfo {
    QString notePath;
    int currentPageNum = 0;
    int totalPageNum = 0;
    QString backupNotePath;
    QString thumbnailsDirPath;  // the note's data folder, ending in "/"
    QString tmpNoteFilePath;
    int noteMode = 0;  // the file's recognition type; 1 keeps recognition on
    QString fileId;
    QSize pageSize{1404, 1872};
    int fileDeviceType = -1;

    bool operator==(const BaseNoteInfo&) const = default;
};

}  // namespace iw::note
