#include "TestSupport.h"

#include "app/Application.h"
#include "app/BudgetLine.h"
#include "platform/Mounts.h"
#include "translations/Translations.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QtTest>

using namespace tavolet;
using namespace tavolet::testing;

namespace {

// Every text a user can see on `root` and its children, with where it is.
QStringList VisibleTexts(QWidget* root) {
    QStringList texts;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        const QString name = w->objectName() + QLatin1String(": ");
        texts << name + w->windowTitle() << name + w->toolTip();
        if (auto* label = qobject_cast<QLabel*>(w)) texts << name + label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << name + button->text();
        if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) texts << name + memo->toPlainText();
        if (auto* list = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < list->count(); ++i) {
                texts << name + list->itemText(i) << name + list->itemData(i, Qt::ToolTipRole).toString();
            }
        }
    }
    return texts;
}

// The texts among them that hold Cyrillic letters.
QStringList Russian(QWidget* root) {
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return VisibleTexts(root).filter(cyrillic);
}

}  // namespace

// The window as an English user sees it (the test runs with TAVOLET_LANG=en
// and starts through the application class, as the program does).
class EnglishWindowTest : public WindowTest {
    Q_OBJECT

private:
    void Save(QWidget* widget, const char* name) {
        QVERIFY2(SaveScreenshot(widget, QLatin1String(name), QStringLiteral("en")), name);
    }

private slots:
    void initTestCase() {
        QCOMPARE(CurrentLanguage(), platform::Language::English);
        StartWindows();
    }
    void cleanupTestCase() { StopWindows(); }

    void startStrip() {
        TForm1& f = *windows->form1;
        // Tooltips may name a shortcut after the text.
        QCOMPARE(f.cbName->itemText(0), QStringLiteral("   -- Choose your reader --"));
        QVERIFY2(f.cbName->toolTip().startsWith(QStringLiteral("Models from ")), qPrintable(f.cbName->toolTip()));
        QCOMPARE(f.Memo1->toPlainText(), QStringLiteral("\nPlease choose the model \nof your reader."));
        QVERIFY2(f.bOpen->toolTip().startsWith(QStringLiteral("Open file")), qPrintable(f.bOpen->toolTip()));
        QVERIFY2(f.bCreate->toolTip().startsWith(QStringLiteral("Create logo")), qPrintable(f.bCreate->toolTip()));
        QVERIFY2(f.bDither_startup->toolTip().startsWith(QStringLiteral("Smooth colours (dithering)")),
                 qPrintable(f.bDither_startup->toolTip()));
        QVERIFY2(f.tbLum_startup->toolTip().startsWith(QStringLiteral("Brightness")),
                 qPrintable(f.tbLum_startup->toolTip()));
        QVERIFY2(f.tbCon_shutdown->toolTip().startsWith(QStringLiteral("Contrast")),
                 qPrintable(f.tbCon_shutdown->toolTip()));
        QCOMPARE(f.OpenDlg->windowTitle(), QStringLiteral("Choose a picture"));
        QCOMPARE(f.cbZoom->itemText(0), QStringLiteral("Whole screen (100%)"));
        QCOMPARE(Russian(&f), QStringList());
        Save(&f, "start.png");
    }

    void twoLogoModel() {
        TForm1& f = *windows->form1;
        ChooseModel(f, kTwo);
        QCOMPARE(f.bStartupLogo->text().trimmed(), QStringLiteral("Startup logo"));
        QCOMPARE(f.bShutdownLogo->text(), QStringLiteral("Shutdown logo"));
        QCOMPARE(f.MCaption->text(), QStringLiteral("Message area"));
        const QString steps = f.Memo1->toPlainText();
        QVERIFY2(steps.startsWith(QStringLiteral("1. Prepare the pictures for the startup and the shutdown logo")),
                 qPrintable(steps));
        QVERIFY2(steps.contains(QStringLiteral("\"Create logo\"")), qPrintable(steps));
        QTRY_VERIFY2(f.lBudget->text().endsWith(QStringLiteral(" bytes")), qPrintable(f.lBudget->text()));
        // The two logo buttons' captions fit them.
        for (QToolButton* button : {f.bStartupLogo, f.bShutdownLogo}) {
            QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) < button->width() - 40);
        }
        QCOMPARE(Russian(&f), QStringList());
        Save(&f, "two_logo_model.png");
    }

    void oneLogoModel() {
        // A fresh pair of windows (the old ones clear the globals as they go).
        windows.reset();
        windows = std::make_unique<Windows>();
        TForm1& f = *windows->form1;
        ChooseModel(f, kOne);
        QVERIFY2(f.Memo1->toPlainText().startsWith(QStringLiteral("1. Prepare the picture for the logo")),
                 qPrintable(f.Memo1->toPlainText()));
        QTRY_VERIFY2(f.lBudget->text().startsWith(QStringLiteral("ZOVIDERE.PAK: ")), qPrintable(f.lBudget->text()));
        QVERIFY2(f.lBudget->text().contains(QStringLiteral(" of 262,144 bytes")), qPrintable(f.lBudget->text()));
        QCOMPARE(Russian(&f), QStringList());
        Save(&f, "one_logo_model.png");
    }

    void messageBoxes() {
        TForm1& f = *windows->form1;
        OpenPicture(f, MakePicture(folder->file(QStringLiteral("p.bmp")), 30, 20));
        QVERIFY(presenter->boxes.empty());
        QVERIFY(f.bCreate->isEnabled());
        // Create with no card in the list: the drive dialog is answered OK.
        {
            DriveSourceScope drives([] { return std::vector<platform::DriveLine>{}; });
            ModalAnswer answer([](QDialog&) { return 1; });
            QTest::mouseClick(f.bCreate, Qt::LeftButton);
        }
        QCOMPARE(presenter->boxes.size(), std::size_t{1});
        QCOMPARE(presenter->boxes[0].caption, QStringLiteral("Warning"));
        QCOMPARE(presenter->boxes[0].text, QStringLiteral("No SD card found.\nConnect a card reader with the SD card"));
        // A file that is no picture.
        QFile broken(folder->file(QStringLiteral("broken.bmp")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        OpenPicture(f, broken.fileName());
        QCOMPARE(presenter->boxes.size(), std::size_t{2});
        QVERIFY2(presenter->boxes[1].text.startsWith(QStringLiteral("Cannot read the file")),
                 qPrintable(presenter->boxes[1].text));
    }

    void driveDialog() {
        auto mount = [](const char* point, const char* device, platform::DriveType kind, const char* label,
                        std::uint64_t capacity) {
            platform::MountedDrive m;
            m.entry = platform::MountEntry{point, "vfat", "/dev/x", false, device};
            m.type = kind;
            m.writable = true;
            m.label = label;
            m.capacity = capacity;
            return m;
        };
        const std::vector<platform::DriveLine> lines = platform::BuildMountDriveLines(
            {mount("/media/someone/VODOR", "8:17", platform::DriveRemovable, "VODOR", 7948206080ull),
             mount("/mnt/backup", "8:1", platform::DriveFixed, "", 1000204886016ull),
             mount("/mnt/tiny", "8:33", platform::DriveRemovable, "", 512)},
            "/home/user");
        DriveSourceScope drives([lines] { return lines; });
        TForm2& d = *windows->form2;
        d.show();
        QCOMPARE(d.StaticText1->text(),
                 QStringLiteral("Please connect a card reader with the SD card and choose it below"));
        QCOMPARE(d.Label1->text(), QStringLiteral("SD card:"));
        QCOMPARE(d.cbFlash->itemText(0), QStringLiteral(" /media/someone/VODOR     Removable disk (VODOR, 7.4 GB)"));
        QCOMPARE(d.cbFlash->itemText(1), QStringLiteral(" /mnt/tiny     Removable disk (512 B)"));
        QCOMPARE(d.cbFlash->itemText(2), QStringLiteral(" /mnt/backup     Hard disk (931.5 GB)"));
        QVERIFY2(d.cbFlash->boxText().endsWith(QStringLiteral("Removable disk (VODOR, 7.4 GB)")) ||
                     d.cbFlash->boxText().endsWith(QStringLiteral("Removable disk")),
                 qPrintable(d.cbFlash->boxText()));
        QCOMPARE(Russian(&d), QStringList());
        Save(&d, "drive_dialog.png");
        // The question before a fixed disk, in English, and Qt's own buttons.
        d.cbFlash->setCurrentIndex(2);
        QTest::mouseClick(d.bOk, Qt::LeftButton);
        QCOMPARE(presenter->questions.size(), std::size_t{1});
        QCOMPARE(presenter->questions[0].text,
                 QStringLiteral("The chosen drive “/mnt/backup” (Hard disk) is not a removable disk.\n"
                                "Write the logo to it all the same?"));
        d.hide();
    }
};

int main(int argc, char** argv) {
    TavoletApplication application(argc, argv);
    EnglishWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "EnglishWindowTest.moc"
