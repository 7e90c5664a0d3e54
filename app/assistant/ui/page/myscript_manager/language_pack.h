#pragma once
// The blocking steps of installing a downloaded handwriting language pack: unpacking the
// archive and copying its files into the recognition's install folder. A pack holds a top
// folder "recognition-assets" with "conf/<code>.conf", "resources/<code>/" and the shared
// "resources/mul/". Run on a worker.

#include "core/iw_error.h"

#include <QString>

namespace iw::assistant {

// Reading or writing a file failed; the text is the system's reason.
class PackFileError : public IwError {
public:
    using IwError::IwError;
};

// The archive is broken or refused (an entry that would land outside the folder, a link).
class PackRefusedError : public IwError {
public:
    using IwError::IwError;
};

// Unpacks every entry of the zip archive below the folder (made when missing). Before anything
// is written every entry is checked: absolute names, names with a ".." component and link
// entries refuse the whole archive (PackRefusedError, nothing written), and no file is written
// whose folder resolves outside the target.
void extractLanguagePack(const QString& archive, const QString& targetFolder);

// Copies a language from an unpacked "recognition-assets" folder into the install folder: the
// files directly inside "resources/<code>" and "resources/mul" (sub-folders are not copied,
// files of the same name are replaced), then "conf/<code>.conf" last, so the language counts
// as installed only once its resources are in place. Each file goes to a "<name>.update"
// sibling renamed over the target. The install's "conf" folder is made first in any case.
// Throws PackFileError; files copied before the failure stay.
void installLanguagePack(const QString& assetsFolder, const QString& installFolder, const QString& code);

}  // namespace iw::assistant
