#pragma once
// The source view's sort button. The entries of one source document sort by page, the entries
// of a source type (or of no scope) by time; the button reads the three sort settings when it
// is made and follows every later write of them until it goes.

#include "knowledge_base/components/sort_menu.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace iw::knowledge_base {

// What the button sorts: one source document, else the entries of a source type or none.
struct SortScope {
    std::optional<QString> documentPath;
    std::optional<std::int64_t> sourceType;
};

class _SortButtonWidget final : public QWidget {
    Q_OBJECT
public:
    explicit _SortButtonWidget(SortScope scope, QWidget* parent = nullptr);
    ~_SortButtonWidget() override;

    const SortScope scope;
    SortValues& values() { return values_; }
    QWidget* button() const { return button_; }

private:
    SortValues values_;
    std::vector<KeyValueStore::RemoveListener> listeners_;
    QWidget* button_;
};

}  // namespace iw::knowledge_base
