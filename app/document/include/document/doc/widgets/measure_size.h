#pragma once
// Shows its child unchanged and reports its size after each build: every build (the first
// show, a rebuild, a resize) asks for a report on the next turn of the event loop, which calls
// the size callback with the element's size, changed or not.

#include <QSizeF>
#include <QWidget>

#include <functional>

namespace iw::document {

class MeasureSize : public QWidget {
    Q_OBJECT
public:
    using OnChange = std::function<void(QSizeF size)>;

    // The element takes the child over.
    MeasureSize(QWidget* child, OnChange onChange, QWidget* parent = nullptr);

    // The owner built its content anew.
    void rebuild();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    OnChange onChange_;
};

}  // namespace iw::document
