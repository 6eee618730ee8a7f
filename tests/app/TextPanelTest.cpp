#include "TestSupport.h"
#include "app/PreviewCanvas.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QtTest>

using namespace tavolet;
using namespace tavolet::testing;

namespace {

constexpr LogoSlot kStartup = LogoSlot::startup;

}  // namespace

// The text panel beside the canvas and the text layer on it.
class TextPanelTest : public WindowTest {
    Q_OBJECT

private:
    QAction* TextAction() { return form().findChild<QAction*>(QStringLiteral("textAction")); }
    const LogoSession& Session() { return form().Session(); }

    // Types `text` into the panel one character at a time, as a user would.
    void Type(const QString& text) {
        auto* edit = named<QPlainTextEdit>("textEdit");
        edit->setFocus();
        for (const QChar c : text) {
            const std::uint64_t before = Session().Slot(kStartup).textRevision;
            if (c == QLatin1Char('\n')) {
                QTest::keyClick(edit, Qt::Key_Return);
            } else {
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
            // Each keystroke redraws the layer.
            QVERIFY(Session().Slot(kStartup).textRevision != before);
        }
    }

    void OpenTextPanel() {
        QVERIFY(TextAction()->isEnabled());
        TextAction()->trigger();
        QVERIFY(named("textPanel")->isVisible());
    }

    void Choose(QComboBox* list, int index) {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

private slots:
    void init() { StartWindow(); }
    void cleanup() { StopWindow(); }

    void typingUpdatesThePreview() {
        QVERIFY(!TextAction()->isEnabled());  // no model yet
        ChooseModel(form(), kTwo);
        OpenTextPanel();
        Type(QStringLiteral("Иван\nтел. 8 912"));
        QCOMPARE(Session().Slot(kStartup).text.text, std::string("Иван\nтел. 8 912"));
        QVERIFY(Session().Slot(kStartup).stamp != nullptr);
        auto* layer = named<PreviewImage>("startupText");
        QVERIFY(layer->isVisible());
        const Bitmap& box = Session().Slot(kStartup).textPreview;
        QCOMPARE(layer->geometry().topLeft(),
                 named<PreviewCanvas>("previewCanvas")->ToView(Session().Slot(kStartup).textPlace));
        QVERIFY(box.width() > 40 && box.height() > 60);
        // The canvas paints the glyphs: black on the white screen.
        const QImage painted = layer->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
        int black = 0;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) black += painted.constScanLine(y)[x] < 64;
        }
        QVERIFY(black > 50);
        // Just above the message area (its top at 700).
        QCOMPARE(Session().Slot(kStartup).textPlace.top + box.height(), 700 - kTextMargin);
        // A text alone can be written.
        QVERIFY(named("createButton")->isEnabled());
        // The size follows the spin box, a wrong size cannot be typed.
        named<QSpinBox>("textSize")->setValue(60);
        QCOMPARE(Session().Slot(kStartup).text.size, 60);
        // Too large for the screen: said in the panel, and the layer goes.
        named<QSpinBox>("textSize")->setValue(400);
        QVERIFY(Session().Slot(kStartup).stamp == nullptr);
        QVERIFY(named("textStatus")->isVisible());
        QVERIFY(!layer->isVisible());
        named<QSpinBox>("textSize")->setValue(24);
        QVERIFY(!named("textStatus")->isVisible());
        // The panel closes with its button and comes back with the command.
        QTest::mouseClick(named("textClose"), Qt::LeftButton);
        QVERIFY(!named("textPanel")->isVisible());
        QVERIFY(!TextAction()->isChecked());
    }

    void draggingAndAltArrowsMoveTheText() {
        ChooseModel(form(), kTwo);
        OpenPicture(Picture(QStringLiteral("p.bmp"), 100, 50));
        OpenTextPanel();
        Type(QStringLiteral("Ivan"));
        Choose(named<QComboBox>("textPlace"), 1);                                // at the top
        form().findChild<QAction*>(QStringLiteral("zoom100Action"))->trigger();  // a view pixel per reader pixel
        const Placement picture = Session().Slot(kStartup).place;
        const Placement start = Session().Slot(kStartup).textPlace;
        QCOMPARE(start.top, kTextMargin);
        auto* layer = named<PreviewImage>("startupText");
        const QPoint grab(4, 4);
        QTest::mousePress(layer, Qt::LeftButton, Qt::NoModifier, grab);
        QMouseEvent move(QEvent::MouseMove, QPointF(grab + QPoint(30, 50)),
                         layer->mapToGlobal(QPointF(grab + QPoint(30, 50))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(layer, &move);
        QTest::mouseRelease(layer, Qt::LeftButton, Qt::NoModifier, grab + QPoint(30, 50));
        QCOMPARE(Session().Slot(kStartup).textPlace, (Placement{start.left + 30, start.top + 50}));
        QCOMPARE(Session().Slot(kStartup).place, picture);
        QCOMPARE(Session().Slot(kStartup).text.anchor, TextAnchor::free);
        QCOMPARE(named<QComboBox>("textPlace")->currentIndex(), 4);

        auto* scroll = named("canvasScrollArea");
        scroll->setFocus(Qt::TabFocusReason);
        const Placement dragged = Session().Slot(kStartup).textPlace;
        QTest::keyClick(scroll, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(Session().Slot(kStartup).textPlace, (Placement{dragged.left - 1, dragged.top}));
        QTest::keyClick(scroll, Qt::Key_Up, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(Session().Slot(kStartup).textPlace, (Placement{dragged.left - 1, dragged.top - 10}));
        for (int i = 0; i < 100; ++i) QTest::keyClick(scroll, Qt::Key_Up, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(Session().Slot(kStartup).textPlace.top, 0);  // the picture's clamps
        QCOMPARE(Session().Slot(kStartup).place, picture);
        // The plain arrows still move the picture.
        QTest::keyClick(scroll, Qt::Key_Left);
        QCOMPARE(Session().Slot(kStartup).place, (Placement{picture.left - 1, picture.top}));
    }

    void theTextIsKeptWhenTheModelChanges() {
        ChooseModel(form(), kTwo);
        OpenTextPanel();
        Type(QStringLiteral("Ivan"));
        Choose(named<QComboBox>("textPlace"), 3);  // at the bottom
        const int height = Session().Slot(kStartup).textPreview.height();
        QCOMPARE(Session().Slot(kStartup).textPlace.top, 800 - height - kTextMargin);
        presenter().answer = true;
        ChooseModel(form(), kTinyPackage);
        QCOMPARE(Session().Slot(kStartup).text.text, std::string("Ivan"));
        QCOMPARE(named<QPlainTextEdit>("textEdit")->toPlainText(), QStringLiteral("Ivan"));
        QCOMPARE(Session().Slot(kStartup).textPlace.top,
                 320 - Session().Slot(kStartup).textPreview.height() - kTextMargin);
        QVERIFY(named<PreviewImage>("startupText")->isVisible());
        // At the bottom of this model it lies over the message area: the marks say so.
        QVERIFY(named<PreviewCanvas>("previewCanvas")->MessageAreaCovered());
    }

    void screenshots() {
        window->resize(1100, 760);
        for (const auto& [model, name] : {std::pair{kTwo, "text_4bit.png"}, std::pair{kTinyPackage, "text_1bit.png"}}) {
            presenter().answer = true;
            ChooseModel(form(), model);
            OpenPicture(MakePhoto(folder->file(QStringLiteral("photo.jpg")), 800, 600));
            if (!Session().Slot(kStartup).settings.dither)
                form().findChild<QAction*>(QStringLiteral("ditherAction"))->trigger();
            QVERIFY(Session().Slot(kStartup).settings.dither);
            if (!named("textPanel")->isVisible()) OpenTextPanel();
            auto* edit = named<QPlainTextEdit>("textEdit");
            edit->clear();
            named<QSpinBox>("textSize")->setValue(model == kTwo ? 28 : 14);
            Type(QStringLiteral("Эта книга принадлежит\nИвану Петрову\nтел. +7 912 345-67-89"));
            Choose(named<QComboBox>("textPlate"), 1);  // white
            Choose(named<QComboBox>("textPlace"), 2);  // in the middle, over the photo and in view at 1:1
            QVERIFY(Session().Slot(kStartup).stamp != nullptr);
            // Pixel for pixel, so that the dithering shows beside the crisp text.
            form().findChild<QAction*>(QStringLiteral("zoom100Action"))->trigger();
            QTRY_VERIFY(named<QLabel>("budgetLine")->text().contains(model == kTwo ? "logo.bin" : "ZOVIDERE.PAK"));
            QVERIFY(SaveScreenshot(window.get(), QString::fromLatin1(name)));
        }
        QVERIFY(SaveScreenshot(named("textPanel"), QStringLiteral("text_panel.png")));
    }
};

QTEST_MAIN(TextPanelTest)
#include "TextPanelTest.moc"
