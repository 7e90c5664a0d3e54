/* Compiled as strict C11 with warnings as errors: the public header must stay plain C, its
 * records usable by value and its exports callable from C. */
#include "pdf_engine/pdf_engine.h"

int pdf_engine_header_is_c11(void);
int pdf_engine_header_is_c11(void) {
    MuPdfInst* (*create)(void) = newMuPdfInst;
    int (*render)(MuPdfInst*, int, unsigned char**, int*, int*, int*, float) = getPagePixmap;
    fz_location (*locate)(MuPdfInst*, int) = fzLocationFromPageNumber;
    fz_link_dest (*destination)(MuPdfInst*, const char*) = getLinkDest;
    CHighlightInfos infos = {0, 0, NULL};
    return infos.length + (create != NULL) + (render != NULL) + (locate != NULL) + (destination != NULL) - 4;
}
