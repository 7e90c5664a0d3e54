/*
 * Builds an add button whose popup menu has a single entry. Choosing it opens the edit page for
 * the given base and, once something was stored, hands the result to onCreate.
 */
#include "knowledge_base/components/new_knowledge_button.h"

#include "knowledge_base/components/adaptable_button.h"
#include "knowledge_base/module/knowledge_edit/knowledge_edit_page.h"
#include "knowledge_base/widgets/popup_menu_item_widget.h"

#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"

#include <QPointer>

namespace iw::knowledge_base {
namespace {

// The parameters are taken by value because the coroutine is detached and may still be waiting
// after the button is gone; the QPointer turns null if the widget is destroyed.
QCoro::Task<> createEntry(QPointer<QWidget> from, db::KnowledgeBaseData base, std::function<void(const db::KnowledgeBaseData&)> onCreate) {
    const std::optional<db::KnowledgeBaseData> stored = co_await KnowledgeEditPage::show(from, base);
    // Without a stored result nothing is reported, and an empty onCreate is allowed.
    if (stored && onCreate) onCreate(*stored);
}

}  // namespace

QWidget* newKnowledgeButton(QWidget* parent, const db::KnowledgeBaseData& base, std::function<void(const db::KnowledgeBaseData& base)> onCreate) {
    QPointer<QWidget> owner(parent);
    auto items = [owner, base, onCreate] {
        return QList<ui::PopupMenuProItem>{{.onTap = [owner, base, onCreate] { startDetached(createEntry(owner, base, onCreate)); },
                                            .child = [] {
                                                return new PopupMenuItemWidget(QStringLiteral("assets/ic_digest.svg"), iw::tr(QStringLiteral("digest_knowledge_create")));
                                            }}};
    };
    auto* button = new AdaptableButton({.icon = QStringLiteral("assets/images/ic_add.svg"), .items = items}, parent);
    button->setObjectName(QStringLiteral("newKnowledgeButton"));
    return button;
}

}  // namespace iw::knowledge_base
