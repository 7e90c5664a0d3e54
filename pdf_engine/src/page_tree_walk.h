#pragma once
// The pages a PDF's page tree really holds, for merging. MuPDF counts pages by the root's /Count
// and finds a page by the nodes' counts, so a file whose tree claims more pages than it has (a
// /Count of 2147483647 over one page) has it look for pages that are not there, one failure
// each; the walk reads the /Kids arrays instead and never a /Count.

#include <mupdf/pdf.h>

#include <unordered_set>
#include <vector>

namespace pdf_engine {

// Where the walk puts what it finds; owned by the caller, outside the engine try that fills it.
struct PageTreeWalk {
    std::vector<pdf_obj*> pages;      // the page objects in page order, borrowed from the document
    std::unordered_set<int> visited;  // the tree nodes met so far, by object number
};

// Walks the document's page tree depth first. A node met a second time (a loop, or a page listed
// twice) or lying deeper than 64 levels is left out. Raises the engine's error for an object it
// cannot load; holds nothing with a destructor on the way.
void walkPageTree(fz_context* ctx, pdf_document* doc, PageTreeWalk& walk);

// Appends a copy of the page object (with what it inherits from its tree: resources, boxes,
// rotation) to the target's page tree, its objects copied through the map. Raises on failure.
void appendPageObject(fz_context* ctx, pdf_graft_map* map, pdf_document* target, pdf_obj* page);

}  // namespace pdf_engine
