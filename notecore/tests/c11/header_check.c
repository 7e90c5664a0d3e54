/* Compiled as strict C11 with warnings as errors: the public header must stay plain C. */
#include "notecore/notecore.h"

int notecore_header_is_c11(void);
int notecore_header_is_c11(void) { return 0; }
