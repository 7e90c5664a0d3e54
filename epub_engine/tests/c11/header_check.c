/* Compiled as strict C11 with warnings as errors: the public header must stay plain C, its
 * records usable by value and its exports callable from C. */
#include "epub_engine/epub_engine.h"

int epub_engine_header_is_c11(void);
int epub_engine_header_is_c11(void) {
    EpubInst* (*create)(void) = newEpubInst;
    int (*render)(EpubInst*, int, unsigned char**, int*, int*, int*) = getPagePixmap;
    int (*measure)(EpubInst*, int*, int*) = getOriginalWH;
    fz_location (*destination)(EpubInst*, const char*) = getLinkDest;
    void (*store)(EpubInst*, const char*) = save;
    EpubInst inst = {NULL, NULL, NULL, NULL, NULL, 1.0f};
    return (inst.document == NULL) + (create != NULL) + (render != NULL) + (measure != NULL) + (destination != NULL) +
           (store != NULL) - 6;
}
