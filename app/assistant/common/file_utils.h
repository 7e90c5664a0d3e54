#pragma once
// The assistant's file helpers: the picker's clean-up, a text saved for sharing, image names.
// UI thread.

#include <QString>
#include <qcoro/qcorotask.h>

namespace iw::assistant {

// Asks the file picker to drop its temporary copies and returns at once; the outcome is
// logged as "FilePickerUtils clear success <result>". This system's picker keeps no copies.
void clearPickerFile();
// Writes the text (UTF-8, durably) to "<cache>/share_temp/<name>.txt" and yields that path.
// The name becomes one path component (separators, "..", control characters as "_", empty as
// "untitled"), so the file always lies inside share_temp, which is created when missing.
QCoro::Task<QString> saveToTemp(QString text, QString name);
// The lower-cased name ends with .jpg, .jpeg, .png, .gif or .bmp.
bool isImage(const QString& fileName);

}  // namespace iw::assistant
