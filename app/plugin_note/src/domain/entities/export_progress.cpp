/*
 * Keeps the progress value and text of an export, and builds the translated text for a page.
 */
#include <plugin_note/domain/entities/export_progress.h>

#include <lib_base/translation.h>

namespace iw::note {

void ExportProgress::set(double progress, QString text) {
    progress_ = progress;
    progressTxt_ = std::move(text);
    // Emitted after both members are stored, so a directly connected slot reads a matching pair.
    emit changed();
}

QString exportingPage(qsizetype page) { return iw::trArgs(QStringLiteral("txt_Exporting_page_n"), {QString::number(page)}); }

}  // namespace iw::note
