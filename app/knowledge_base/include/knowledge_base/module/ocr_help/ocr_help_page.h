#pragma once
// The recognition help page: a title bar and a two-column table of the 167 languages with the
// script that reads each, names in the interface language. Creating the page registers its
// OcrHelpLogic; destroying it removes it.

#include "lib_base/dependency_registry.h"

#include <QWidget>

class QTableWidget;

namespace iw::knowledge_base {

// The page's controller; it holds nothing and does nothing of its own.
class OcrHelpLogic : public Lifecycle {};

class OcrHelpPage : public QWidget {
    Q_OBJECT
public:
    explicit OcrHelpPage(QWidget* parent = nullptr);
    ~OcrHelpPage() override;

    QTableWidget* table() const { return table_; }

private:
    QTableWidget* table_;
};

}  // namespace iw::knowledge_base
