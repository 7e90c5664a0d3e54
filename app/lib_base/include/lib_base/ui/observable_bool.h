#pragma once
// A truth value that tells its watchers when it changes, for widgets that follow a
// controller's state (a confirm button enabled only while the input is valid).

#include <QObject>

namespace iw::ui {

class ObservableBool : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool value READ value WRITE setValue NOTIFY valueChanged)
public:
    explicit ObservableBool(bool initial = false, QObject* parent = nullptr) : QObject(parent), value_(initial) {}

    bool value() const { return value_; }
    void setValue(bool value) {
        if (value == value_) return;
        value_ = value;
        emit valueChanged(value_);
    }

signals:
    void valueChanged(bool value);

private:
    bool value_;
};

}  // namespace iw::ui
