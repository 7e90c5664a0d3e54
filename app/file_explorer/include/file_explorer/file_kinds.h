#pragma once
// The kinds of files, told by the lower-cased path's ending, and the ".mark" companion that
// carries a document's handwritten marks (the document's path with ".mark" appended).

#include "file_explorer/file_entity.h"

#include <QString>

#include <optional>

namespace iw::file_explorer {

bool isImage(const FileEntity& entity);           // .png .jpg .jpeg .webp .gif
bool isPdfViewSupport(const FileEntity& entity);  // .pdf
bool isNote(const FileEntity& entity);            // .note
// A file entity the PDF engine opens: .pdf .xps .cbz .fb2 .epub
bool isMupdfSupport(const FileEntity& entity);
bool isApk(const FileEntity& entity);
bool isWord(const FileEntity& entity);  // .doc .docx
bool isTxt(const FileEntity& entity);   // .txt .text
bool isVsk(const FileEntity& entity);
// The extension (with its dot, any case) is ".mark".
bool isMark(const QString& extension);

// The companion's path of a document.
QString getDocumentFile(const QString& path);
// The document's companion as a local file entity when it exists.
QCoro::Task<std::optional<FileEntity>> getMark(FileEntity entity);
// A PDF with a companion.
QCoro::Task<bool> isPdfWithMark(FileEntity entity);

}  // namespace iw::file_explorer
