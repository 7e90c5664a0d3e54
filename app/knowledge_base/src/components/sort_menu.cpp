/*
 * Builds the sort button with its popup menu and keeps SortValues in step with the stored sort
 * settings. followSortSettings loads the stored values and listens for later writes. A choice in
 * the menu is written through SortPreferencesService and then set on the matching value, whose
 * notifier updates the marks and the button label. The values are captured by reference
 * throughout, so they must outlive the button, its menu rows and the listeners.
 */
#include "knowledge_base/components/sort_menu.h"

#include "knowledge_base/components/black_point.h"
#include "knowledge_base/components/drop_popup_button.h"
#include "knowledge_base/core/services/sort_preferences_service.h"

#include "lib_base/translation.h"
#include "lib_base/ui/ui_theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace iw::knowledge_base {
namespace {

enum class RowLook { heading, choice };

// A heading row (grey; choosing it only closes the menu) or a choice (bold, marked while the
// value is the choice's; without a value never marked).
ui::PopupMenuProItem sortRow(const QString& key, RowLook look, ui::ObservableValue<std::int64_t>* value = nullptr, std::int64_t choice = 0,
                             std::function<void()> choose = {}) {
    return ui::PopupMenuProItem{
        .onTap = std::move(choose),
        .height = 32,
        .child =
            [key, look, value, choice] {
                auto* row = new QWidget;
                auto* layout = new QHBoxLayout(row);
                layout->setContentsMargins(0, 0, 0, 0);
                auto* text = new QLabel(iw::tr(key), row);
                QFont font = ui::bodyFontAt(14);
                if (look == RowLook::choice) font.setWeight(QFont::Bold);
                text->setFont(font);
                if (look == RowLook::heading) text->setStyleSheet(QStringLiteral("color: #868686;"));
                layout->addWidget(text, 1);
                // Headings and the page row pass no value and therefore get no mark.
                if (value) {
                    auto* mark = new BlackPoint(row);
                    layout->addWidget(mark);
                    auto follow = [mark, value, choice] { mark->setVisible(value->value() == choice); };
                    // Sets the first state by hand, since the signal connected below only reports
                    // later changes.
                    follow();
                    // The mark is the context object, so the connection ends with the row while
                    // the value lives on.
                    QObject::connect(value->notifier(), &ui::ObservableNotifier::changed, mark, follow);
                }
                return row;
            },
    };
}

// Writes the setting first, then the button's own value.
std::function<void()> choose(ui::ObservableValue<std::int64_t>& value, void (SortPreferencesService::*write)(std::int64_t) const, std::int64_t choice) {
    // Holds a reference to the value, not a copy, because the menu item runs this later.
    return [&value, write, choice] {
        (SortPreferencesService::instance().*write)(choice);
        value.setValue(choice);
    };
}

// By page, the sort type is one fixed row without an action and the order applies to
// pageSortOrder. Otherwise the type can be chosen, 2 for creation time and 3 for last
// modification, and the order applies to sortOrder.
QList<ui::PopupMenuProItem> menuItems(SortValues& values, SortMenuKind kind) {
    using Service = SortPreferencesService;
    QList<ui::PopupMenuProItem> items{sortRow(QStringLiteral("file_explorer_sort_by"), RowLook::heading)};
    if (kind == SortMenuKind::byPage) {
        items << sortRow(QStringLiteral("digest_sort_type_page"), RowLook::choice);
    } else {
        items << sortRow(QStringLiteral("digest_sort_create_time"), RowLook::choice, &values.sortType, 2, choose(values.sortType, &Service::setSortType, 2))
              << sortRow(QStringLiteral("digest_sort_last_time"), RowLook::choice, &values.sortType, 3, choose(values.sortType, &Service::setSortType, 3));
    }
    items << sortRow(QStringLiteral("file_explorer_order"), RowLook::heading);
    // The value and the setter below are picked by the same test and must stay paired; otherwise a
    // choice would be marked from one setting and stored in another.
    ui::ObservableValue<std::int64_t>& order = kind == SortMenuKind::byPage ? values.pageSortOrder : values.sortOrder;
    const auto write = kind == SortMenuKind::byPage ? &Service::setPageSortOrder : &Service::setSortOrder;
    // Order 1 is ascending and 2 descending, the same numbers that KnowledgeDao tests when it
    // builds its ORDER BY text.
    items << sortRow(QStringLiteral("file_explorer_file_order_asc"), RowLook::choice, &order, 1, choose(order, write, 1))
          << sortRow(QStringLiteral("file_explorer_file_order_desc"), RowLook::choice, &order, 2, choose(order, write, 2));
    return items;
}

}  // namespace

// Values other than 2 are named as last modification time, which matches the fallback in
// KnowledgeDao::_applySorting.
QString sortTypeName(std::int64_t sortType) {
    return iw::tr(sortType == 2 ? QStringLiteral("digest_sort_create_time") : QStringLiteral("digest_sort_last_time"));
}

// Fills the three values from the settings, then subscribes to them. The returned handles come in
// the order sort type, sort order, page sort order.
std::vector<KeyValueStore::RemoveListener> followSortSettings(SortValues& values) {
    const SortPreferencesService& sort = SortPreferencesService::instance();
    values.sortType.setValue(sort.getSortType());
    values.sortOrder.setValue(sort.getSortOrder());
    values.pageSortOrder.setValue(sort.getPageSortOrder());
    auto follow = [](ui::ObservableValue<std::int64_t>& value) {
        return [&value](std::optional<std::int64_t> written) {
            // A notification without a value leaves the current one in place.
            if (written) value.setValue(*written);
        };
    };
    return {sort.listenSortType(follow(values.sortType)), sort.listenSortOrder(follow(values.sortOrder)),
            sort.listenPageSortOrder(follow(values.pageSortOrder))};
}

QWidget* buildSortButton(SortValues& values, SortMenuKind kind, QWidget* parent) {
    auto* label = new QLabel;
    QFont font = ui::bodyFontAt(16);
    font.setWeight(QFont::Medium);
    label->setFont(font);
    // The menu is described by a callable instead of a ready list, so its rows are made from the
    // values on request.
    auto* button = new DropPopupButton(label, QStringLiteral("assets/images/icon_expand_more.svg"), [&values, kind] { return menuItems(values, kind); }, parent);
    button->setObjectName(QStringLiteral("knowledgeSortButton"));
    auto follow = [label, &values, kind] {
        label->setText(kind == SortMenuKind::byPage ? iw::tr(QStringLiteral("digest_sort_type_page")) : sortTypeName(values.sortType.value()));
    };
    follow();
    // By page the text does not depend on the sort type, so a change then just sets the same text
    // again.
    QObject::connect(values.sortType.notifier(), &ui::ObservableNotifier::changed, label, follow);
    return button;
}

}  // namespace iw::knowledge_base
