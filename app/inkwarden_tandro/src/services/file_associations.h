#pragma once
// The start-up's file work of the file browser: the ".note" association of the current user
// and the clean-up of old entry previews.

#include "inkwarden_tandro/startup_services.h"

namespace iw::shell {

class FileAssociations final : public IFileAssociations {
public:
    QCoro::Task<> registerNoteAssociation() override;
    QCoro::Task<> clearThumbnails() override;
};

}  // namespace iw::shell
