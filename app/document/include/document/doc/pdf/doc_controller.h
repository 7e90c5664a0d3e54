#pragma once
// The readers' page-turn keys: the left arrow is the previous-page intent, the right arrow the
// next-page intent, key repeats included, with no modifier held. Each intent runs its action,
// a DocController that logs and calls its callback.

#include <QKeyEvent>
#include <QString>

#include <functional>
#include <optional>

namespace iw::document {

enum class DocIntent { PrevPageIntent, NextPageIntent };

// The intent a key press stands for, none for other keys or with a modifier held.
std::optional<DocIntent> docIntentOf(const QKeyEvent& event);

class DocController {
public:
    DocController(QString name, std::function<void()> callback)
        : name_(std::move(name)), callback_(std::move(callback)) {}

    // Logs "DOCAction invoke() " with the action's name and calls it.
    void invoke() const;

private:
    QString name_;
    std::function<void()> callback_;
};

// The two actions of a reader, bound to their intents.
struct DocActions {
    DocController prevPageAction;
    DocController nextPageAction;

    // Runs the action of the key's intent; false when the key stands for none.
    bool handle(const QKeyEvent& event) const;
};

}  // namespace iw::document
