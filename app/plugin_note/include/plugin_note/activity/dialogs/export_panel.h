#pragma once
// The look the export dialogs share: a white panel at most 392 wide, a title row with the title
// centred and a close icon at its right ("exportTitle", "exportClose"), small grey captions,
// choice rows whose chosen one carries a small dark dot at its right end ("currentDot"), and the
// outlined and filled buttons. UI thread only.

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>

class QLayout;
class QVBoxLayout;

namespace iw::plugin_note::export_panel {

inline constexpr int kMaxWidth = 392;
inline constexpr int kRowHeight = 44;
inline constexpr int kInset = 24;
// The accent of the filled button, also the colour of links in the panels.
inline constexpr QRgb kAccent = 0x368BC1;

// A widget that reports a left click released over it, with a hand cursor.
class Tappable : public QWidget {
public:
    explicit Tappable(std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onTap_;
};

// Gives the dialog the panel's white background and width.
void stylePanel(QDialog* dialog);
// Styles the dialog as the panel and lays it out as a column: the title row, whose close icon
// closes the dialog with false, then an empty content column for the dialog to fill.
struct PanelLayout {
    QVBoxLayout* column;
    QVBoxLayout* content;
};
PanelLayout framePanel(QDialog* dialog, const QString& title);
// The title row; the title label is "exportTitle" and the close icon "exportClose".
QWidget* titleRow(const QString& title, std::function<void()> onClose);
// A section caption in small grey text, left aligned.
QLabel* caption(const QString& text);
// A wrapped line of body text at the panel's inset.
QLabel* bodyText(const QString& text);
// A row ("choiceRow") with its text and, when chosen, the dot; a tap anywhere on it calls onTap.
QWidget* choiceRow(const QString& text, bool chosen, std::function<void()> onTap);
enum class ButtonStyle { outlined, filled };
QPushButton* button(const QString& text, ButtonStyle style);
// Cancel (outlined, "exportCancel") and Confirm (filled, "exportConfirm") side by side.
QWidget* actions(std::function<void()> onCancel, std::function<void()> onConfirm);
// Removes and deletes every widget and item of the layout, for content built again.
void clear(QLayout* layout);

}  // namespace iw::plugin_note::export_panel
