#pragma once
// The interface language page ("/settings/language"): one card with the four languages, the
// current one ticked; a tap switches to it. Like every page, it is built anew when the language
// changes (by the navigator that shows it), so the tick moves. It registers its LanguageLogic
// when made. UI thread only.

#include <QLocale>
#include <QWidget>

#include <memory>
#include <vector>

namespace iw::assistant {

class LanguageLogic;
class SimpleTile;

class LanguagePage : public QWidget {
    Q_OBJECT
public:
    explicit LanguagePage(QWidget* parent = nullptr);
    ~LanguagePage() override;

    // The row of the locale: ja → 2; another language than zh → 1; zh in China or in the
    // simplified script → 0; any other zh → 3.
    static int findEqualsLanguage(const QLocale& locale);

    int tickedRow() const { return ticked_; }
    const std::vector<SimpleTile*>& rows() const { return rows_; }

private:
    void build();

    std::shared_ptr<LanguageLogic> logic_;
    std::vector<SimpleTile*> rows_;
    int ticked_ = -1;
};

}  // namespace iw::assistant
