/*
 * Hands the two jobs to the file browser: the association is finished before its task returns,
 * while the thumbnail clean-up is awaited.
 */
#include "services/file_associations.h"

#include "file_explorer/note_association.h"
#include "file_explorer/thumbnail_cache.h"

namespace iw::shell {

QCoro::Task<> FileAssociations::registerNoteAssociation() {
    file_explorer::bindWinRegedit();
    co_return;
}

QCoro::Task<> FileAssociations::clearThumbnails() {
    QCoro::Task<> clearing = file_explorer::clearThumbnail();
    co_await std::move(clearing);
}

}  // namespace iw::shell
