#pragma once
// A developer's showcase of the application theme ("/settings/style"): every kind of button and
// every text style in one scrolling page. None of its controls changes anything.

#include <QWidget>

namespace iw::note {

// The page's controller; the page registers one in the application registry on every build
// and uses nothing of it.
class StyleLogic {};

class StylePage : public QWidget {
    Q_OBJECT
public:
    explicit StylePage(QWidget* parent = nullptr);
};

}  // namespace iw::note
