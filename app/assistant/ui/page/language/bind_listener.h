#pragma once
// BindListener: shows what its builder makes, and makes it again whenever the signed-in user
// store's "bindValue" changes, until the listener is closed or destroyed. UI thread only.

#include "lib_base/key_value_store.h"

#include <QWidget>

#include <functional>

namespace iw::assistant {

class BindListener : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget*()>;

    explicit BindListener(Builder builder, QWidget* parent = nullptr);
    ~BindListener() override;

    QWidget* content() const { return content_; }
    // Stops following "bindValue" (as when its page goes); the content stays as it is.
    void close();

private:
    void rebuild();

    Builder builder_;
    QWidget* content_ = nullptr;
    KeyValueStore::RemoveListener cancel_;
};

}  // namespace iw::assistant
