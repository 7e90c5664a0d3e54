/* Compiled as strict C11 with warnings as errors: the public header must stay plain C and its
 * exports callable from C. */
#include "ink_export/ink_export.h"

int ink_export_header_is_c11(void);
int ink_export_header_is_c11(void) {
    int64_t (*init)(const char*, const char*, const char*, const char*, float, float) = myscriptInit;
    char* (*recognise)(GetTrailsList, int64_t) = exportTxt;
    void (*release)(char*) = freeExportTxt;
    GetTrailsList trails = {NULL, 0};
    return (init != NULL) + (recognise != NULL) + (release != NULL) + trails.count - 3;
}
