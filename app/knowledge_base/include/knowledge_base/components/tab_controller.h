#pragma once
// The knowledge home's two inner tabs (0 categories, 1 sources); changes are at once.

#include <QObject>

namespace iw::knowledge_base {

class TabController final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    int index() const { return index_; }
    void animateTo(int index) {
        if (index == index_) return;
        index_ = index;
        emit indexChanged(index_);
    }

signals:
    void indexChanged(int index);

private:
    int index_ = 0;
};

}  // namespace iw::knowledge_base
