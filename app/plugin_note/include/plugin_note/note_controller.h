#pragma once
// The note viewer's page controller: registered while a note is open in the window. The viewer
// is not built yet; the type is what other screens ask the registry about.

#include "lib_base/dependency_registry.h"

namespace iw::plugin_note {

class NoteController : public Lifecycle {};

}  // namespace iw::plugin_note
