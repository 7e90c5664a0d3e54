#pragma once
// The knowledge base screens' look of a popup menu entry's content: an icon 24 wide at its own
// proportions (from the file browser's assets when asked, else the knowledge base's), 12, and
// the label in the theme's large body text. A colour (the delete entries have one) tints the
// icon and the label; without one both keep their own.

#include "lib_base/ui/popup_menu/popup_menu_item_widget.h"

#include <optional>

namespace iw::knowledge_base {

class PopupMenuItemWidget : public ui::PopupMenuItemWidget {
    Q_OBJECT
public:
    enum class IconSource { knowledgeBase, fileExplorer };

    // icon: a path inside the package's assets, such as "assets/images/ic_delete.svg".
    PopupMenuItemWidget(const QString& icon, const QString& label, std::optional<QColor> color = std::nullopt,
                        IconSource source = IconSource::knowledgeBase, QWidget* parent = nullptr);
};

}  // namespace iw::knowledge_base
