#pragma once
// The catalog's title tab, rebuilt on every update of its controller: the title rows with grey
// dividers in a scrolling list, or a centred "txt_loading" / "txt_no_title" while there are none.

#include <plugin_note/activity/controllers/catalog_controllers.h>

#include <QList>
#include <QWidget>

#include <memory>

class QLabel;

namespace iw::plugin_note {

class TitleItemWidget;

class TitleFragment final : public QWidget {
    Q_OBJECT
public:
    TitleFragment(std::shared_ptr<TitleController> controller, QWidget* parent);

    QList<TitleItemWidget*> rows() const;
    // The centred text shown while there are no titles ("" while there are).
    QString emptyText() const;

private:
    void rebuild();

    std::shared_ptr<TitleController> controller_;
    QWidget* content_ = nullptr;
};

// A centred text in the catalog's look; shared by the three tabs.
QLabel* catalogEmptyText(const QString& text, QWidget* parent);
// Takes a tab's old content away at once and deletes it later: the content may hold the
// widget whose signal asked for the rebuild.
void discardCatalogContent(QWidget* content);
// A vertical scroll area without frame or background of its own over the content.
QWidget* catalogScrollArea(QWidget* parent, QWidget* content);

}  // namespace iw::plugin_note
