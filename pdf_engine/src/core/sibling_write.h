#pragma once
// Files the engine writes (save, the clone) go first to "<path>.update", created exclusively
// (one left by a process that died mid-write is replaced), which is fsynced, reopened and its
// pages counted, then renamed over the path, and the folder is fsynced. Any failure removes the
// sibling and leaves the path as it was; the document that is open keeps reading its own file.

#include <mupdf/fitz.h>

#include <string>

namespace pdf_engine {

// Writes the file at the path it is given; raises an engine error on failure.
using SiblingWriter = void (*)(fz_context* ctx, const char* siblingPath, void* data);

enum class WriteOutcome { Written, NotCreated, Failed };

// Writes path through its sibling. NotCreated: the sibling could not be made (a missing folder);
// Failed: an engine error or a check failed, with the reason in message.
WriteOutcome writeThroughSibling(fz_context* ctx, const std::string& path, int expectedPages, SiblingWriter writer,
                                 void* data, std::string& message);

// Test seam: runs after the sibling is complete and before the rename; false fails the write.
using BeforeRenameHook = bool (*)(const char* siblingPath);
void setBeforeRenameHook(BeforeRenameHook hook);

}  // namespace pdf_engine
