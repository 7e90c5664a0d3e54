#pragma once
// What every wrapper file of note_ffi uses: the calling thread's bindings and UTF-8 arguments.

#include "note_ffi/note_ffi_bindings.h"

#include <QByteArray>
#include <QString>

namespace iw::note_ffi {

inline NoteFFIBindings& bindings() { return NoteFFIBindings::current(); }
inline QByteArray utf8(const QString& text) { return text.toUtf8(); }

}  // namespace iw::note_ffi
