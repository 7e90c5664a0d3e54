#pragma once
// The text preview ("/textPreview", the route argument the text, the parameter "notePath"):
// the title (a tap opens a dialog to rename it) with a "more" action that hands notePath to
// "openFileHandler"; the text, selectable, or a URL as a link that opens in the browser; the
// action bar with Save (signed in only) and Inkwarden Linking. UI thread only.

#include "lib_base/ui/message_dialog.h"

#include <QVariant>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace iw::assistant {

class TextPreviewLogic;

class TextPreviewPage : public QWidget {
    Q_OBJECT
public:
    TextPreviewPage(const QVariant& arguments, std::optional<QString> notePath, QWidget* parent = nullptr);
    ~TextPreviewPage() override;

    TextPreviewLogic& logic() const { return *logic_; }
    QLabel* titleLabel() const { return title_; }
    QLabel* textLabel() const { return text_; }
    QToolButton* moreButton() const { return more_; }
    QToolButton* saveButton() const { return save_; }
    QToolButton* directButton() const { return direct_; }
    // The rename dialog, not shown; its field holds the current title.
    ui::MessageDialog* buildRenameDialog();
    QLineEdit* renameField() const { return renameField_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showState();

    std::shared_ptr<TextPreviewLogic> logic_;
    std::optional<QString> notePath_;
    QLabel* title_ = nullptr;
    QLabel* text_ = nullptr;
    QToolButton* more_ = nullptr;
    QToolButton* save_ = nullptr;
    QToolButton* direct_ = nullptr;
    QLineEdit* renameField_ = nullptr;
};

}  // namespace iw::assistant
