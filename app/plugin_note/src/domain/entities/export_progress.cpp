#include <plugin_note/domain/entities/export_progress.h>

namespace iw::note {

void ExportProgress::set(double progress, QString text) {
    progress_ = progress;
    progressTxt_ = std::move(text);
    emit changed();
}

}  // namespace iw::note
