#pragma once
// The handwriting recognition engine's resources shipped among the application's Qt resources
// under ":/packages/ink_export/assets/myscript/", copied to a folder on disk.

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>

namespace iw::ink_export {

inline constexpr const char* kAssetPrefix = "packages/ink_export/assets/myscript/";

// The bundle's asset keys (resource paths without ":/"), sorted.
QStringList assetManifest();

// Copies every asset under kAssetPrefix to targetFolder / the rest of its key, its folder made
// first. A file already there with content is left as it is; any other is written through a
// sibling renamed into place, so an interrupted copy leaves no partial file. True when all are
// done; a failed read or write throws IwError (files already copied stay). beforeRename runs
// before each rename and may stop that write (a test seam).
QCoro::Task<bool> copyMyScriptData2Storage(QString targetFolder, std::function<bool()> beforeRename = {});

}  // namespace iw::ink_export
