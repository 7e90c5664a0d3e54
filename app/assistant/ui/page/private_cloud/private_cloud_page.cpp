#include "assistant/ui/page/private_cloud/private_cloud_page.h"

#include "assistant/ui/base_page_widget.h"
#include "assistant/ui/page/private_cloud/private_cloud_logic.h"
#include "lib_base/ui/simple_input_decoration.h"
#include "lib_base/guarded_context.h"
#include "lib_base/translation.h"
#include "lib_base/ui/ui_theme.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace iw::assistant {

PrivateCloudPage::PrivateCloudPage(QWidget* parent) : QWidget(parent) {
    logic_ = DependencyRegistry::instance().put(std::make_shared<PrivateCloudLogic>());

    auto* form = new QWidget();
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    QFont small = ui::uiTheme().bodyMedium;
    small.setPixelSize(12);
    auto* description = new QLabel(iw::tr(QStringLiteral("assistant_private_cloud_input_desc")));
    description->setFont(small);
    description->setAlignment(Qt::AlignCenter);
    description->setWordWrap(true);
    description->setStyleSheet(QStringLiteral("color: #888888;"));
    column->addWidget(description);

    QFont large = ui::uiTheme().bodyMedium;
    large.setPixelSize(16);
    auto* subtitle = new QLabel(iw::tr(QStringLiteral("assistant_private_cloud_subtitle")));
    subtitle->setFont(large);
    column->addWidget(subtitle);

    auto* hostRow = new QHBoxLayout();
    hostRow->setSpacing(0);
    scheme_ = new QLabel();
    scheme_->setMinimumHeight(44);
    host_ = new QLineEdit();
    iw::ui::simpleInputDecoration(host_, iw::tr(QStringLiteral("assistant_private_cloud_input_host_hint")));
    host_->installEventFilter(this);
    hostRow->addWidget(scheme_);
    hostRow->addWidget(host_, 1);
    column->addLayout(hostRow);

    port_ = new QLineEdit();
    iw::ui::simpleInputDecoration(port_, QString());
    port_->setMaxLength(5);
    port_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), port_));
    port_->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(port_);

    auto* httpsRow = new QHBoxLayout();
    https_ = new QCheckBox();
    auto* httpsText = new QPushButton(iw::tr(QStringLiteral("assistant_private_cloud_enable_https_checkbox")));
    httpsText->setFlat(true);
    httpsText->setStyleSheet(QStringLiteral("text-align: left; border: none;"));
    httpsRow->addWidget(https_);
    httpsRow->addWidget(httpsText, 1);
    column->addLayout(httpsRow);

    connect_ = new QPushButton(iw::tr(QStringLiteral("assistant_private_cloud_btn_connect")));
    connect_->setMinimumHeight(44);
    connect_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 7px; }"
                                           "QPushButton:disabled { background: #c8c8c8; }")
                                .arg(ui::uiTheme().primary.name(), ui::uiTheme().onPrimary.name()));
    column->addWidget(connect_);
    column->addStretch(1);

    auto* frame = new BasePageWidget(iw::tr(QStringLiteral("assistant_private_cloud_setting_title")), form,
                                     BasePageWidget::TitleAlignment::centre);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);

    connect(host_, &QLineEdit::textChanged, logic_.get(), &PrivateCloudLogic::setHostText);
    connect(port_, &QLineEdit::textChanged, logic_.get(), &PrivateCloudLogic::setPortText);
    connect(https_, &QCheckBox::toggled, &logic_->useHttps, &ui::ObservableBool::setValue);
    connect(httpsText, &QPushButton::clicked, this, [this] { logic_->useHttps.setValue(!logic_->useHttps.value()); });
    connect(connect_, &QPushButton::clicked, this, [logic = logic_] { startDetached(logic->saveServerIp()); });
    followLogic();
}

PrivateCloudPage::~PrivateCloudPage() {
    // Whichever way the page goes, the private-cloud mode ends with it.
    DependencyRegistry::instance().remove<PrivateCloudLogic>({}, RemoveMode::force);
}

void PrivateCloudPage::followLogic() {
    const auto showHost = [this](const QString& text) {
        if (host_->text() != text) host_->setText(text);
        connect_->setEnabled(!text.isEmpty());
    };
    const auto showPort = [this](const QString& text) {
        if (port_->text() != text) port_->setText(text);
    };
    const auto showHttps = [this](bool https) {
        https_->setChecked(https);
        scheme_->setText(https ? QStringLiteral("https://") : QStringLiteral("http://"));
        port_->setPlaceholderText(https ? QStringLiteral("443") : QStringLiteral("80"));
    };
    connect(logic_.get(), &PrivateCloudLogic::hostTextChanged, this, showHost);
    connect(logic_.get(), &PrivateCloudLogic::portTextChanged, this, showPort);
    connect(&logic_->useHttps, &ui::ObservableBool::valueChanged, this, showHttps);
    connect(&logic_->hostFocused, &ui::ObservableBool::valueChanged, this, &PrivateCloudPage::styleScheme);
    showHost(logic_->hostText());
    showPort(logic_->portText());
    showHttps(logic_->useHttps.value());
    styleScheme();
}

void PrivateCloudPage::styleScheme() {
    const QString border = logic_->hostFocused.value() ? ui::uiTheme().primary.name() : QStringLiteral("#eeeeee");
    scheme_->setStyleSheet(QStringLiteral("QLabel { background: #eeeeee; color: #666666; padding: 0 10px; border: 1px solid %1; "
                                          "border-right: none; border-top-left-radius: 7px; border-bottom-left-radius: 7px; }")
                               .arg(border));
}

bool PrivateCloudPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        logic_->hostFocused.setValue(event->type() == QEvent::FocusIn);
    return QWidget::eventFilter(watched, event);
}

}  // namespace iw::assistant
