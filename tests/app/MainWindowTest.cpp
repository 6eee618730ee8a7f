#include "TestSupport.h"

#include "app/Controls.h"
#include "imaging/Render.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

using namespace tavolet;
using namespace tavolet::testing;

namespace {

QImage PixmapImage(const QLabel* label) { return label->pixmap().toImage(); }

QImage Resource(const char* name) { return QPixmap(QString::fromLatin1(name)).toImage(); }

// What the preview should hold: the render pass on the slot's working bitmap.
Bitmap Expected(const Bitmap& source, const RenderSettings& settings, const DeviceInfo& device) {
    Bitmap preview;
    RenderLogo(settings, &source, preview, {}, device);
    return preview;
}

}  // namespace

class MainWindowTest : public WindowTest {
    Q_OBJECT

private slots:
    void init() { StartWindows(); }
    void cleanup() { StopWindows(); }

    void startState() {
        TForm1& f = form();
        QCOMPARE(f.windowTitle(), QStringLiteral(" Tavolet"));
        QCOMPARE(f.size(), QSize(851, 698));
        QCOMPARE(f.minimumSize(), QSize(400, 150));
        QVERIFY(presenter->boxes.empty());

        QCOMPARE(f.cbName->count(), 8);
        QCOMPARE(f.cbName->currentIndex(), 0);
        QCOMPARE(f.cbName->itemText(0), QStringLiteral("   -- Выберите устройство --"));
        QCOMPARE(f.cbName->itemText(1), QStringLiteral("Two 600x800"));
        QVERIFY(f.cbName->isEnabled());
        QCOMPARE(f.cbName->geometry(), QRect(3, 3, 209, 21));

        QVERIFY(!f.bOpen->isEnabled());
        QVERIFY(!f.bCreate->isEnabled());
        QVERIFY(f.bStartupLogo->isHidden());
        QVERIFY(f.bStartupLogo->isChecked());
        QVERIFY(f.bShutdownLogo->isHidden());
        QVERIFY(!f.bShutdownLogo->isChecked());
        QCOMPARE(f.bStartupLogo->text(), QStringLiteral("Заставка при включении   "));
        QCOMPARE(f.bShutdownLogo->text(), QStringLiteral("Заставка при выключении"));
        QVERIFY(f.bStartupLogo->autoRaise());
        QCOMPARE(f.bStartupLogo->geometry(), QRect(4, 27, 205, 24));
        QCOMPARE(f.bShutdownLogo->geometry(), QRect(4, 51, 205, 24));
        QVERIFY(f.iStartup->isHidden());
        QVERIFY(f.iShutdown->isHidden());
        QVERIFY(f.iCheck->isHidden());
        QCOMPARE(f.iStartup->geometry(), QRect(16, 32, 16, 16));
        QCOMPARE(f.iShutdown->geometry(), QRect(16, 56, 16, 16));
        QCOMPARE(f.iCheck->geometry(), QRect(184, 32, 16, 16));
        QCOMPARE(PixmapImage(f.iStartup), Resource(":/icons/check_empty.png"));
        QCOMPARE(PixmapImage(f.iCheck), Resource(":/icons/check_ticked.png"));

        QCOMPARE(f.Panel1->geometry(), QRect(0, 0, 217, 698));
        QCOMPARE(f.Panel3->geometry(), QRect(0, 0, 217, 70));
        QCOMPARE(f.Panel4->geometry(), QRect(0, 70, 217, 628));
        QCOMPARE(f.bOpen->geometry(), QRect(5, 29, 33, 34));
        QCOMPARE(f.pStartup->geometry(), QRect(38, 29, 140, 35));
        QCOMPARE(f.pShutdown->geometry(), QRect(38, 29, 140, 35));
        QCOMPARE(f.bCreate->geometry(), QRect(179, 29, 33, 34));
        // The tooltips name the keys.
        QCOMPARE(f.bOpen->toolTip(), QStringLiteral("Открыть файл (Ctrl+O)"));
        QCOMPARE(f.bCreate->toolTip(), QStringLiteral("Создать заставку (Ctrl+S)"));
        QCOMPARE(f.ScrollBox1->geometry(), QRect(217, 0, 851 - 217, 698));

        for (LogoSlot slot : {LogoSlot::startup, LogoSlot::shutdown}) {
            const LogoControls& c = f.logoControls[static_cast<std::size_t>(slot)];
            for (QSlider* slider : {c.brightness, c.contrast}) {
                QVERIFY(!slider->isEnabled());
                QCOMPARE(slider->value(), 15);
                QCOMPARE(slider->minimum(), 0);
                QCOMPARE(slider->maximum(), 30);
                QCOMPARE(slider->orientation(), Qt::Horizontal);
                QCOMPARE(slider->tickPosition(), QSlider::TicksBelow);
                QCOMPARE(slider->tickInterval(), 15);
            }
            QCOMPARE(c.brightness->geometry(), QRect(51, 3, 89, 21));
            QCOMPARE(c.contrast->geometry(), QRect(51, 19, 89, 21));
            QCOMPARE(c.brightness->toolTip(), QStringLiteral("Яркость"));
            QCOMPARE(c.contrast->toolTip(), QStringLiteral("Контрастность"));
            QVERIFY(!c.dither->isEnabled());
            QVERIFY(!c.dither->isChecked());
            QVERIFY(c.dither->isCheckable());
            QCOMPARE(c.dither->geometry(), QRect(1, 0, 32, 34));
            QCOMPARE(c.dither->toolTip(), QStringLiteral("Сглаживание цветов (Ctrl+D)"));
        }
        QCOMPARE(f.tbLum_startup, f.logoControls[0].brightness);
        QCOMPARE(f.bDither_shutdown, f.logoControls[1].dither);
        QCOMPARE(f.Image1->geometry(), QRect(37, 2, 15, 15));
        QCOMPARE(f.Image2->geometry(), QRect(37, 18, 15, 15));
        QCOMPARE(f.Image3->geometry(), QRect(37, 2, 15, 15));
        QCOMPARE(f.Image4->geometry(), QRect(37, 18, 15, 15));

        QCOMPARE(f.Memo1->toPlainText(), QStringLiteral("\nПожалуйста, выберите модель \nВашего устройства."));
        QVERIFY(f.Memo1->isReadOnly());
        QCOMPARE(f.Memo1->geometry(), QRect(1, 0, 215, 593));
        QCOMPARE(f.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(f.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(f.Memo1->palette().color(QPalette::Base), QColor(255, 255, 234));
        QCOMPARE(f.Memo1->palette().color(QPalette::Text), QColor(0, 0, 128));
        QCOMPARE(f.Memo1->font().family(), QStringLiteral("Arial"));
        QCOMPARE(f.Bevel1->geometry(), QRect(1, 594, 214, 34));
        QCOMPARE(f.Label1->geometry(), QRect(8, 596, 201, 14));
        QCOMPARE(f.Label1->text(), QStringLiteral("Tavolet v0.4"));
        QCOMPARE(f.Label1->font().family(), QStringLiteral("Times New Roman"));

        QVERIFY(f.ImgPanel->isHidden());
        QCOMPARE(f.ImgPanel->pos(), QPoint(5, 5));
        QVERIFY(f.ImgStartup->isHidden());
        QVERIFY(f.ImgShutdown->isHidden());
        QCOMPARE(f.ImgStartup->geometry(), QRect(48, 32, 105, 105));
        QCOMPARE(f.ImgShutdown->geometry(), QRect(168, 32, 105, 105));
        QCOMPARE(f.MCaption->geometry(), QRect(217, 336, 191, 13));
        QCOMPARE(f.MCaption->text(), QStringLiteral("Место для сообщений"));
        QCOMPARE(f.MCaption->palette().color(QPalette::WindowText), QColor(128, 128, 128));
        QCOMPARE(f.MPlace->geometry(), QRect(216, 304, 193, 73));
        QCOMPARE(f.ImgStartup->cursor().shape(), Qt::SizeAllCursor);
        QCOMPARE(f.ImgShutdown->cursor().shape(), Qt::SizeAllCursor);

        // Bottom to top.
        QList<QWidget*> order;
        for (QObject* child : f.ImgPanel->children()) {
            if (auto* widget = qobject_cast<QWidget*>(child)) order.append(widget);
        }
        const QList<QWidget*> expected = {f.Shape2, f.ImgStartup, f.MCaption, f.ImgShutdown, f.MPlace};
        QCOMPARE(order, expected);

        QVERIFY(form().Session().Device() == nullptr);
        QVERIFY(!form().Session().CurrentSlot().has_value());
        QVERIFY(form().CurrentImage() == nullptr);
        QVERIFY(form().Session().Working(LogoSlot::startup) == nullptr &&
                form().Session().Working(LogoSlot::shutdown) == nullptr);
    }

    void twoLogoThenOneLogoModel() {
        TForm1& f = form();
        ChooseModel(f, kTwo);
        QCOMPARE(*form().Session().Device(), form().DeviceTable()[0]);
        QVERIFY(f.bOpen->isEnabled());
        QCOMPARE(f.Panel3->height(), 120);
        QCOMPARE(f.bOpen->geometry(), QRect(5, 79, 33, 34));
        QCOMPARE(f.pStartup->geometry(), QRect(38, 79, 140, 35));
        QCOMPARE(f.bCreate->geometry(), QRect(179, 79, 33, 34));
        QCOMPARE(f.Panel4->geometry(), QRect(0, 120, 217, 578));
        QCOMPARE(f.Memo1->height(), 543);
        QCOMPARE(f.Bevel1->y(), 544);
        QCOMPARE(f.Label1->y(), 546);
        for (QWidget* w : {static_cast<QWidget*>(f.bStartupLogo), static_cast<QWidget*>(f.bShutdownLogo),
                           static_cast<QWidget*>(f.iStartup), static_cast<QWidget*>(f.iShutdown)}) {
            QVERIFY(!w->isHidden());
        }
        QCOMPARE(f.Memo1->toPlainText(), QString::fromUtf8(KindInfo(OutputKind::CardFiles).instructions));
        QCOMPARE(form().Session().CurrentSlot(), std::optional<LogoSlot>(LogoSlot::startup));
        QVERIFY(!f.ImgStartup->isHidden());
        QVERIFY(f.ImgShutdown->isHidden());
        QVERIFY(!f.pStartup->isHidden());
        QVERIFY(f.pShutdown->isHidden());

        ChooseModel(f, kOne);
        QCOMPARE(*form().Session().Device(), form().DeviceTable()[1]);
        QCOMPARE(f.Panel3->height(), 70);
        QCOMPARE(f.bOpen->geometry(), QRect(5, 29, 33, 34));  // 50 up
        QCOMPARE(f.pStartup->y(), 29);
        QCOMPARE(f.bCreate->y(), 29);
        QCOMPARE(f.Memo1->height(), 593);
        QCOMPARE(f.Bevel1->y(), 594);
        for (QWidget* w : {static_cast<QWidget*>(f.bStartupLogo), static_cast<QWidget*>(f.bShutdownLogo),
                           static_cast<QWidget*>(f.iStartup), static_cast<QWidget*>(f.iShutdown)}) {
            QVERIFY(w->isHidden());
        }
        QVERIFY(f.bStartupLogo->isChecked());
        QCOMPARE(f.Memo1->toPlainText(), QString::fromUtf8(KindInfo(OutputKind::FirmwarePackage).instructions));
    }

    void instructionTexts() {
        for (const char* text :
             {KindInfo(OutputKind::FirmwarePackage).instructions, KindInfo(OutputKind::CardFiles).instructions}) {
            const QString s = QString::fromUtf8(text);
            QVERIFY(s.startsWith(QStringLiteral("1. Подготовьте")));
            QVERIFY(s.endsWith(QStringLiteral(".\n")) || s.endsWith(QStringLiteral("\"\n")));
            QVERIFY(!s.endsWith(QStringLiteral("\n\n")));
            QCOMPARE(s.split(QStringLiteral("\n\n")).size(), 7);
            QVERIFY(!s.contains(QStringLiteral("\n\n\n")));
        }
        QVERIFY(
            QString::fromUtf8(KindInfo(OutputKind::FirmwarePackage).instructions)
                .contains(QStringLiteral("\n\n6. Нажмите клавишу 5. Обновление длится около 30 секунд. При успешном "
                                         "обновлении должна появиться надпись \"Copyright card system update... "
                                         "Update logo.bin... OK\"\n\n7. Перегрузите устройство кнопкой Reset.\n")));
        QVERIFY(QString::fromUtf8(KindInfo(OutputKind::CardFiles).instructions)
                    .contains(QStringLiteral("появятся файлы LOGO.BIN и LOGO.MD5 в папке jinke\\logo.\n\n5. ")));
    }

    // Windows asks for the card reader's letter, elsewhere for the SD card;
    // nothing else differs. Steps run 1 to 7, and the typing errors are gone.
    void instructionTextsPerPlatform() {
        const struct {
            const char* letter;
            const char* card;
        } pairs[] = {{KindInfo(OutputKind::FirmwarePackage).instructionsDriveLetter,
                      KindInfo(OutputKind::FirmwarePackage).instructionsSdCard},
                     {KindInfo(OutputKind::CardFiles).instructionsDriveLetter,
                      KindInfo(OutputKind::CardFiles).instructionsSdCard}};
        for (const auto& pair : pairs) {
            const QString letter = QString::fromUtf8(pair.letter), card = QString::fromUtf8(pair.card);
            QCOMPARE(letter.count(QStringLiteral("укажите букву кард-ридера")), 1);
            QVERIFY(!card.contains(QStringLiteral("букву")));
            QCOMPARE(QString(letter).replace(QStringLiteral("укажите букву кард-ридера"),
                                             QStringLiteral("укажите SD-карту")),
                     card);
            for (const QString& text : {letter, card}) {
                QVERIFY(!text.contains(QStringLiteral("повиться")));
                const QStringList paragraphs = text.split(QStringLiteral("\n\n"));
                for (int i = 0; i < paragraphs.size(); ++i) {
                    QVERIFY2(paragraphs[i].startsWith(QString::number(i + 1) + QStringLiteral(". ")),
                             qPrintable(paragraphs[i]));
                }
            }
        }
        QVERIFY(QString::fromUtf8(KindInfo(OutputKind::CardFiles).instructionsSdCard)
                    .contains(QStringLiteral("внизу экрана должна появиться надпись \"Update success\"")));
#ifdef _WIN32
        for (OutputKind kind : {OutputKind::CardFiles, OutputKind::FirmwarePackage})
            QCOMPARE(KindInfo(kind).instructions, KindInfo(kind).instructionsDriveLetter);
#else
        for (OutputKind kind : {OutputKind::CardFiles, OutputKind::FirmwarePackage})
            QCOMPARE(KindInfo(kind).instructions, KindInfo(kind).instructionsSdCard);
#endif
    }

    // A name longer than the list is shown whole in the open list and as
    // the tooltip.
    void modelListShowsWholeNames() {
        windows.reset();
        folder.reset();  // the old folder gives the current folder back when it goes
        folder = std::make_unique<CatalogueFolder>(
            "Example 6-inch 600x800, 4 grays, partial refresh:600:800:4:0:0:0:0:0:0\n"
            "Short:300:400:2:1:262144:0:0:0:0\n");
        windows = std::make_unique<Windows>();
        TForm1& f = form();
        const QString longName = QStringLiteral("Example 6-inch 600x800, 4 grays, partial refresh");
        QCOMPARE(f.cbName->itemText(1), longName);
        QCOMPARE(f.cbName->itemData(1, Qt::ToolTipRole).toString(), longName);
        QVERIFY(f.cbName->fontMetrics().horizontalAdvance(longName) > f.cbName->width());
        QVERIFY(f.cbName->view()->minimumWidth() > f.cbName->fontMetrics().horizontalAdvance(longName));
        QCOMPARE(f.cbName->width(), 209);
        ChooseModel(f, 1);
        QVERIFY(f.cbName->toolTip().startsWith(longName + QLatin1Char('\n')));
        QVERIFY(f.cbName->toolTip().contains(QStringLiteral("Модели из файла ")));
        ChooseModel(f, 2);
        QVERIFY(f.cbName->toolTip().startsWith(QStringLiteral("Short\n")));
        ChooseModel(f, 0);
        QVERIFY(f.cbName->toolTip().startsWith(QStringLiteral("Модели из файла ")));
    }

    // Choosing the placeholder again is the start again (nothing opened, so
    // nothing is asked).
    void placeholderAfterModelClearsTheCanvas() {
        TForm1& f = form();
        ChooseModel(f, kTwo);
        QTest::mouseClick(f.bShutdownLogo, Qt::LeftButton);
        ChooseModel(f, 0);
        QVERIFY(presenter->questions.empty());
        QCOMPARE(f.cbName->currentIndex(), 0);
        QVERIFY(!f.bOpen->isEnabled());
        QVERIFY(!f.bCreate->isEnabled());
        QVERIFY(form().Session().Device() == nullptr);
        QVERIFY(!form().Session().CurrentSlot().has_value());
        QVERIFY(f.ImgPanel->isHidden());
        QCOMPARE(f.ScrollContent->size(), QSize(0, 0));
        QCOMPARE(f.Panel3->height(), 70);
        QVERIFY(f.bStartupLogo->isHidden() && f.bShutdownLogo->isHidden());
        QVERIFY(f.bStartupLogo->isChecked());
        QVERIFY(!f.pStartup->isHidden());
        QVERIFY(f.pShutdown->isHidden());
        QCOMPARE(f.Memo1->toPlainText(), QStringLiteral("\nПожалуйста, выберите модель \nВашего устройства."));
        ChooseModel(f, kTwo);
        QVERIFY(f.bOpen->isEnabled());
        QVERIFY(!f.ImgPanel->isHidden());
        QCOMPARE(f.ImgPanel->size(), QSize(605, 805));
    }

    void canvasFollowsScreen() {
        TForm1& f = form();
        ChooseModel(f, kTwo);
        QVERIFY(!f.ImgPanel->isHidden());
        QCOMPARE(f.ImgPanel->geometry(), QRect(5, 5, 605, 805));
        QCOMPARE(f.Shape2->geometry(), QRect(0, 0, 600, 800));
        QCOMPARE(f.ScrollContent->size(), QSize(610, 810));
        ChooseModel(f, kOne);
        QCOMPARE(f.ImgPanel->geometry(), QRect(5, 5, 305, 405));
        QCOMPARE(f.Shape2->geometry(), QRect(0, 0, 300, 400));
    }

    void messageArea_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QRect>("caption");
        QTest::newRow("area 200,700 200x40")
            << int(kTwo) << true << QRect(200, 700, 200, 40) << QRect(202, 714, 196, 13);
        QTest::newRow("height 5 gives top - 3")
            << int(kOne) << true << QRect(10, 350, 100, 5) << QRect(12, 347, 96, 13);
        QTest::newRow("width 0") << int(kNoWidth) << false << QRect() << QRect();
        QTest::newRow("height 0") << int(kNoHeight) << false << QRect() << QRect();
        QTest::newRow("no area at all") << int(kSmall) << false << QRect() << QRect();
    }
    void messageArea() {
        QFETCH(int, model);
        QFETCH(bool, shown);
        QFETCH(QRect, place);
        QFETCH(QRect, caption);
        TForm1& f = form();
        ChooseModel(f, model);
        QCOMPARE(!f.MPlace->isHidden(), shown);
        QCOMPARE(!f.MCaption->isHidden(), shown);
        if (shown) {
            QCOMPARE(f.MPlace->geometry(), place);
            QCOMPARE(f.MCaption->geometry(), caption);
        }
        // A later model with an area shows both again.
        ChooseModel(f, kTwo);
        QVERIFY(!f.MPlace->isHidden());
        QVERIFY(!f.MCaption->isHidden());
        QCOMPARE(f.MCaption->geometry(), QRect(202, 714, 196, 13));
    }

    void anotherModelBringsBackTheStartupSlot() {
        TForm1& f = form();
        ChooseModel(f, kTwo);
        QTest::mouseClick(f.bShutdownLogo, Qt::LeftButton);
        QVERIFY(f.bShutdownLogo->isChecked());
        QVERIFY(!f.bStartupLogo->isChecked());
        QCOMPARE(form().Session().CurrentSlot(), std::optional<LogoSlot>(LogoSlot::shutdown));
        QCOMPARE(form().CurrentImage(), f.ImgShutdown);
        QVERIFY(!f.pShutdown->isHidden());
        // Pressing the pressed one leaves it pressed.
        QTest::mouseClick(f.bShutdownLogo, Qt::LeftButton);
        QVERIFY(f.bShutdownLogo->isChecked());
        QCOMPARE(form().Session().CurrentSlot(), std::optional<LogoSlot>(LogoSlot::shutdown));

        ChooseModel(f, kNoWidth);
        QVERIFY(f.bStartupLogo->isChecked());
        QVERIFY(!f.bShutdownLogo->isChecked());
        QCOMPARE(form().Session().CurrentSlot(), std::optional<LogoSlot>(LogoSlot::startup));
        QCOMPARE(form().CurrentImage(), f.ImgStartup);
        QCOMPARE(form().CurrentControls(), &f.logoControls[0]);
    }

    void openDialogSettings() {
        TForm1& f = form();
        ChooseModel(f, kTwo);
        QString title, suffix, visibleFilter;
        QStringList filters;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        bool hidesDetails = false;
        {
            FileDialogAnswer answer([&](QFileDialog& dialog) {
                title = dialog.windowTitle();
                filters = dialog.nameFilters();
                suffix = dialog.defaultSuffix();
                mode = dialog.fileMode();
                hidesDetails = dialog.testOption(QFileDialog::HideNameFilterDetails);
                // What the dialog's own filter box shows.
                dialog.setOption(QFileDialog::DontUseNativeDialog, true);
                if (auto* box = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
                    visibleFilter = box->itemText(0);
                }
                return QString();
            });
            QTest::mouseClick(f.bOpen, Qt::LeftButton);
        }
        QCOMPARE(title, QStringLiteral("Выберите файл"));
        QCOMPARE(suffix, QStringLiteral("bmp"));
        QCOMPARE(mode, QFileDialog::ExistingFile);
        QVERIFY(hidesDetails);
        QCOMPARE(filters.size(), 1);
        // "Picture files" first, with every ending the loader reads.
        QVERIFY2(visibleFilter.startsWith(QStringLiteral("Picture files (*.bmp, *.jpg, *.jpeg, ")),
                 qPrintable(visibleFilter));
        for (const char* ending : {"*.png", "*.gif", "*.webp", "*.tif", "*.tiff"}) {
            QVERIFY2(visibleFilter.contains(QLatin1String(ending)), ending);
        }
        // The patterns list pictures whatever the case of their ending.
        QTemporaryDir pictures;
        for (const char* name :
             {"a.bmp", "b.BMP", "c.Bmp", "d.jpg", "e.JPG", "f.jPg", "g.png", "h.bmp.txt", "i.jpeg"}) {
            QFile file(pictures.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString patterns = filters[0].mid(filters[0].lastIndexOf(QLatin1Char('(')) + 1).chopped(1);
        QStringList listed = QDir(pictures.path()).entryList(patterns.split(QLatin1Char(' ')), QDir::Files, QDir::Name);
        QCOMPARE(listed, QStringList({"a.bmp", "b.BMP", "c.Bmp", "d.jpg", "e.JPG", "f.jPg", "g.png", "i.jpeg"}));
        QVERIFY(presenter->boxes.empty());
    }

    void loadFailCancel() {
        TForm1& f = form();
        ChooseModel(f, kTwo);
        QFile bad(folder->file(QStringLiteral("bad.bmp")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("this is not a picture");
        bad.close();

        // A failed first load: error box, nothing else changes, the image stays hidden.
        OpenPicture(f, bad.fileName());
        QCOMPARE(presenter->boxes.size(), std::size_t{1});
        QCOMPARE(presenter->boxes[0].icon, MessageIcon::Critical);
        QCOMPARE(presenter->boxes[0].caption, QStringLiteral("Tavolet"));
        QVERIFY(!presenter->boxes[0].text.isEmpty());
        QVERIFY(f.cbName->isEnabled());
        QVERIFY(!f.bCreate->isEnabled());
        QVERIFY(!f.tbLum_startup->isEnabled());
        QVERIFY(f.ImgStartup->isHidden());
        QVERIFY(form().Session().Working(LogoSlot::startup) == nullptr);
        QCOMPARE(PixmapImage(f.iStartup), Resource(":/icons/check_empty.png"));

        // A good one.
        OpenPicture(f, Picture(QStringLiteral("ramp.bmp"), 120, 60));
        QCOMPARE(presenter->boxes.size(), std::size_t{1});
        QVERIFY(f.cbName->isEnabled());  // the model can still be changed
        QVERIFY(f.bCreate->isEnabled());
        QVERIFY(f.tbLum_startup->isEnabled() && f.tbCon_startup->isEnabled() && f.bDither_startup->isEnabled());
        QVERIFY(!f.tbLum_shutdown->isEnabled());
        QVERIFY(!f.ImgStartup->isHidden());
        QCOMPARE(f.ImgStartup->geometry(), QRect(240, 370, 120, 60));
        QVERIFY(form().Session().Working(LogoSlot::startup) != nullptr);
        QCOMPARE(form().CurrentBitmap(), form().Session().Working(LogoSlot::startup));
        QCOMPARE(PixmapImage(f.iStartup), Resource(":/icons/check_ticked.png"));
        QCOMPARE(PixmapImage(f.iShutdown), Resource(":/icons/check_empty.png"));
        QCOMPARE(f.ImgStartup->bitmap(),
                 Expected(*form().Session().Working(LogoSlot::startup), {}, *form().Session().Device()));
        const Bitmap* working = form().Session().Working(LogoSlot::startup);
        const Bitmap workingCopy = *working;
        const Bitmap previewCopy = f.ImgStartup->bitmap();

        // Cancel: nothing changes.
        {
            FileDialogAnswer answer([](QFileDialog&) { return QString(); });
            QTest::mouseClick(f.bOpen, Qt::LeftButton);
        }
        QVERIFY(!f.ImgStartup->isHidden());
        QCOMPARE(f.ImgStartup->geometry(), QRect(240, 370, 120, 60));
        QCOMPARE(form().Session().Working(LogoSlot::startup), working);
        QCOMPARE(f.ImgStartup->bitmap(), previewCopy);

        // A failed second load keeps the slot's picture; the image is hidden
        // until the slot is shown again.
        OpenPicture(f, bad.fileName());
        QCOMPARE(presenter->boxes.size(), std::size_t{2});
        QVERIFY(f.ImgStartup->isHidden());
        QCOMPARE(form().Session().Working(LogoSlot::startup), working);
        QCOMPARE(*form().Session().Working(LogoSlot::startup), workingCopy);
        QCOMPARE(form().CurrentBitmap(), working);
        QVERIFY(f.cbName->isEnabled());  // the model can still be changed
        QVERIFY(f.bCreate->isEnabled());
        QTest::mouseClick(f.bStartupLogo, Qt::LeftButton);
        QVERIFY(!f.ImgStartup->isHidden());
    }

    void namesInAnyCase_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("upper BMP") << QStringLiteral("UPPER.BMP");
        QTest::newRow("mixed Bmp") << QStringLiteral("Mixed.Bmp");
        QTest::newRow("jpg") << QStringLiteral("photo.jpg");
        QTest::newRow("upper JPG") << QStringLiteral("PHOTO.JPG");
        QTest::newRow("Cyrillic name") << QStringLiteral("картинка.bmp");
    }
    void namesInAnyCase() {
        QFETCH(QString, name);
        TForm1& f = form();
        ChooseModel(f, kOne);
        OpenPicture(f, Picture(name, 600, 100));
        QVERIFY2(presenter->boxes.empty(), qPrintable(presenter->boxes.empty() ? QString() : presenter->boxes[0].text));
        // 600 wide on a 300-wide screen: halved.
        QCOMPARE(f.ImgStartup->geometry(), QRect(0, 175, 300, 50));
    }

    void slotsKeepTheirSettingsAndPictures() {
        TForm1& f = form();
        ChooseModel(f, kTwo);
        OpenPicture(f, Picture(QStringLiteral("a.bmp"), 100, 80));
        QTest::keyClick(f.tbLum_startup, Qt::Key_Right);
        QTest::keyClick(f.tbLum_startup, Qt::Key_Right);
        QCOMPARE(f.tbLum_startup->value(), 17);
        const Bitmap startupPreview = f.ImgStartup->bitmap();
        const QRect startupPlace = f.ImgStartup->geometry();
        const Bitmap* startupWorking = form().Session().Working(LogoSlot::startup);

        QTest::mouseClick(f.bShutdownLogo, Qt::LeftButton);
        QVERIFY(f.ImgStartup->isHidden());
        QVERIFY(!f.ImgShutdown->isHidden());
        QVERIFY(f.pStartup->isHidden());
        QVERIFY(!f.pShutdown->isHidden());
        QVERIFY(!f.tbLum_shutdown->isEnabled());
        QCOMPARE(f.tbLum_shutdown->value(), 15);
        QVERIFY(form().CurrentBitmap() == nullptr);
        OpenPicture(f, Picture(QStringLiteral("b.bmp"), 50, 200));
        QVERIFY(f.tbLum_shutdown->isEnabled());
        QCOMPARE(f.ImgShutdown->geometry(), QRect(275, 300, 50, 200));
        QTest::keyClick(f.tbCon_shutdown, Qt::Key_Left);
        QTest::mouseClick(f.bDither_shutdown, Qt::LeftButton);
        QVERIFY(f.bDither_shutdown->isChecked());
        QCOMPARE(f.ImgShutdown->bitmap(),
                 Expected(*form().Session().Working(LogoSlot::shutdown), {15, 14, true}, *form().Session().Device()));
        QCOMPARE(PixmapImage(f.iShutdown), Resource(":/icons/check_ticked.png"));

        QTest::mouseClick(f.bStartupLogo, Qt::LeftButton);
        QCOMPARE(form().Session().CurrentSlot(), std::optional<LogoSlot>(LogoSlot::startup));
        QCOMPARE(f.tbLum_startup->value(), 17);
        QCOMPARE(f.tbCon_startup->value(), 15);
        QVERIFY(!f.bDither_startup->isChecked());
        QCOMPARE(f.ImgStartup->bitmap(), startupPreview);
        QCOMPARE(f.ImgStartup->geometry(), startupPlace);
        QCOMPARE(form().CurrentBitmap(), startupWorking);
        QVERIFY(f.ImgShutdown->isHidden());

        QTest::mouseClick(f.bShutdownLogo, Qt::LeftButton);
        QCOMPARE(f.tbCon_shutdown->value(), 14);
        QVERIFY(f.bDither_shutdown->isChecked());
        QCOMPARE(f.ImgShutdown->geometry(), QRect(275, 300, 50, 200));

        // A second picture in the slot keeps the slot's settings and is centred afresh.
        OpenPicture(f, Picture(QStringLiteral("c.bmp"), 20, 20));
        QCOMPARE(f.tbCon_shutdown->value(), 14);
        QVERIFY(f.bDither_shutdown->isChecked());
        QCOMPARE(f.ImgShutdown->geometry(), QRect(290, 390, 20, 20));
        QCOMPARE(f.ImgShutdown->bitmap(),
                 Expected(*form().Session().Working(LogoSlot::shutdown), {15, 14, true}, *form().Session().Device()));
        QCOMPARE(form().Session().Working(LogoSlot::startup), startupWorking);
    }

    void ditheringTogglesTwice() {
        TForm1& f = form();
        ChooseModel(f, kOne);
        OpenPicture(f, Picture(QStringLiteral("ramp.bmp"), 200, 100));
        const Bitmap plain = f.ImgStartup->bitmap();
        const Bitmap dithered =
            Expected(*form().Session().Working(LogoSlot::startup), {15, 15, true}, *form().Session().Device());
        QVERIFY(plain != dithered);
        QTest::mouseClick(f.bDither_startup, Qt::LeftButton);
        QVERIFY(f.bDither_startup->isChecked());
        QCOMPARE(f.ImgStartup->bitmap(), dithered);
        QTest::mouseClick(f.bDither_startup, Qt::LeftButton);
        QVERIFY(!f.bDither_startup->isChecked());
        QCOMPARE(f.ImgStartup->bitmap(), plain);
    }

    void everySliderStepRenders_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("brightness");
        QTest::addColumn<int>("value");
        QTest::newRow("brightness up") << int(Qt::Key_Right) << true << 16;
        QTest::newRow("brightness down") << int(Qt::Key_Left) << true << 14;
        QTest::newRow("brightness page") << int(Qt::Key_PageUp) << true << 17;
        QTest::newRow("brightness end") << int(Qt::Key_End) << true << 30;
        QTest::newRow("contrast up") << int(Qt::Key_Right) << false << 16;
        QTest::newRow("contrast home") << int(Qt::Key_Home) << false << 0;
    }
    void everySliderStepRenders() {
        QFETCH(int, key);
        QFETCH(bool, brightness);
        QFETCH(int, value);
        TForm1& f = form();
        ChooseModel(f, kTwo);
        OpenPicture(f, Picture(QStringLiteral("ramp.bmp"), 300, 100));
        QSlider* slider = brightness ? f.tbLum_startup : f.tbCon_startup;
        QTest::keyClick(slider, Qt::Key(key));
        QCOMPARE(slider->value(), value);
        RenderSettings settings;
        (brightness ? settings.brightness : settings.contrast) = value;
        QCOMPARE(f.ImgStartup->bitmap(),
                 Expected(*form().Session().Working(LogoSlot::startup), settings, *form().Session().Device()));
    }

    void dragPastEachEdge_data() {
        QTest::addColumn<QPoint>("moveTo");  // in the image's coordinates; grabbed at (10, 10)
        QTest::addColumn<QPoint>("place");
        // 100 x 50 on 600 x 800 starts at (250, 375).
        QTest::newRow("inside") << QPoint(40, 30) << QPoint(280, 395);
        QTest::newRow("past the left edge") << QPoint(-990, 10) << QPoint(0, 375);
        QTest::newRow("past the top edge") << QPoint(10, -990) << QPoint(250, 0);
        QTest::newRow("past the right edge") << QPoint(1010, 10) << QPoint(500, 375);
        QTest::newRow("past the bottom edge") << QPoint(10, 1010) << QPoint(250, 750);
        QTest::newRow("past a corner") << QPoint(-990, 1010) << QPoint(0, 750);
    }
    void dragPastEachEdge() {
        QFETCH(QPoint, moveTo);
        QFETCH(QPoint, place);
        TForm1& f = form();
        ChooseModel(f, kTwo);
        OpenPicture(f, Picture(QStringLiteral("p.bmp"), 100, 50));
        const Bitmap preview = f.ImgStartup->bitmap();
        QCOMPARE(f.ImgStartup->pos(), QPoint(250, 375));
        QTest::mousePress(f.ImgStartup, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(f.Session().Dragging());
        QTest::mouseMove(f.ImgStartup, moveTo);
        QCOMPARE(f.ImgStartup->pos(), place);
        QTest::mouseRelease(f.ImgStartup, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!f.Session().Dragging());
        QCOMPARE(f.ImgStartup->pos(), place);
        QCOMPARE(f.ImgStartup->size(), QSize(100, 50));
        QCOMPARE(f.ImgStartup->bitmap(), preview);  // dragging does not re-render
        QCOMPARE(f.ImgStartup->placement(), (Placement{place.x(), place.y()}));
    }

    void grabbedPointStaysUnderThePointer() {
        TForm1& f = form();
        ChooseModel(f, kTwo);
        OpenPicture(f, Picture(QStringLiteral("p.bmp"), 100, 50));
        QTest::mousePress(f.ImgStartup, Qt::LeftButton, {}, QPoint(10, 10));
        for (int step = 1; step <= 5; ++step) {
            // Moving the pointer 3 pixels right each time: the image is now
            // where the pointer went, so the pointer is again at (13, 10).
            QTest::mouseMove(f.ImgStartup, QPoint(13, 10));
            QCOMPARE(f.ImgStartup->pos(), QPoint(250 + 3 * step, 375));
        }
        QTest::mouseRelease(f.ImgStartup, Qt::LeftButton, {}, QPoint(13, 10));
    }

    void rightButtonRebasesWithoutDragging() {
        TForm1& f = form();
        ChooseModel(f, kTwo);
        OpenPicture(f, Picture(QStringLiteral("p.bmp"), 100, 50));
        // A right press alone: the origin moves, no drag.
        QTest::mousePress(f.ImgStartup, Qt::RightButton, {}, QPoint(5, 6));
        QVERIFY(!f.Session().Dragging());
        QCOMPARE(f.Session().DragOriginX(), 5);
        QCOMPARE(f.Session().DragOriginY(), 6);
        QTest::mouseMove(f.ImgStartup, QPoint(50, 40));
        QCOMPARE(f.ImgStartup->pos(), QPoint(250, 375));
        QTest::mouseRelease(f.ImgStartup, Qt::RightButton, {}, QPoint(50, 40));

        // During a left drag a right press re-bases the grab point.
        QTest::mousePress(f.ImgStartup, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(f.ImgStartup, QPoint(20, 10));
        QCOMPARE(f.ImgStartup->pos(), QPoint(260, 375));
        QTest::mousePress(f.ImgStartup, Qt::RightButton, {}, QPoint(30, 10));
        QVERIFY(f.Session().Dragging());
        QCOMPARE(f.Session().DragOriginX(), 30);
        QTest::mouseMove(f.ImgStartup, QPoint(35, 12));
        QCOMPARE(f.ImgStartup->pos(), QPoint(265, 377));
        // Releasing either button ends the drag.
        QTest::mouseRelease(f.ImgStartup, Qt::RightButton, {}, QPoint(30, 10));
        QVERIFY(!f.Session().Dragging());
        QTest::mouseMove(f.ImgStartup, QPoint(80, 40));
        QCOMPARE(f.ImgStartup->pos(), QPoint(265, 377));
        QTest::mouseRelease(f.ImgStartup, Qt::LeftButton, {}, QPoint(80, 40));
        QVERIFY(!f.Session().Dragging());
    }

    void screenSizedImageCannotMove() {
        TForm1& f = form();
        ChooseModel(f, kSmall);
        OpenPicture(f, Picture(QStringLiteral("full.bmp"), 40, 30));
        QCOMPARE(f.ImgStartup->geometry(), QRect(0, 0, 40, 30));
        for (const QPoint& to : {QPoint(-50, 5), QPoint(5, -50), QPoint(90, 5), QPoint(5, 90), QPoint(100, 100)}) {
            QTest::mousePress(f.ImgStartup, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseMove(f.ImgStartup, to);
            QCOMPARE(f.ImgStartup->pos(), QPoint(0, 0));
            QTest::mouseRelease(f.ImgStartup, Qt::LeftButton, {}, to);
        }
    }

    void emptyImageDragsBeforeALoad() {
        TForm1& f = form();
        ChooseModel(f, kTwo);
        QVERIFY(!f.ImgStartup->isHidden());
        QCOMPARE(f.ImgStartup->geometry(), QRect(48, 32, 105, 105));
        QVERIFY(f.ImgStartup->bitmap().empty());
        QTest::mousePress(f.ImgStartup, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseMove(f.ImgStartup, QPoint(60, 70));
        QCOMPARE(f.ImgStartup->pos(), QPoint(58, 52));
        QTest::mouseMove(f.ImgStartup, QPoint(-500, 50));
        QCOMPARE(f.ImgStartup->pos(), QPoint(0, 52));
        QTest::mouseRelease(f.ImgStartup, Qt::LeftButton, {}, QPoint(50, 50));
        OpenPicture(f, Picture(QStringLiteral("p.bmp"), 100, 50));
        QCOMPARE(f.ImgStartup->geometry(), QRect(250, 375, 100, 50));
    }

    void previewPaintsItsOwnBitmap() {
        TForm1& f = form();
        ChooseModel(f, kTwo);
        // Odd width: rows of 3 x 7 bytes, not a multiple of four.
        Bitmap& bitmap = f.ImgStartup->bitmap();
        bitmap = Bitmap(7, 3);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 7; ++x) {
                std::uint8_t* p = bitmap.row(y) + x * 3;
                p[0] = static_cast<std::uint8_t>(x * 30);  // blue
                p[1] = static_cast<std::uint8_t>(y * 60);  // green
                p[2] = 200;                                // red
            }
        }
        f.ImgStartup->setGeometry(0, 0, 7, 3);
        const QImage shot = f.ImgStartup->grab().toImage();
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 7; ++x) {
                QCOMPARE(QColor(shot.pixel(x, y)), QColor(200, y * 60, x * 30));
            }
        }
    }

    void columnFollowsTheWindowHeight() {
        TForm1& f = form();
        f.resize(600, 400);
        QCoreApplication::processEvents();
        QCOMPARE(f.Panel1->geometry(), QRect(0, 0, 217, 400));
        QCOMPARE(f.Panel4->geometry(), QRect(0, 70, 217, 330));
        QCOMPARE(f.Memo1->geometry(), QRect(1, 0, 215, 295));
        QCOMPARE(f.Bevel1->geometry(), QRect(1, 296, 214, 34));
        QCOMPARE(f.Label1->geometry(), QRect(8, 298, 201, 14));
        QCOMPARE(f.ScrollBox1->geometry(), QRect(217, 0, 383, 400));
        ChooseModel(f, kTwo);
        QCOMPARE(f.Memo1->geometry(), QRect(1, 0, 215, 245));
        QCOMPARE(f.Bevel1->geometry(), QRect(1, 246, 214, 34));
        f.resize(851, 698);
        QCoreApplication::processEvents();
        QCOMPARE(f.Memo1->geometry(), QRect(1, 0, 215, 543));
        QCOMPARE(f.bOpen->geometry(), QRect(5, 79, 33, 34));
    }

    void flatPictureGivesAnEmptyImage() {
        TForm1& f = form();
        ChooseModel(f, kOne);
        OpenPicture(f, Picture(QStringLiteral("flat.bmp"), 700, 1));
        QVERIFY(presenter->boxes.empty());
        QVERIFY(form().Session().Working(LogoSlot::startup) != nullptr);
        QVERIFY(form().Session().Working(LogoSlot::startup)->empty());
        QVERIFY(f.ImgStartup->bitmap().empty());
        QCOMPARE(f.ImgStartup->size(), QSize(300, 0));
        QVERIFY(f.cbName->isEnabled());  // the model can still be changed
        QVERIFY(f.bCreate->isEnabled());
        QTest::mouseClick(f.bDither_startup, Qt::LeftButton);  // renders nothing, and fails nothing
        QVERIFY(f.ImgStartup->bitmap().empty());
    }

    void unusualCataloguesStaySafe() {
        // Sizes that overflow when the margin is added, negative areas.
        windows.reset();
        folder.reset();
        folder = std::make_unique<CatalogueFolder>(
            "Huge:2147483647:2147483647:4:0:0:2147483647:2147483647:2147483647:2147483647\n"
            "Negative:-5:-7:4:1:0:-10:-20:-30:-40\n");
        windows = std::make_unique<Windows>();
        TForm1& f = form();
        QVERIFY(presenter->boxes.empty());
        ChooseModel(f, 1);
        QCOMPARE(f.ImgPanel->width(), QWIDGETSIZE_MAX);
        QVERIFY(!f.MPlace->isHidden());
        ChooseModel(f, 2);
        QCOMPARE(f.ImgPanel->size(), QSize(0, 0));
        QCOMPARE(f.Shape2->size(), QSize(0, 0));
        QCOMPARE(f.MCaption->pos(), QPoint(-8, -46));
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
