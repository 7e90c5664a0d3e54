#pragma once
// Start-up step of the note data layer: its registrations (run unawaited by the sequence).

#include "inkwarden_tandro/startup_services.h"

#include <plugin_note/injection.h>

namespace iw::shell {

class NoteViewerRegistry : public IStartupService {
public:
    QCoro::Task<> start() override { return note::injection::init(); }
};

}  // namespace iw::shell
