#pragma once
// How a bottom sheet's result reaches its awaiting caller: an object of the caller's own, so
// that the wait ends also when the sheet is destroyed without a result.

#include "lib_base/ui/modal_bottom_sheet.h"

namespace iw::ui {

class SheetOutcome : public QObject {
    Q_OBJECT
public:
    explicit SheetOutcome(ModalBottomSheet* sheet) {
        connect(sheet, &ModalBottomSheet::finished, this, &SheetOutcome::settled);
    }

signals:
    void settled(const QVariant& result);
};

}  // namespace iw::ui
