#include "translations/Translations.h"

#include "catalogue/Catalogue.h"
#include "catalogue/OutputKind.h"
#include "text/UserText.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include <cstdlib>
#include <set>
#include <utility>

#include <gtest/gtest.h>

namespace tavolet {
namespace {

std::set<QString> Placeholders(const QString& text) {
    std::set<QString> found;
    static const QRegularExpression pattern(QStringLiteral("%[1-9sid]"));
    for (auto match = pattern.globalMatch(text); match.hasNext();) found.insert(match.next().captured());
    return found;
}

// Every message of a .ts file: translated, finished, with the placeholders
// of its source. The files are the ones named in $TAVOLET_TS_FILES (lupdate's
// fresh copies), or the committed ones.
TEST(TranslationFiles, EveryTextHasAFinishedTranslation) {
    QStringList files;
    if (const char* named = std::getenv("TAVOLET_TS_FILES")) {
        files = QString::fromLocal8Bit(named).split(QLatin1Char(':'));
    } else {
        files = {QStringLiteral(TAVOLET_SOURCE_DIR "/translations/tavolet_en.ts"),
                 QStringLiteral(TAVOLET_SOURCE_DIR "/translations/tavolet_ru.ts")};
    }
    for (const QString& path : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        QXmlStreamReader xml(&file);
        QString context, source;
        int messages = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            if (xml.name() == u"name") {
                context = xml.readElementText();
            } else if (xml.name() == u"source") {
                source = xml.readElementText();
            } else if (xml.name() == u"translation") {
                const QString type = xml.attributes().value(QStringLiteral("type")).toString();
                const QString translation = xml.readElementText();
                const std::string where =
                    path.toStdString() + ": " + context.toStdString() + ": " + source.toStdString();
                EXPECT_TRUE(type.isEmpty()) << where << " is " << type.toStdString();
                EXPECT_FALSE(translation.isEmpty()) << where;
                EXPECT_EQ(Placeholders(source), Placeholders(translation)) << where;
                ++messages;
            }
        }
        EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
        if (path.endsWith(QStringLiteral("_en.ts"))) {
            EXPECT_GT(messages, 0) << path.toStdString();
        }
    }
}

TEST(Translations, CoreTextsFollowTheLanguageOfTheRun) {
    InstallTranslations(platform::Language::English);
    EXPECT_EQ(CurrentLanguage(), platform::Language::English);
    EXPECT_EQ(CatalogueText(kCatalogueLineError, "my.ini", 3), "Error in my.ini, line 3");
    InstallTranslations(platform::Language::Russian);
    EXPECT_EQ(CatalogueText(kCatalogueLineError, "my.ini", 3), "Ошибка в my.ini, строка 3");
    EXPECT_EQ(CoreText("Не могу открыть %1").toStdString(), "Не могу открыть %1");
}

// The window's instructions are put together from translated steps: in
// English every piece of every step is English.
TEST(Translations, InstructionsAreWholeInEachLanguage) {
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    for (const platform::Language language : {platform::Language::English, platform::Language::Russian}) {
        InstallTranslations(language);
        for (const OutputKind kind : {OutputKind::CardFiles, OutputKind::FirmwarePackage}) {
            for (const auto& [naming, reader] : {std::pair{CardNaming::driveLetter, PictureReader::program},
                                                 std::pair{CardNaming::sdCard, PictureReader::program},
                                                 std::pair{CardNaming::sdCard, PictureReader::browser}}) {
                const QString text = QString::fromStdString(InstructionText(kind, naming, reader));
                // The page promises only what a browser opens.
                EXPECT_EQ(text.contains(QStringLiteral("TIFF")), reader == PictureReader::program)
                    << text.toStdString();
                const QStringList steps = text.chopped(1).split(QStringLiteral("\n\n"));
                ASSERT_EQ(steps.size(), 7) << text.toStdString();
                for (int i = 0; i < steps.size(); ++i)
                    EXPECT_TRUE(steps[i].startsWith(QString::number(i + 1) + QStringLiteral(". ")))
                        << text.toStdString();
                EXPECT_EQ(text.contains(cyrillic), language == platform::Language::Russian) << text.toStdString();
                EXPECT_TRUE(text.startsWith(language == platform::Language::English
                                                ? QStringLiteral("1. Prepare the picture")
                                                : QStringLiteral("1. Подготовьте картинк")));
            }
        }
    }
}

TEST(Translations, FillTextPutsEachArgumentInItsPlace) {
    EXPECT_EQ(FillText("%2 of %1 (%3%)", {"a", "b%1", "c"}), "b%1 of a (c%)");
    EXPECT_EQ(FillText("%1 %5", {"x"}), "x %5");
}

}  // namespace
}  // namespace tavolet
