#include "assistant/ui/page/language/bind_listener.h"

#include "lib_base/auth_service.h"
#include "lib_base/dependency_registry.h"
#include "assistant/ui/page/registered.h"

#include <QPointer>
#include <QVBoxLayout>

namespace iw::assistant {

BindListener::BindListener(Builder builder, QWidget* parent) : QWidget(parent), builder_(std::move(builder)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (auto auth = registered<AuthService>()) {
        QPointer<BindListener> self(this);
        cancel_ = auth->listenKey(auth_keys::bindValue, [self](const StoreJson&) {
            if (self) self->rebuild();
        });
    }
    rebuild();
}

BindListener::~BindListener() { close(); }

void BindListener::close() {
    if (cancel_) cancel_();
    cancel_ = nullptr;
}

void BindListener::rebuild() {
    if (content_) {
        layout()->removeWidget(content_);
        delete content_;
    }
    content_ = builder_();
    if (content_) layout()->addWidget(content_);
}

}  // namespace iw::assistant
