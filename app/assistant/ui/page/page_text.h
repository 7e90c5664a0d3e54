#pragma once
// The assistant's pages look up their interface texts by ASCII keys given as string literals.

#include "lib_base/translation.h"

namespace iw::assistant {

// The text of a key in the interface locale.
inline QString t(const char* key) { return iw::tr(QString::fromLatin1(key)); }

}  // namespace iw::assistant
