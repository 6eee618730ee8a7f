/*
 * Checks the helpers that turn a text into a message box request: where a long text is cut, which
 * caption, icon and question flag each helper sets, and what a question answers when the presenter
 * can only show. The tests pass a presenter that stores the requests, so nothing opens on the
 * screen, and then compare what was stored.
 */
#include "app/MessageBoxes.h"

#include <QtTest>

#include <vector>

using namespace tavolet;

namespace {

class RecordingPresenter final : public MessagePresenter {
public:
    void present(const MessageBoxRequest& request) override { boxes.push_back(request); }
    // The fixed yes lets the question row tell an answer handed back by AskYesNo from the no of a
    // presenter without its own ask().
    bool ask(const MessageBoxRequest& request) override {
        boxes.push_back(request);
        return true;
    }
    std::vector<MessageBoxRequest> boxes;
};

}  // namespace

class MessageBoxesTest : public QObject {
    Q_OBJECT

private slots:
    // The limit counts characters, not bytes: 5000 Cyrillic letters are cut to 4095 just as 5000
    // ASCII ones are, and the two-letter piece taken 3000 times, 6000 characters, is cut to 4095
    // as well.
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
        // A character outside the BMP is two UTF-16 units and is never split.
        QTest::newRow("astral") << QStringLiteral("😀") << 5000 << 4095;
    }
    void cut() {
        QFETCH(QString, piece);
        QFETCH(int, times);
        QFETCH(int, characters);
        const QString text = piece.repeated(times);
        RecordingPresenter presenter;
        ShowWarning(presenter, text);
        const QString shown = presenter.boxes.back().text;
        // toUcs4() counts a surrogate pair as one, so in the astral row 4095 characters are 8190
        // UTF-16 units; size() of the string itself would not match.
        QCOMPARE(shown.toUcs4().size(), characters);
        QVERIFY(text.startsWith(shown));
        // A high surrogate at the end would be half a pair. isEmpty() comes first because back()
        // needs a non-empty string.
        QVERIFY(shown.isEmpty() || !shown.back().isHighSurrogate());
    }

    void captionsAndIcons_data() {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("question");
        QTest::newRow("info") << QStringLiteral("info") << QStringLiteral("Tavolet") << int(MessageIcon::Information)
                              << false;
        QTest::newRow("warning") << QStringLiteral("warning") << QStringLiteral("Предупреждение")
                                 << int(MessageIcon::Warning) << false;
        QTest::newRow("question") << QStringLiteral("ask") << QStringLiteral("Предупреждение")
                                  << int(MessageIcon::Warning) << true;
        QTest::newRow("fatal") << QStringLiteral("fatal") << QStringLiteral("Ошибка") << int(MessageIcon::Warning)
                               << false;
        QTest::newRow("exception") << QStringLiteral("exception") << QStringLiteral("Tavolet")
                                   << int(MessageIcon::Critical) << false;
    }
    void captionsAndIcons() {
        QFETCH(QString, helper);
        QFETCH(QString, caption);
        QFETCH(int, icon);
        QFETCH(bool, question);
        RecordingPresenter presenter;
        const QString text = QStringLiteral("first\nsecond 2 %1 100%");
        if (helper == QLatin1String("info")) ShowInfo(presenter, text);
        if (helper == QLatin1String("warning")) ShowWarning(presenter, text);
        if (helper == QLatin1String("ask")) QVERIFY(AskYesNo(presenter, text));
        if (helper == QLatin1String("fatal")) ShowFatal(presenter, text);
        if (helper == QLatin1String("exception")) ShowException(presenter, text);
        // A helper name in the table that matches no branch above fails here, with no box
        // recorded. A failed QCOMPARE leaves the function, so boxes[0] below exists.
        QCOMPARE(presenter.boxes.size(), std::size_t{1});
        QCOMPARE(presenter.boxes[0].caption, caption);
        QCOMPARE(int(presenter.boxes[0].icon), icon);
        QCOMPARE(presenter.boxes[0].question, question);
        // Two lines in one box, and the text as it is: no format is read from it.
        QCOMPARE(presenter.boxes[0].text, text);
    }

    void aPresenterThatOnlyShowsAnswersNo() {
        // ask() is not overridden here, so the base class answers: it has to show the box once
        // through present() and return no.
        class ShowOnly final : public MessagePresenter {
        public:
            void present(const MessageBoxRequest&) override { ++shown; }
            int shown = 0;
        } presenter;
        QVERIFY(!AskYesNo(presenter, QStringLiteral("?")));
        QCOMPARE(presenter.shown, 1);
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "MessageBoxesTest.moc"
