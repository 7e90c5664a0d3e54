#pragma once
// The home controller's note library over the note package: the handwriting recognition's
// default language is loaded through the note viewer's use case.

#include "ui/home/home_neighbours.h"

namespace iw::shell {

class NotePackageLibrary final : public NoteLibrary {
public:
    // Nothing to do here: every thread's first call into the note library sets its UTF-8 locale
    // (note_ffi_bindings.h), so the library never runs under another.
    QCoro::Task<> initLocale() override;
    QCoro::Task<bool> loadDefaultLanguage(QString installFolder) override;
};

}  // namespace iw::shell
