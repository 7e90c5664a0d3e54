#pragma once
// The application's route table: the shell's first three entries, the note viewer's table,
// the knowledge base's, the assistant's (with "/feedback", appended at start-up), the file
// browser's and the document readers', and the shell's last three: 75 entries, built at the
// first use. A name that matches no entry shows unknownPage. UI thread only.

#include "lib_base/routing/route_entry.h"

namespace iw::shell {

class ApplicationRouteConfig {
public:
    static const routing::RouteTable& getPages();
    static routing::RouteEntry unknownPage();
    // The entry that builds the name: its first match, else unknownPage.
    static routing::RouteEntry generate(const routing::RouteSettings& settings);
};

}  // namespace iw::shell
