#pragma once
// A tab's content kept built while another tab shows, so it keeps its state.

#include <QVBoxLayout>
#include <QWidget>

namespace iw::ui {

class KeepAliveWrapper final : public QWidget {
    Q_OBJECT
public:
    explicit KeepAliveWrapper(QWidget* child, bool keepAlive = true, QWidget* parent = nullptr)
        : QWidget(parent), child_(child), keepAlive_(keepAlive) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(child);
    }
    QWidget* child() const { return child_; }
    bool keepAlive() const { return keepAlive_; }

private:
    QWidget* child_;
    bool keepAlive_;
};

}  // namespace iw::ui
