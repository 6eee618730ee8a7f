#include "translations/Translations.h"

#include "text/UserText.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace tavolet {

namespace {

platform::Language currentLanguage = platform::Language::Russian;
std::unique_ptr<QTranslator> ours;
std::unique_ptr<QTranslator> qtOwn;

std::string CoreTranslator(const char* source) { return TranslatedText(kCoreTextContext, source); }

}  // namespace

void InstallTranslations(platform::Language language) {
    if (QCoreApplication::instance()) {
        if (ours) QCoreApplication::removeTranslator(ours.get());
        if (qtOwn) QCoreApplication::removeTranslator(qtOwn.get());
    }
    currentLanguage = language;
    const bool english = language == platform::Language::English;
    ours = std::make_unique<QTranslator>();
    if (!ours->load(english ? QStringLiteral(":/i18n/tavolet_en.qm") : QStringLiteral(":/i18n/tavolet_ru.qm"))) {
        ours.reset();
    }
    qtOwn.reset();
    if (!english) {
        qtOwn = std::make_unique<QTranslator>();
        if (!qtOwn->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            qtOwn.reset();
        }
    }
    if (QCoreApplication::instance()) {
        if (qtOwn) QCoreApplication::installTranslator(qtOwn.get());
        if (ours) QCoreApplication::installTranslator(ours.get());
    }
    QLocale::setDefault(
        QLocale(english ? QLocale::English : QLocale::Russian, english ? QLocale::UnitedStates : QLocale::Russia));
    SetTextTranslator(&CoreTranslator);
}

platform::Language CurrentLanguage() { return currentLanguage; }

std::string TranslatedText(const char* context, const char* source) {
    if (ours) {
        const QString text = ours->translate(context, source);
        if (!text.isEmpty()) return text.toStdString();
    }
    return source;
}

QString CoreText(const std::string& text) {
    return QString::fromStdString(TranslatedText(kCoreTextContext, text.c_str()));
}

}  // namespace tavolet
