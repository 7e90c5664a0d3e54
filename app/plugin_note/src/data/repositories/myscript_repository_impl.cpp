/*
 * Hands the loading and storing of handwriting languages to source_, and turns the source's map of
 * usable languages into an ordered list with the current one marked.
 */
#include <plugin_note/data/repositories/myscript_repository_impl.h>

#include <plugin_note/common/lang/lang_utils.h>
#include <lib_base/handwriting_languages.h>

#include <algorithm>

namespace iw::note {

QCoro::Task<bool> MyScriptRepositoryImpl::loadDefaultLang(QString folder) {
    QCoro::Task<bool> loading = source_->loadDefaultLang(folder);
    co_return co_await std::move(loading);
}

QCoro::Task<bool> MyScriptRepositoryImpl::setCurrentLang(QString code) {
    QCoro::Task<bool> storing = source_->setCurrentLang(code);
    co_return co_await std::move(storing);
}

QCoro::Task<QList<LangEntity>> MyScriptRepositoryImpl::getLangList(QString confDir) {
    // The current code is read before the listing is awaited, so a language change made during the
    // wait does not show in the marks of this result.
    const QString current = source_->getCurrentLang();
    QCoro::Task<LangMap> listing = source_->getUsableLangMap(confDir);
    const LangMap usable = co_await std::move(listing);
    co_return orderLanguages(usable, current);
}

// Built-in languages come first, in the order of builtInHandwritingLanguages(), and the others
// follow by name. Entries with an empty key are dropped from both groups. With built-ins A and B,
// and usable codes B, D named "Welsh" and C named "Czech", the result is B, C, D.
QList<LangEntity> MyScriptRepositoryImpl::orderLanguages(const LangMap& usable, const QString& current) {
    QList<LangEntity> first;
    QList<LangEntity> others;
    for (const QString& code : util::builtInHandwritingLanguages()) {
        const auto found = std::find_if(usable.begin(), usable.end(), [&](const auto& entry) { return entry.first == code; });
        if (found != usable.end() && !found->second.isEmpty()) first.push_back({code, found->second, code == current});
    }
    for (const auto& [code, key] : usable)
        if (!util::isBuiltInHandwritingLanguage(code) && !key.isEmpty()) others.push_back({code, key, code == current});
    const auto sortName = [](const LangEntity& entity) { return LangUtils::supportLanguage().value(entity.lang).toLower(); };
    // Names are compared in lower case so that capitals do not split the order, and the stable
    // sort leaves equal names in map order.
    std::stable_sort(others.begin(), others.end(), [&](const LangEntity& a, const LangEntity& b) { return sortName(a) < sortName(b); });
    return first + others;
}

}  // namespace iw::note
