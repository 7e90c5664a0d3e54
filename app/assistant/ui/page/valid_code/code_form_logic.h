#pragma once
// What the verification-code pages' controllers share: the phone (with its calling code) or
// the e-mail address the code goes to, the locks of their fields, the typed code and the key
// of the last code sent, and whether the page offers its switch to the other kind. changed()
// tells of every change, so the page redraws its fields and its primary button, which is
// enabled while the phone or address, the key and the code are all there. UI thread only.

#include "assistant/model/bean/account_beans.h"
#include "lib_base/dependency_registry.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

namespace iw::assistant {

class CodeFormLogic : public QObject, public Lifecycle {
    Q_OBJECT
public:
    enum class Target { phone, email };

    explicit CodeFormLogic(Target target);

    Target target() const { return target_; }
    const QString& telephone() const { return telephone_; }
    const QString& countryCode() const { return countryCode_; }
    const QString& email() const { return email_; }
    const QString& validCode() const { return validCode_; }
    const QString& validCodeKey() const { return validCodeKey_; }
    bool phoneLocked() const { return phoneLocked_; }
    bool countryCodeLocked() const { return countryCodeLocked_; }
    bool emailLocked() const { return emailLocked_; }
    bool canSwitch() const { return canSwitch_; }

    void setTelephone(const QString& value);
    void setCountryCode(const QString& value);
    void setEmail(const QString& value);
    void setValidCode(const QString& value);
    void setValidCodeKey(const QString& value);

    bool canConfirm() const;
    // The page that shows the form, which the controller replaces or closes.
    void attachPage(QWidget* page) { page_ = page; }
    QWidget* page() const { return page_; }
    // The primary button's work.
    virtual QCoro::Task<> checkValid() = 0;

signals:
    void changed();

protected:
    void setLocks(bool phone, bool countryCode, bool email);
    void setCanSwitch(bool value);
    // "user/query"; the record to the callback on success.
    QCoro::Task<> queryUser(std::function<void(const UserInfoEntity& user)> onRecord);
    // The record's non-empty telephone, calling code and address into the form.
    void fillFrom(const UserInfoEntity& user);
    // "user/check/validcode" with the typed code and key, under simpleHttp; true when proved.
    QCoro::Task<bool> proveCode();

private:
    void set(QString& field, const QString& value);

    QPointer<QWidget> page_;
    Target target_;
    QString telephone_;
    QString countryCode_;
    QString email_;
    QString validCode_;
    QString validCodeKey_;
    bool phoneLocked_ = false;
    bool countryCodeLocked_ = false;
    bool emailLocked_ = false;
    bool canSwitch_ = false;
};

}  // namespace iw::assistant
