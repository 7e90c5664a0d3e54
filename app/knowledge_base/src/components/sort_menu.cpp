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

// A heading row (grey, choosing it only closes the menu) or a choice (bold, marked while in force).
ui::PopupMenuProItem sortRow(const QString& key, ui::ObservableValue<std::int64_t>* value, std::int64_t choice,
                             std::function<void()> choose) {
    return ui::PopupMenuProItem{
        .onTap = std::move(choose),
        .height = 32,
        .child =
            [key, value, choice] {
                auto* row = new QWidget;
                auto* layout = new QHBoxLayout(row);
                layout->setContentsMargins(0, 0, 0, 0);
                auto* text = new QLabel(iw::tr(key), row);
                QFont font = ui::bodyFontAt(14);
                if (value) font.setWeight(QFont::Bold);
                text->setFont(font);
                if (!value) text->setStyleSheet(QStringLiteral("color: #868686;"));
                layout->addWidget(text, 1);
                if (value) {
                    auto* mark = new BlackPoint(row);
                    layout->addWidget(mark);
                    auto follow = [mark, value, choice] { mark->setVisible(value->value() == choice); };
                    follow();
                    QObject::connect(value->notifier(), &ui::ObservableNotifier::changed, mark, follow);
                }
                return row;
            },
    };
}

}  // namespace

QString sortTypeName(std::int64_t sortType) {
    return iw::tr(sortType == 2 ? QStringLiteral("digest_sort_create_time") : QStringLiteral("digest_sort_last_time"));
}

QWidget* buildSortButton(SortValues& values, QWidget* parent) {
    auto* label = new QLabel;
    QFont font = ui::bodyFontAt(16);
    font.setWeight(QFont::Medium);
    label->setFont(font);
    auto items = [&values] {
        const SortPreferencesService& sort = SortPreferencesService::instance();
        auto setType = [&values, &sort](std::int64_t type) {
            return [&values, &sort, type] {
                sort.setSortType(type);
                values.sortType.setValue(type);
            };
        };
        auto setOrder = [&values, &sort](std::int64_t order) {
            return [&values, &sort, order] {
                sort.setSortOrder(order);
                values.sortOrder.setValue(order);
            };
        };
        return QList<ui::PopupMenuProItem>{
            sortRow(QStringLiteral("file_explorer_sort_by"), nullptr, 0, {}),
            sortRow(QStringLiteral("digest_sort_create_time"), &values.sortType, 2, setType(2)),
            sortRow(QStringLiteral("digest_sort_last_time"), &values.sortType, 3, setType(3)),
            sortRow(QStringLiteral("file_explorer_order"), nullptr, 0, {}),
            sortRow(QStringLiteral("file_explorer_file_order_asc"), &values.sortOrder, 1, setOrder(1)),
            sortRow(QStringLiteral("file_explorer_file_order_desc"), &values.sortOrder, 2, setOrder(2)),
        };
    };
    auto* button = new DropPopupButton(label, QStringLiteral("assets/images/icon_expand_more.svg"), items, parent);
    button->setObjectName(QStringLiteral("knowledgeSortButton"));
    auto follow = [label, &values] { label->setText(sortTypeName(values.sortType.value())); };
    follow();
    QObject::connect(values.sortType.notifier(), &ui::ObservableNotifier::changed, label, follow);
    return button;
}

}  // namespace iw::knowledge_base
