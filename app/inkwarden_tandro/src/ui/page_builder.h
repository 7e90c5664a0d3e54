#pragma once
// Builds a page for a route. A page that fails to build is logged and replaced by an error view
// that shows the error's details, so one broken page never takes the window down.

#include <QWidget>

#include <functional>

namespace iw::shell {

using PageFactory = std::function<QWidget*()>;

QWidget* buildPageGuarded(const PageFactory& factory, const QString& route);

}  // namespace iw::shell
