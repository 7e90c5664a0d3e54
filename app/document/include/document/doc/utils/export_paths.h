#pragma once
// Free paths for an export: the source's file name in a folder, numbered "name(1).pdf",
// "name(2).pdf", ... while the name is taken. The folders are made with their parents; the three
// temporary folders of the application cache folder (".tmp_export_pdf" for clones,
// ".tmp_export_segment_pdf" for segments, ".tmp_export_highlight_pdf" for the link step) are
// made readable by the owner only, as they hold decrypted copies of protected documents.

#include <QString>

namespace iw::document::utils {

inline constexpr const char* kExportTempFolder = ".tmp_export_pdf";
inline constexpr const char* kExportSegmentFolder = ".tmp_export_segment_pdf";
inline constexpr const char* kExportLinkStepFolder = ".tmp_export_highlight_pdf";

// In filePickerPath when local, else in the clone folder.
QString getExportPath(const QString& source, const QString& filePickerPath = {}, bool local = true);
QString getExportPath2(const QString& source);
QString getExportPath3(const QString& source);

// How a finished export names its file: a path inside the sync folder is shown from the first
// occurrence of the user path on, and only such a path is handed to the export's callback.
struct ReportedExport {
    QString path;
    bool insideSyncFolder = false;
};
ReportedExport reportedExportPath(const QString& written, const QString& userPath, const QString& syncFolder);

// The application cache folder the temporary folders are in.
QString exportCacheDir();
// A free name for fileName in folder (made when missing), without touching anything else.
QString freeExportName(const QString& folder, const QString& fileName, bool logCandidates = false);

}  // namespace iw::document::utils
