#pragma once
// The welcome page ("/splash", shown in the adaptive view on a first start signed out): the
// logo, "Get started with your journey with Inkwarden", "Let's roll" (the sign-in page in the
// adaptive view's navigator) and "Skip for now" (closes the adaptive view). It registers the
// welcome controller while it exists.

#include <QWidget>

class QPushButton;

namespace iw::shell {

class SplashPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 393;
    static constexpr int kLogoSize = 72;
    static constexpr int kButtonHeight = 48;

    explicit SplashPage(QWidget* parent = nullptr);
    ~SplashPage() override;

    QPushButton* loginButton() const { return login_; }
    QPushButton* skipButton() const { return skip_; }

private:
    QPushButton* login_;
    QPushButton* skip_;
};

}  // namespace iw::shell
