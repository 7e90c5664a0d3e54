#pragma once
// The assistant's pages that hold little or nothing: the share list ("/shareList", a titled
// empty page), the share test ("/shareTest", the text "aaa"), the network note ("/netNotePage",
// an empty area). Each registers its controller, which has no state, while it lives.
// UI thread only.

#include <QWidget>

namespace iw::assistant {

class ShareListLogic {};
class ShareTestLogic {};
class NetNoteLogic {};

class ShareListPage : public QWidget {
    Q_OBJECT
public:
    explicit ShareListPage(QWidget* parent = nullptr);
    ~ShareListPage() override;
};

class ShareTestPage : public QWidget {
    Q_OBJECT
public:
    explicit ShareTestPage(QWidget* parent = nullptr);
    ~ShareTestPage() override;
};

class NetNotePage : public QWidget {
    Q_OBJECT
public:
    explicit NetNotePage(QWidget* parent = nullptr);
    ~NetNotePage() override;
};

}  // namespace iw::assistant
