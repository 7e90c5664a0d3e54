// The PDF engine's own text in the shared core's debug lines.

#include "engine_output.h"

namespace pdf_engine {

const char kDebugLinePrefix[] = "libmupdf debug: ";

}  // namespace pdf_engine
