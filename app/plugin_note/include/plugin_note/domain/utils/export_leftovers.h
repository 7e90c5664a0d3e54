#pragma once
// What a killed PDF export leaves behind, cleared by the next run: the engine's "<name>.update"
// sibling beside the export and the export's page folder "pdf-*" in the note cache. Only files
// older than the running program count as left over, so nothing of an export of this process is
// touched; a page folder another live process still exports from holds its lock and stays.

#include <QLockFile>
#include <QString>

#include <memory>

namespace iw::note {

// Removes the stale siblings of the export path and of its numbered variants
// ("<base>(k).pdf.update"), the names an export to this path may have been writing.
void removeStaleExportSiblings(const QString& exportPath);

// Removes the stale, unlocked "pdf-*" folders of the cache with everything in them.
void removeStaleExportFolders(const QString& cache);

// Marks a page folder as in use for as long as the answer lives; none when the lock cannot be
// taken.
std::unique_ptr<QLockFile> lockExportFolder(const QString& folder);

}  // namespace iw::note
