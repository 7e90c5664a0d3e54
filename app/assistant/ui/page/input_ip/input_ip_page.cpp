#include "assistant/ui/page/input_ip/input_ip_page.h"

#include "assistant/ui/page/input_ip/input_ip_logic.h"
#include "lib_base/ui/simple_input_decoration.h"
#include "lib_base/guarded_context.h"
#include "lib_base/routing/page_navigation.h"
#include "lib_base/ui/loading_spinner.h"

#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace iw::assistant {
namespace {
constexpr int kNestedNavigator = 123;
}

InputIpPage::InputIpPage(QWidget* parent) : QWidget(parent) {
    QPointer<InputIpPage> self(this);
    logic_ = DependencyRegistry::instance().put(std::make_shared<InputIpLogic>(InputIpLogic::Exits{
        .found = [self](const DeviceEntity& device) {
            if (self) routing::closePage(self, QString::fromStdString(device.toJson().dump()));
        },
        .failed = [self](const QString& error) {
            if (self) routing::closePage(self, error);
        },
        .rejected = [self] {
            if (self) routing::closePage(self);
        },
    }));
    states_ = new QStackedLayout(this);
    states_->addWidget(_buildBody());
    auto* busy = new QWidget;
    auto* centre = new QVBoxLayout(busy);
    centre->addWidget(new ui::LoadingSpinner, 0, Qt::AlignCenter);
    states_->addWidget(busy);
    connect(logic_.get(), &InputIpLogic::busyChanged, this, [this](bool on) { states_->setCurrentIndex(on ? 1 : 0); });
}

InputIpPage::~InputIpPage() { DependencyRegistry::instance().remove<InputIpLogic>(); }

QWidget* InputIpPage::_buildBody() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(12);
    auto* picture = new QLabel;
    picture->setPixmap(QIcon(QStringLiteral(":/assistant/assets/images/scan_common.svg")).pixmap(104, 104));
    column->addWidget(picture, 0, Qt::AlignHCenter);
    column->addWidget(new QLabel(QStringLiteral("@ph IP adress")));
    column->addWidget(_inputWidget());
    auto* pair = new QPushButton(QStringLiteral("@ph pair"));
    pair->setObjectName(QStringLiteral("pair"));
    connect(pair, &QPushButton::clicked, this, [this] { startDetached(logic_->confirmIp(field_->text())); });
    column->addWidget(pair);
    auto* help = new QPushButton(QStringLiteral("@ph Still have problem?"));
    help->setFlat(true);
    connect(help, &QPushButton::clicked, this, [] { routing::pushRoute(kNestedNavigator, QStringLiteral("/feedback")); });
    column->addWidget(help);
    column->addStretch(1);
    return body;
}

QWidget* InputIpPage::_inputWidget() {
    field_ = new QLineEdit;
    field_->setObjectName(QStringLiteral("ipField"));
    iw::ui::simpleInputDecoration(field_, QStringLiteral("@ph ip:"));
    field_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), field_));
    field_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field_;
}

}  // namespace iw::assistant
