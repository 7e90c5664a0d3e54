#pragma once
// The bar at the top of the file browser's viewer pages: a bold title and actions at its end.

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

namespace iw::file_explorer {

class PageBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    explicit PageBar(const QString& title, QWidget* parent = nullptr);

    QLabel* title() const { return title_; }
    void addAction(QWidget* action) { layout_->addWidget(action); }

private:
    QHBoxLayout* layout_;
    QLabel* title_;
};

}  // namespace iw::file_explorer
