#pragma once
// A value and a list that tell their watchers (through notifier()'s changed signal) every time
// they are set, also to an equal value, for screens that follow a controller's state as
// ObservableBool does for a truth value. UI thread only.

#include <QObject>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace iw::ui {

class ObservableNotifier : public QObject {
    Q_OBJECT
signals:
    void changed();
};

template <class T>
class ObservableValue {
public:
    explicit ObservableValue(T initial = {}) : value_(std::move(initial)) {}

    const T& value() const { return value_; }
    void setValue(T value) {
        value_ = std::move(value);
        emit notifier_->changed();
    }
    ObservableNotifier* notifier() const { return notifier_.get(); }

private:
    T value_;
    std::unique_ptr<ObservableNotifier> notifier_ = std::make_unique<ObservableNotifier>();
};

template <class T>
class ObservableList {
public:
    const std::vector<T>& items() const { return items_; }
    void assign(std::vector<T> items) {
        items_ = std::move(items);
        refresh();
    }
    void append(T item) {
        items_.push_back(std::move(item));
        refresh();
    }
    // Removes the items the predicate holds for; tells the watchers when one went.
    template <class Predicate>
    void removeIf(Predicate predicate) {
        if (std::erase_if(items_, predicate) > 0) refresh();
    }
    void clear() { assign({}); }
    // Tells the watchers after a change inside an item.
    void refresh() { emit notifier_->changed(); }
    ObservableNotifier* notifier() const { return notifier_.get(); }

private:
    std::vector<T> items_;
    std::unique_ptr<ObservableNotifier> notifier_ = std::make_unique<ObservableNotifier>();
};

}  // namespace iw::ui
