/*
 * Collects the leaf nodes of a PDF page tree and copies single pages into another document. The
 * walk fills the caller's PageTreeWalk with borrowed objects, so the source document must stay
 * open until the last of them has been appended. Each append is complete in itself, which lets a
 * caller carry on with the next page after one fails.
 */
#include "page_tree_walk.h"

namespace pdf_engine {
namespace {

constexpr int kDeepestNode = 64;

void walkNode(fz_context* ctx, pdf_obj* node, int depth, PageTreeWalk& walk) {
    if (depth > kDeepestNode || !pdf_is_dict(ctx, node)) return;
    // insert reports false for a number already met, which ends loops. Direct objects have no
    // number, so for them the depth limit is the only bound.
    if (pdf_is_indirect(ctx, node) && !walk.visited.insert(pdf_to_num(ctx, node)).second) return;
    pdf_obj* kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
    // A node without a Kids array counts as a page even if its Type is missing or wrong. An empty
    // Kids array is still an array, so that node adds nothing.
    if (pdf_name_eq(ctx, pdf_dict_get(ctx, node, PDF_NAME(Type)), PDF_NAME(Page)) || !pdf_is_array(ctx, kids)) {
        walk.pages.push_back(node);
        return;
    }
    const int count = pdf_array_len(ctx, kids);
    for (int i = 0; i < count; ++i) walkNode(ctx, pdf_array_get(ctx, kids, i), depth + 1, walk);
}

}  // namespace

void walkPageTree(fz_context* ctx, pdf_document* doc, PageTreeWalk& walk) {
    // If Root or Pages is missing the lookup gives null, which is not a dictionary, and the list
    // stays empty.
    walkNode(ctx, pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/Pages"), 0, walk);
}

void appendPageObject(fz_context* ctx, pdf_graft_map* map, pdf_document* target, pdf_obj* page) {
    // What a page takes along, as MuPDF's own page graft copies it.
    static pdf_obj* const kCopied[] = {PDF_NAME(Contents), PDF_NAME(Resources), PDF_NAME(MediaBox),
                                       PDF_NAME(CropBox),  PDF_NAME(BleedBox),  PDF_NAME(TrimBox),
                                       PDF_NAME(ArtBox),   PDF_NAME(Rotate),    PDF_NAME(UserUnit)};
    pdf_obj* copy = pdf_new_dict(ctx, target, 4);
    pdf_obj* reference = nullptr;
    // Assigned inside fz_try and read in fz_always, so without fz_var its value could be lost when
    // the engine jumps out on an error.
    fz_var(reference);
    fz_try(ctx) {
        pdf_dict_put(ctx, copy, PDF_NAME(Type), PDF_NAME(Page));
        // Values are looked up through the parents, because the copy leaves its old tree behind.
        // Keys found nowhere are skipped. With one map for all pages, a font shared by ten pages
        // is copied once.
        for (pdf_obj* key : kCopied)
            if (pdf_obj* value = pdf_dict_get_inheritable(ctx, page, key))
                pdf_dict_put_drop(ctx, copy, key, pdf_graft_mapped_object(ctx, map, value));
        reference = pdf_add_object(ctx, target, copy);
        // The -1 puts the page at the end.
        pdf_insert_page(ctx, target, -1, reference);
    }
    fz_always(ctx) {
        // Runs on success too: the target keeps its own references.
        pdf_drop_obj(ctx, reference);
        pdf_drop_obj(ctx, copy);
    }
    fz_catch(ctx) fz_rethrow(ctx);
}

}  // namespace pdf_engine
