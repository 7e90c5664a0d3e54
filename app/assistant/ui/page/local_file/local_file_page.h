#pragma once
// One local file ("/localFile", the route argument its path): the title is the base name
// without extension; the body the file reader (fallback: the file name) above the action bar
// with Export (the file shown in the file manager), Save (signed in only: upload into a picked
// cloud folder) and Inkwarden Linking ("/transfer?filePath=<path>" on the page's own
// navigator). A missing file shows "File Not Found" and no bar. UI thread only.

#include <QVariant>
#include <QWidget>

#include <memory>

class QLabel;
class QToolButton;

namespace iw::assistant {

class BottomMenuBar;
class FileReadWidget;
class LocalFileLogic;

class LocalFilePage : public QWidget {
    Q_OBJECT
public:
    explicit LocalFilePage(const QVariant& arguments, QWidget* parent = nullptr);
    ~LocalFilePage() override;

    LocalFileLogic& logic() const { return *logic_; }
    QString titleText() const;
    // None while the file is missing.
    FileReadWidget* reader() const { return reader_; }
    BottomMenuBar* menuBar() const { return bar_; }
    QLabel* missingHint() const { return missing_; }
    QToolButton* shareButton() const { return share_; }
    QToolButton* saveButton() const { return save_; }
    QToolButton* directButton() const { return direct_; }

private:
    std::shared_ptr<LocalFileLogic> logic_;
    FileReadWidget* reader_ = nullptr;
    BottomMenuBar* bar_ = nullptr;
    QLabel* missing_ = nullptr;
    QToolButton* share_ = nullptr;
    QToolButton* save_ = nullptr;
    QToolButton* direct_ = nullptr;
};

}  // namespace iw::assistant
