#pragma once
// The file tab's browser. It keeps the registered FileTabLogic (registering one when the root
// list has not yet) and shows the file browser over its container controller while an app
// database is registered, an empty box otherwise. Destroying the page removes FileTabLogic.

#include <QWidget>

#include <memory>

namespace iw::shell {

class FileTabLogic;

class FileTabPage final : public QWidget {
    Q_OBJECT
public:
    explicit FileTabPage(QWidget* parent = nullptr);
    ~FileTabPage() override;

    const std::shared_ptr<FileTabLogic>& logic() const { return logic_; }
    // The file browser, or null when the tab shows the empty box.
    QWidget* browser() const { return browser_; }

private:
    std::shared_ptr<FileTabLogic> logic_;
    QWidget* browser_ = nullptr;
};

}  // namespace iw::shell
