#include "app/MessageBoxes.h"

#include <QtTest>

#include <string>
#include <vector>

using namespace tavolet;

namespace {

class RecordingPresenter final : public MessagePresenter {
public:
    void present(const MessageBoxRequest& request) override { boxes.push_back(request); }
    std::vector<MessageBoxRequest> boxes;
};

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

}  // namespace

class MessageBoxesTest : public QObject {
    Q_OBJECT

private:
    RecordingPresenter presenter;

private slots:
    void init() {
        presenter.boxes.clear();
        SetMessagePresenter(&presenter);
        ClearTerminationRequest();
    }
    void cleanup() {
        SetMessagePresenter(nullptr);
        ClearTerminationRequest();
    }

    void formatting() {
        QCOMPARE(FormatMessageText("Ошибка в devices.ini, строка %i", 7),
                 std::string("Ошибка в devices.ini, строка 7"));
        QCOMPARE(FormatMessageText("%s-%d-%c", "a", -5, 'z'), std::string("a--5-z"));
        QCOMPARE(FormatMessageText("%s", ""), std::string());
        QCOMPARE(FormatMessageText("100%%"), std::string("100%"));
    }

    void cut_data() {
        QTest::addColumn<QString>("piece");
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("characters");
        QTest::newRow("short ASCII") << QStringLiteral("a") << 10 << 10;
        QTest::newRow("exactly 4095") << QStringLiteral("a") << 4095 << 4095;
        QTest::newRow("long ASCII") << QStringLiteral("a") << 5000 << 4095;
        QTest::newRow("long Cyrillic") << QStringLiteral("я") << 5000 << 4095;
        QTest::newRow("Cyrillic just under") << QStringLiteral("я") << 4094 << 4094;
        QTest::newRow("mixed") << QStringLiteral("aя") << 3000 << 4095;
    }
    void cut() {
        QFETCH(QString, piece);
        QFETCH(int, times);
        QFETCH(int, characters);
        const std::string text = Repeat(piece.toStdString(), times);
        const std::string formatted = FormatMessageText("%s", text.c_str());
        const QString shown = QString::fromStdString(formatted);
        QCOMPARE(shown.size(), characters);
        QVERIFY(QString::fromStdString(text).startsWith(shown));
        ShowWarning("%s", text.c_str());
        QCOMPARE(presenter.boxes.back().text, shown);
    }

    void captionsAndIcons_data() {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("terminates");
        QTest::newRow("info") << QStringLiteral("info") << QStringLiteral("Tavolet") << int(MessageIcon::Information)
                              << false;
        QTest::newRow("warning") << QStringLiteral("warning") << QStringLiteral("Warning") << int(MessageIcon::Warning)
                                 << false;
        QTest::newRow("fatal") << QStringLiteral("fatal") << QStringLiteral("Error") << int(MessageIcon::Warning)
                               << true;
        QTest::newRow("exception") << QStringLiteral("exception") << QStringLiteral("Tavolet")
                                   << int(MessageIcon::Critical) << false;
    }
    void captionsAndIcons() {
        QFETCH(QString, helper);
        QFETCH(QString, caption);
        QFETCH(int, icon);
        QFETCH(bool, terminates);
        if (helper == QLatin1String("info")) ShowInfo("first\nsecond %d", 2);
        if (helper == QLatin1String("warning")) ShowWarning("first\nsecond %d", 2);
        if (helper == QLatin1String("fatal")) ShowFatal("first\nsecond %d", 2);
        if (helper == QLatin1String("exception")) ShowException(QStringLiteral("first\nsecond 2"));
        QCOMPARE(presenter.boxes.size(), std::size_t{1});
        QCOMPARE(presenter.boxes[0].caption, caption);
        QCOMPARE(int(presenter.boxes[0].icon), icon);
        QCOMPARE(presenter.boxes[0].text, QStringLiteral("first\nsecond 2"));  // two lines in one box
        QCOMPARE(TerminationRequested(), terminates);
    }

    void presenterCanBeReplacedAndRestored() {
        RecordingPresenter other;
        MessagePresenter* previous = SetMessagePresenter(&other);
        QCOMPARE(previous, static_cast<MessagePresenter*>(&presenter));
        ShowInfo("x");
        QCOMPARE(other.boxes.size(), std::size_t{1});
        QVERIFY(presenter.boxes.empty());
        SetMessagePresenter(previous);
        ShowInfo("y");
        QCOMPARE(presenter.boxes.size(), std::size_t{1});
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "MessageBoxesTest.moc"
