#pragma once
// The catalog's five-star tab, rebuilt on every update of its controller: a scrolling grid of
// cells (at most 200 wide, 200 high, 4 apart), or a centred "txt_loading" / "txt_no_five_star".

#include <plugin_note/activity/controllers/catalog_controllers.h>

#include <QList>
#include <QWidget>

#include <memory>

namespace iw::plugin_note {

class FiveStarItemWidget;

class FiveStarFragment final : public QWidget {
    Q_OBJECT
public:
    FiveStarFragment(std::shared_ptr<FiveStarController> controller, QWidget* parent);

    QList<FiveStarItemWidget*> cells() const;
    QString emptyText() const;

private:
    void rebuild();

    std::shared_ptr<FiveStarController> controller_;
    QWidget* content_ = nullptr;
};

}  // namespace iw::plugin_note
