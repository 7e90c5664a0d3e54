#pragma once
// Where a link into another note leads today. The destination's path comes from the note's
// contents, so it is read only when it names a regular ".note" file (adapter/wfile_untrusted.h),
// only through the bounded model readers, and never written.

#include "IwProcess/IwFileProcess/IwFileData/iw_link_feature_module.h"

#include <cstdint>
#include <string>

namespace notecore {

// Whether a path taken from file contents may be read as a note: it ends in ".note" and names
// a regular file. Logged when refused.
bool isReadableLinkDestination(const std::string& path);

// For a link of type 0 whose destination note (decoded LINKFILE) carries the link's LINKFILEID:
// the number of that note's page with the link's PAGEID, OBJPAGE tried first. 0 otherwise, with
// the WARNING "objfile can't find page according to pageid" when the destination was refused or
// no page carries the id.
std::int32_t destinationPageOfLink(const IwLinkFeature& link);

}  // namespace notecore
