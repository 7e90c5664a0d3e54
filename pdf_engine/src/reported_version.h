#pragma once

namespace pdf_engine {

// The version text the library reports (getVersion and the loadDocument line). The engine
// underneath is the one of the MuPDF headers (FZ_VERSION); nothing reads this text.
inline constexpr const char* kReportedVersion = "1.26.10";

}  // namespace pdf_engine
