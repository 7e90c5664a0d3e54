#include "lib_base/handwriting_languages.h"

namespace iw::util {

const QList<HandwritingLanguage>& handwritingLanguages() {
    // Some names begin with a Latin letter that looks Cyrillic (sr_*, mk_MK), az_AZ ends with a
    // blank and the Dutch rows use full-width brackets: the names are kept exactly as shown.
    static const QList<HandwritingLanguage> languages = {
        {QStringLiteral("af_ZA"), QStringLiteral("Afrikaans")},
        {QStringLiteral("az_AZ"), QStringLiteral("Azərbaycan dili ")},
        {QStringLiteral("id_ID"), QStringLiteral("Bahasa Indonesia")},
        {QStringLiteral("ms_MY"), QStringLiteral("Bahasa Melayu")},
        {QStringLiteral("ceb_PH"), QStringLiteral("Binisaya")},
        {QStringLiteral("bs_BA"), QStringLiteral("Bosanski")},
        {QStringLiteral("ca_ES"), QStringLiteral("Català")},
        {QStringLiteral("sr_Latn_RS"), QStringLiteral("Cрпски (латиница)")},
        {QStringLiteral("sr_Cyrl_RS"), QStringLiteral("Cрпски (ћирилица)")},
        {QStringLiteral("da_DK"), QStringLiteral("Dansk")},
        {QStringLiteral("de_DE"), QStringLiteral("Deutsch (Deutschland)")},
        {QStringLiteral("de_AT"), QStringLiteral("Deutsch (Österreich)")},
        {QStringLiteral("et_EE"), QStringLiteral("Eesti")},
        {QStringLiteral("en_CA"), QStringLiteral("English (Canada)")},
        {QStringLiteral("en_PH"), QStringLiteral("English (Philippines)")},
        {QStringLiteral("en_ZA"), QStringLiteral("English (South Africa)")},
        {QStringLiteral("en_GB"), QStringLiteral("English (United Kingdom)")},
        {QStringLiteral("en_US"), QStringLiteral("English (United States)")},
        {QStringLiteral("es_CO"), QStringLiteral("Español (Colombia)")},
        {QStringLiteral("es_ES"), QStringLiteral("Español (España)")},
        {QStringLiteral("es_MX"), QStringLiteral("Español (México)")},
        {QStringLiteral("eu_ES"), QStringLiteral("Euskara")},
        {QStringLiteral("fil_PH"), QStringLiteral("Filipino (Pilipinas)")},
        {QStringLiteral("fr_CA"), QStringLiteral("Français (Canada)")},
        {QStringLiteral("fr_FR"), QStringLiteral("Français (France)")},
        {QStringLiteral("ga_IE"), QStringLiteral("Gaeilge")},
        {QStringLiteral("gl_ES"), QStringLiteral("Galego")},
        {QStringLiteral("hr_HR"), QStringLiteral("Hrvatski")},
        {QStringLiteral("it_IT"), QStringLiteral("Italiano")},
        {QStringLiteral("sw_TZ"), QStringLiteral("Kiswahili (Tanzania)")},
        {QStringLiteral("lv_LV"), QStringLiteral("Latviešu")},
        {QStringLiteral("lt_LT"), QStringLiteral("Lietuvių")},
        {QStringLiteral("hu_HU"), QStringLiteral("Magyar")},
        {QStringLiteral("mg_MG"), QStringLiteral("Malagasy (Madagasikara)")},
        {QStringLiteral("mk_MK"), QStringLiteral("Mакедонски")},
        {QStringLiteral("nl_BE"), QStringLiteral("Nederlands（België）")},
        {QStringLiteral("nl_NL"), QStringLiteral("Nederlands（Nederland）")},
        {QStringLiteral("no_NO"), QStringLiteral("Norsk")},
        {QStringLiteral("pl_PL"), QStringLiteral("Polski")},
        {QStringLiteral("pt_BR"), QStringLiteral("Português (Brasil)")},
        {QStringLiteral("pt_PT"), QStringLiteral("Português (Portugal)")},
        {QStringLiteral("ro_RO"), QStringLiteral("Română")},
        {QStringLiteral("sq_AL"), QStringLiteral("Shqip")},
        {QStringLiteral("sk_SK"), QStringLiteral("Slovenčina")},
        {QStringLiteral("sl_SI"), QStringLiteral("Slovenščina")},
        {QStringLiteral("fi_FI"), QStringLiteral("Suomi")},
        {QStringLiteral("sv_SE"), QStringLiteral("Svenska")},
        {QStringLiteral("tt_RU"), QStringLiteral("Tatarça")},
        {QStringLiteral("vi_VN"), QStringLiteral("Tiếng Việt")},
        {QStringLiteral("tr_TR"), QStringLiteral("Türkçe")},
        {QStringLiteral("is_IS"), QStringLiteral("íslenska")},
        {QStringLiteral("cs_CZ"), QStringLiteral("Čeština")},
        {QStringLiteral("el_GR"), QStringLiteral("Ελληνικά")},
        {QStringLiteral("ru_RU"), QStringLiteral("Русский")},
        {QStringLiteral("uk_UA"), QStringLiteral("Українська")},
        {QStringLiteral("be_BY"), QStringLiteral("беларуская")},
        {QStringLiteral("bg_BG"), QStringLiteral("български")},
        {QStringLiteral("mn_MN"), QStringLiteral("монгол")},
        {QStringLiteral("kk_KZ"), QStringLiteral("қазақ тілі")},
        {QStringLiteral("hy_AM"), QStringLiteral("Հայերէն")},
        {QStringLiteral("ka_GE"), QStringLiteral("ქართული")},
        {QStringLiteral("zh_CN"), QStringLiteral("中文（简体）")},
        {QStringLiteral("zh_TW"), QStringLiteral("中文（繁体）")},
        {QStringLiteral("ja_JP"), QStringLiteral("日本語")},
        {QStringLiteral("ko_KR"), QStringLiteral("한국어")},
    };
    return languages;
}

const QList<QString>& builtInHandwritingLanguages() {
    static const QList<QString> codes = {QStringLiteral("en_US"), QStringLiteral("zh_CN"), QStringLiteral("zh_TW"),
                                         QStringLiteral("ja_JP")};
    return codes;
}

bool isBuiltInHandwritingLanguage(const QString& code) { return builtInHandwritingLanguages().contains(code); }

std::optional<QString> handwritingLanguageName(const QString& code) {
    for (const HandwritingLanguage& language : handwritingLanguages())
        if (language.code == code) return language.nativeName;
    return std::nullopt;
}

QString noteLanguageKey(const QString& code) { return QStringLiteral("note_lang_") + code; }

}  // namespace iw::util
