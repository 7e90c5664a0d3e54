#pragma once
// How a dialog's result travels: its finish code says true, false or no result.

#include <QDialog>
#include <QObject>

#include <optional>

namespace iw::ui {

// QDialog::Accepted is true and Rejected no result; false needs a code of its own.
constexpr int kClosedWithFalse = 2;

inline int dialogCodeOf(std::optional<bool> result) {
    return !result ? QDialog::Rejected : *result ? QDialog::Accepted : kClosedWithFalse;
}

inline std::optional<bool> resultOf(int code) {
    if (code == QDialog::Accepted) return true;
    if (code == kClosedWithFalse) return false;
    return std::nullopt;
}

// Settles once: with the dialog's result when it finishes, without one when it is destroyed
// before (its parent went away).
class DialogOutcome : public QObject {
    Q_OBJECT
public:
    explicit DialogOutcome(QDialog* dialog) {
        connect(dialog, &QDialog::finished, this, [this](int code) { emit settled(resultOf(code)); });
        connect(dialog, &QObject::destroyed, this, [this] { emit settled(std::nullopt); });
    }

signals:
    void settled(std::optional<bool> result);
};

}  // namespace iw::ui
