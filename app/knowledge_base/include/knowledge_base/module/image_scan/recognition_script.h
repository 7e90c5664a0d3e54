#pragma once
// The recogniser's script choice, in the order the script chooser lists it, with the
// translation key of each script's name.

#include "text_recognition/recognized_text.h"

#include <QLocale>
#include <QString>

#include <array>

namespace iw::knowledge_base {

using RecognitionScript = text_recognition::Script;

inline constexpr std::array<RecognitionScript, 5> recognitionScripts{RecognitionScript::latin, RecognitionScript::chinese,
                                                                     RecognitionScript::devanagari, RecognitionScript::japanese,
                                                                     RecognitionScript::korean};

// "digest_recognition_script_names_latin" and so on ("…_devanagiri" for devanagari).
QString scriptNameKey(RecognitionScript script);
// The script's name in the interface language.
QString scriptName(RecognitionScript script);

// The script a photo is first read with: japanese for Japanese, chinese for any Chinese,
// korean for Korean, latin for every other language.
RecognitionScript defaultScriptFor(const QLocale& locale);
// defaultScriptFor the interface locale.
RecognitionScript _getDefaultScript();

}  // namespace iw::knowledge_base
