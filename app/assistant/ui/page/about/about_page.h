#pragma once
// The About page ("/settings/about"): the logo (six quick taps open "/logReport"), the version,
// and the rows update check, user agreement and privacy policy. It registers its AboutLogic
// when made. UI thread only.

#include <QWidget>

#include <memory>

class QLabel;

namespace iw::assistant {

class AboutLogic;
class SimpleTile;
class TestButton;

class AboutPage : public QWidget {
    Q_OBJECT
public:
    // logic: the page's controller; a new one when none.
    explicit AboutPage(std::shared_ptr<AboutLogic> logic = nullptr, QWidget* parent = nullptr);
    ~AboutPage() override;

    TestButton* logo() const { return logo_; }
    QLabel* versionLabel() const { return version_; }
    SimpleTile* checkRow() const { return check_; }

private:
    std::shared_ptr<AboutLogic> logic_;
    TestButton* logo_ = nullptr;
    QLabel* version_ = nullptr;
    SimpleTile* check_ = nullptr;
};

}  // namespace iw::assistant
