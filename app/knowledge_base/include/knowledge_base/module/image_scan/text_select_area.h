#pragma once
// The result sheet's content: the guide row, the recognised text to select (its context menu a
// CustomSelectionToolbar of select all, copy and new entry) and the script chip with its chooser.
// The sheet itself (a modal bottom sheet) is opened by the page through ImageScanLogic's sheet
// opener.

#include "knowledge_base/module/image_scan/image_scan_logic.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <vector>

class QPushButton;
class QTextEdit;

namespace iw::knowledge_base {

class FrostedBackground;

// A bar of menu items with a thin separator between neighbours, placed between two anchors.
class CustomSelectionToolbar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 40;

    CustomSelectionToolbar(QPoint anchorAbove, QPoint anchorBelow, std::vector<QWidget*> items, QWidget* parent);
    const std::vector<QWidget*>& items() const { return items_; }
    int separatorCount() const { return separators_; }
    QPoint anchorAbove() const { return anchorAbove_; }
    QPoint anchorBelow() const { return anchorBelow_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint anchorAbove_;
    QPoint anchorBelow_;
    std::vector<QWidget*> items_;
    int separators_ = 0;
};

// The chooser of the recognition script over the sheet: a header with the help mark, then one
// row per script with a dot beside the current one. A tap outside closes it.
class ScriptChooser : public QWidget {
    Q_OBJECT
public:
    ScriptChooser(std::shared_ptr<ImageScanLogic> logic, QWidget* over);
    // The rows in the order of the scripts.
    const std::vector<QPushButton*>& rows() const { return rows_; }
    QWidget* helpMark() const { return help_; }
    QWidget* panel() const { return panel_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* panel_;
    FrostedBackground* frame_;  // holds the panel
    QWidget* help_;
    std::vector<QPushButton*> rows_;
};

class TextSelectArea : public QWidget {
    Q_OBJECT
public:
    static constexpr int sheetHeight = 576;
    static constexpr int sheetWidth = 640;

    TextSelectArea(std::shared_ptr<ImageScanLogic> logic, QWidget* parent = nullptr);

    QTextEdit* text() const { return text_; }
    QPushButton* scriptChip() const { return chip_; }
    // _buildToolbar: the menu for the current selection, anchored at the point.
    CustomSelectionToolbar* buildToolbar(QPoint anchor);
    CustomSelectionToolbar* openToolbar() const { return toolbar_; }
    ScriptChooser* openChooser() const { return chooser_; }

    QSize sizeHint() const override { return {sheetWidth, sheetHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void closeToolbar();
    void showText();
    void showScript();
    void openScriptChooser();

    std::shared_ptr<ImageScanLogic> logic_;
    QTextEdit* text_;
    QPushButton* chip_;
    FrostedBackground* chipPanel_;  // holds the chip
    QPointer<CustomSelectionToolbar> toolbar_;
    QPointer<ScriptChooser> chooser_;
};

}  // namespace iw::knowledge_base
