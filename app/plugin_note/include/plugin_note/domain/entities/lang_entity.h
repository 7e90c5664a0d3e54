#pragma once
// One handwriting-recognition language as a note window lists it.

#include <QString>

namespace iw::note {

struct LangEntity {
    QString lang;   // the code, such as "en_US"
    QString value;  // the translation key of its name ("note_lang_" + code)
    bool isCurrent = false;

    bool operator==(const LangEntity&) const = default;
};

}  // namespace iw::note
