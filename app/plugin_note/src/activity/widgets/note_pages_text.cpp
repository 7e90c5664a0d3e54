/*
 * A label that shows a note's page count. It starts at zero, asks the repository in a detached
 * coroutine, and replaces the text when the answer comes. full_ keeps the uncut text, from which
 * the shown text is elided again on resizing.
 */
#include "plugin_note/activity/widgets/note_pages_text.h"

#include "plugin_note/injection.h"

#include "lib_base/alog.h"
#include "lib_base/guarded_context.h"
#include "lib_base/ui/ui_theme.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace iw::plugin_note {

NotePagesText::NotePagesText(QString filePath, std::shared_ptr<note::NoteRepository> notes, QWidget* parent)
    : QLabel(parent), filePath_(std::move(filePath)), notes_(std::move(notes)) {
    setFont(ui::uiTheme().bodyMedium);
    setWordWrap(false);
    show(0);
    startDetached(load());
}

QCoro::Task<> NotePagesText::load() {
    // A missing file leaves the initial "0 pages" in place without asking the repository.
    if (!QFileInfo::exists(filePath_)) co_return;
    // The label may be destroyed during the wait, so members are copied first and self is checked
    // afterwards.
    QPointer<NotePagesText> self(this);
    try {
        std::shared_ptr<note::NoteRepository> notes = notes_;
        if (!notes) notes = note::injection::locator().find<note::NoteRepository>();
        QString path = filePath_;
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const int count = co_await notes->getNoteTotalPageNum(path);
        if (self) show(count);
    } catch (const std::exception& error) {
        ALog(QStringLiteral("load page error %1").arg(QString::fromUtf8(error.what())), ALogMode::error);
    }
}

void NotePagesText::show(int count) {
    full_ = QString::number(std::max(count, 0)) + QStringLiteral(" pages");
    // The limit is at least the full text's width, so nothing is cut here even before layout has
    // given the label its size; resizeEvent does the cutting.
    setText(fontMetrics().elidedText(full_, Qt::ElideRight, std::max(width(), fontMetrics().horizontalAdvance(full_))));
}

void NotePagesText::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // Starts from full_, not the shown text, so widening the label brings cut characters back.
    setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
}

}  // namespace iw::plugin_note
