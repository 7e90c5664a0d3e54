/*
 * Fills a two-column tree with one row per entry of allCountryCodes and closes the route with the
 * code stored in the clicked row. The constructor does all the work, so the names keep the
 * interface language that was set when the page was built. The page's logic object is put into the
 * registry first and removed by the destructor.
 */
#include "assistant/ui/widget/country_code_picker/country_code_picker_page.h"

#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/widget/country_code_picker/country_codes.h"
#include "lib_base/interface_locale.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/translation.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace iw::assistant {

CountryCodePickerPage::CountryCodePickerPage(QWidget* parent) : QWidget(parent), list_(new QTreeWidget()) {
    DependencyRegistry::instance().put(std::make_shared<CountryCodePickerLogic>());
    list_->setColumnCount(2);
    list_->setHeaderHidden(true);
    list_->setRootIsDecorated(false);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setStyleSheet(QStringLiteral("QTreeWidget::item { border-bottom: 1px solid #e6e6e6; padding: 10px 0; }"));
    const QLocale language = interfaceLocale();
    for (const CountryCode& country : allCountryCodes()) {
        // A region without a name in the interface language shows its native name. Rows stay in
        // alpha-2 order, not in the order of the names shown.
        const QString name = countryNameIn(country.alpha2, language).value_or(country.nativeName);
        auto* row = new QTreeWidgetItem(list_, {country.flag + QLatin1Char(' ') + name, country.dialCode() + QLatin1Char(' ')});
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        // The result carries no "+": "86" for China, "1684" for American Samoa. It is stored in
        // column 0 only, and the click handler reads it there whichever column was hit.
        row->setData(0, Qt::UserRole, country.nanpPrefix.value_or(country.callingCode));
    }
    // The last column would otherwise stretch too; this way the name takes the spare width and the
    // code only what it needs.
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    connect(list_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* row) { routing::closePage(this, row->data(0, Qt::UserRole).toString()); });

    auto* frame = new BasePageWidget(iw::tr(QStringLiteral("assistant_title_country_picker")), list_, BasePageWidget::TitleAlignment::centre);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
}

CountryCodePickerPage::~CountryCodePickerPage() { DependencyRegistry::instance().remove<CountryCodePickerLogic>({}, RemoveMode::force); }

}  // namespace iw::assistant
