#pragma once
// TaskRowBand: which task rows a view builds. Only the rows lying within the visible part of the
// view's list and a margin of a screen's height on each side are made; each run of rows outside
// that band stands as one blank of their height, so the list scrolls its full length while a long
// list costs what a screenful does. The band follows the list: scrolling or resizing it past what
// was built, or a section's folding having run (the rows after it moved), rebuilds the view from
// the event loop. A build walks the list's content from the top in drawing order. UI thread.

#include "calendar/domain/task_entity.h"

#include <QObject>

#include <functional>
#include <vector>

class QScrollArea;
class QWidget;

namespace iw::calendar {

class TaskRowBand final : public QObject {
public:
    // The margin kept built above and below the visible part.
    static constexpr int kMargin = 1080;

    TaskRowBand(QScrollArea* list, std::function<void()> rebuild);

    // Starts a build at the content's top, the band taken from the list's scroll position and height.
    void begin();
    // Passes content of the height that is always built (a header, a section's frame).
    void skip(int height) { y_ += height; }
    // The widgets of a run of rows from here: the rows within the band made by makeRow, the
    // others blanks. A run in a folded section (shown false) takes no height, and the rows of its
    // first band's height are made, as if it were open, so that opening it shows them at once.
    std::vector<QWidget*> rows(const TaskList& tasks, const std::function<int(const TaskPtr&)>& heightOf,
                               const std::function<QWidget*(const TaskPtr&)>& makeRow, bool shown = true);
    // Sets the built content into the list, keeping its scroll position.
    void setContent(QWidget* content);
    // A section began to fold or unfold: the view rebuilds once its folding has run.
    void afterFolding();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool outsideBuilt() const;
    // Rebuilds from the event loop when the visible part reaches past what was built.
    void follow();

    QScrollArea* list_;
    std::function<void()> rebuild_;
    int y_ = 0;
    int top_ = 0;     // the band being built, in content coordinates
    int bottom_ = 0;
    int builtTop_ = 0;     // the band of the last build, clipped to the content's ends
    int builtBottom_ = 0;
    bool rebuildPending_ = false;
    bool settingContent_ = false;  // the list's own scroll moves while the content is replaced
};

}  // namespace iw::calendar
