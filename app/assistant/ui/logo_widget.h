#pragma once
// The logo header of the sign-in pages: the logo at 48 × 48, and in private-cloud mode, in one
// centred row after it, a gap of 16, a bar 2 × 36 in the primary colour, a gap of 14 and
// "Private Cloud" at 20 px.

#include <QWidget>

namespace iw::assistant {

inline const QString kLogoFile = QStringLiteral(":/assistant/assets/images/logo.svg");

class LogoWidget : public QWidget {
    Q_OBJECT
public:
    explicit LogoWidget(bool isPrivateCloud, QWidget* parent = nullptr);
};

}  // namespace iw::assistant
