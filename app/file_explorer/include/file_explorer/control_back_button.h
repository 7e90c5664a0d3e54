#pragma once
// The back handling of a page that shows a file view: a back request (the page's back button,
// or Esc) closes the page only at the view's root folder; deeper, the view goes up one folder
// and the page stays.

#include "file_explorer/file_container_controller.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace iw::file_explorer {

class ControlBackButton final : public QWidget {
    Q_OBJECT
public:
    // Takes the page body; closePage ends the page.
    ControlBackButton(QWidget* body, FileContainerController* controller, std::function<void()> closePage,
                      QWidget* parent = nullptr);

    // True when the page closed.
    bool back();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<FileContainerController> controller_;
    std::function<void()> closePage_;
};

}  // namespace iw::file_explorer
