#pragma once
// The full-page country list of "/countryCodePicker": one row per country (flag, blank, name
// in the interface language; "+", the calling code or NANP prefix and a blank at the right),
// in the assistant page frame. A tap closes the route with that code as its result. The page
// registers its (empty) CountryCodePickerLogic while it exists. UI thread only.

#include "lib_base/dependency_registry.h"

#include <QObject>
#include <QWidget>

class QTreeWidget;

namespace iw::assistant {

class CountryCodePickerLogic : public QObject, public Lifecycle {
    Q_OBJECT
};

class CountryCodePickerPage : public QWidget {
    Q_OBJECT
public:
    explicit CountryCodePickerPage(QWidget* parent = nullptr);
    ~CountryCodePickerPage() override;

    QTreeWidget* list() const { return list_; }

private:
    QTreeWidget* list_;
};

}  // namespace iw::assistant
