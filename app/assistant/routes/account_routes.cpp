/*
 * Matches the entries of a route table by name against a fixed map and gives each match a builder
 * for its page. installAccountPages only fills entries that are already there, so the caller has
 * to list the route names first. A page is constructed when its builder is called, with the
 * settings of that opening, and not while the table is filled.
 */
#include "assistant/routes/account_routes.h"

#include "assistant/ui/page/picture_clip/picture_clip_page.h"
#include "assistant/ui/page/pwd_reset/pwd_reset_page.h"
#include "assistant/ui/page/unregister/unbind_page.h"
#include "assistant/ui/page/unregister/unregister_pages.h"
#include "assistant/ui/page/user_info/user_info_page.h"
#include "assistant/ui/page/valid_code/valid_code_pages.h"

#include <map>

namespace iw::assistant {
namespace {

using Builder = std::function<QWidget*(const routing::RouteSettings& settings)>;

// A missing parameter becomes empty text, so a page such as BindingPhonePage can't tell it from
// one passed empty.
QString parameterText(const routing::RouteSettings& settings, const char* key) {
    return settings.parameter(QString::fromLatin1(key)).value_or(QString());
}

const std::map<QString, Builder>& builders() {
    // Each builder returns a new page without a parent, so the caller has to take ownership. A key
    // must equal the entry's name exactly, slash included: "/unbind" matches, "unbind" finds
    // nothing.
    static const std::map<QString, Builder> pages{
        {QStringLiteral("/password/reset"), [](const routing::RouteSettings& s) -> QWidget* { return new PwdResetPage(s); }},
        {QStringLiteral("/validPhoneCode"), [](const routing::RouteSettings&) -> QWidget* { return new ValidPhoneCodePage(); }},
        {QStringLiteral("/validEmailCode"), [](const routing::RouteSettings&) -> QWidget* { return new ValidEmailCodePage(); }},
        {QStringLiteral("/unregisterWithPhone"), [](const routing::RouteSettings&) -> QWidget* { return new UnregisterPhoneCodePage(); }},
        {QStringLiteral("/unregisterWithEmail"), [](const routing::RouteSettings&) -> QWidget* { return new UnregisterEmailCodePage(); }},
        {QStringLiteral("/bindingPhone"),
         [](const routing::RouteSettings& s) -> QWidget* {
             return new BindingPhonePage(parameterText(s, "phone"), parameterText(s, "countryCode"));
         }},
        {QStringLiteral("/validOldPhone"),
         [](const routing::RouteSettings& s) -> QWidget* {
             return new ValidOldPhonePage(parameterText(s, "phone"), parameterText(s, "countryCode"));
         }},
        {QStringLiteral("/bindingEmail"),
         [](const routing::RouteSettings& s) -> QWidget* { return new BindingEmailPage(s.arguments.toString()); }},
        {QStringLiteral("/user/info"), [](const routing::RouteSettings&) -> QWidget* { return new UserInfoPage(); }},
        {QStringLiteral("/pictureClip"),
         [](const routing::RouteSettings& s) -> QWidget* { return new PictureClipPage(s.arguments.toString()); }},
        {QStringLiteral("/unbind"), [](const routing::RouteSettings&) -> QWidget* { return new UnbindPage(); }},
    };
    return pages;
}

}  // namespace

void installAccountPages(routing::RouteTable& table) {
    for (routing::RouteEntry& entry : table) {
        const auto found = builders().find(entry.name);
        // The entry gets its own copy of the builder in place of any page it had; an entry whose
        // name isn't in the map stays as it came.
        if (found != builders().end()) entry.page = found->second;
    }
}

}  // namespace iw::assistant
