#pragma once
// The shared values of a note window (one set per process, since each window is one): the
// page size of the open note, layer names, the window id and the folders of the data layer.
// Folder values are computed on first use, created there, and then kept; their getters are
// asynchronous, as the platform's folders may take a look-up. UI thread only.

#include <lib_base/sync_directory/sync_directory_globals.h>

#include <QSize>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

namespace iw::note {
// The sync-folder values of the window (the resume mode after a folder change).
using iw::GlobalPath;
}  // namespace iw::note

namespace iw::note::Global {

// The page size of the note last opened in this window; 1404 x 1872 until one is.
QSize pageSize();
void setPageSize(QSize size);

int windowsId();
void setWindowsId(int id);

// The display names of the layers -1 to 3, indexed by layer id + 1.
const QStringList& layerList();

// The note root folder: the one a note window preset, else the sync folder's local root.
QCoro::Task<QString> noteRootDir();
void setNoteRootDir(const QString& path);

// The application cache folder; determining it creates the two folders below, and the first time
// in a process clears the note cache of the page folders killed exports left. Throws IwError
// when the platform has none.
QCoro::Task<QString> appCacheDir();
// <cache>/.noteCache and <cache>/.data/Note (the per-note data folders).
QCoro::Task<QString> noteCacheFilePath();
QCoro::Task<QString> noteDataPath();
// The log folder of the note library, created on first use.
QCoro::Task<QString> ffiLogDir();

// The package folder of the handwriting recognition; recognition runs name theirs after it.
QString myscriptPackageDir();
void setMyscriptPackageDir(const QString& path);
// The configuration folder of the handwriting recognition (one file per installed language).
QString myscriptConfDir();
void setMyscriptConfDir(const QString& path);
// The handwriting recognition's temporary folder.
QString myscriptTempDir();
void setMyscriptTempDir(const QString& path);

// Forgets every value; for tests that start two windows in one process.
void reset();

}  // namespace iw::note::Global
