#include "TestSupport.h"

#include <QFrame>
#include <QLabel>
#include <QAbstractItemView>
#include <QPushButton>
#include <QtTest>

using namespace tavolet;
using namespace tavolet::testing;

namespace {

platform::DriveLine Line(const char* text, const char* root, platform::DriveType type, const char* name = nullptr) {
    platform::DriveLine line{text, root};
    line.type = type;
    line.name = name ? name : std::string(root).substr(0, 2);
    return line;
}

}  // namespace

class DriveDialogTest : public WindowTest {
    Q_OBJECT

private:
    std::vector<platform::DriveLine> drives;
    int listings = 0;
    std::unique_ptr<DriveSourceScope> source;
    TForm2& dialog() { return *windows->form2; }

private slots:
    void init() {
        StartWindows();
        listings = 0;
        drives = {Line(" C:     Жесткий диск", "C:\\", platform::DriveFixed),
                  Line(" E:     Сменный диск", "E:\\", platform::DriveRemovable),
                  Line(" F:     Сетевой диск", "F:\\", platform::DriveRemote)};
        source = std::make_unique<DriveSourceScope>([this] {
            ++listings;
            return drives;
        });
    }
    void cleanup() {
        dialog().hide();
        source.reset();
        StopWindows();
    }

    void controls() {
        TForm2& d = dialog();
        QCOMPARE(d.windowTitle(), QStringLiteral("Tavolet"));
        QCOMPARE(d.size(), QSize(290, 144));
        QCOMPARE(d.minimumSize(), QSize(290, 144));
        QCOMPARE(d.maximumSize(), QSize(290, 144));
        QVERIFY(d.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(d.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(d.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(d.isHidden());
        QCOMPARE(d.parentWidget(), windows->form1.get());
        QCOMPARE(d.font().pixelSize(), 11);
        QCOMPARE(d.Bevel1->geometry(), QRect(8, 8, 273, 97));
        QCOMPARE(d.StaticText1->geometry(), QRect(16, 24, 257, 33));
        QCOMPARE(d.StaticText1->text(),
                 QStringLiteral("Пожалуйста подключите кард-ридер с SD-картой и укажите путь к ней"));
        QVERIFY(d.StaticText1->alignment() & Qt::AlignHCenter);
        QCOMPARE(d.Label1->geometry(), QRect(20, 68, 60, 13));
        QCOMPARE(d.Label1->text(), QStringLiteral("SD-карта:"));
        QVERIFY(d.Label1->font().bold());
        QCOMPARE(d.cbFlash->geometry(), QRect(88, 64, 185, 21));
        QVERIFY(!d.cbFlash->isEditable());
        QCOMPARE(d.bOk->geometry(), QRect(72, 112, 75, 25));
        QCOMPARE(d.bOk->text(), QStringLiteral("OK"));
        QVERIFY(d.bOk->isDefault());
        QCOMPARE(d.bCancel->geometry(), QRect(152, 112, 75, 25));
        QCOMPARE(d.bCancel->text(), QStringLiteral("Cancel"));
        QCOMPARE(d.cbFlash->nextInFocusChain(), d.bOk);
        QCOMPARE(d.bOk->nextInFocusChain(), d.bCancel);
        QCOMPARE(listings, 0);  // nothing is listed before the dialog is shown
    }

    void showingListsTheDrivesAndSelectsTheFirstRemovable() {
        TForm2& d = dialog();
        d.show();
        QCOMPARE(listings, 1);
        QCOMPARE(d.cbFlash->count(), 3);
        QCOMPARE(d.cbFlash->itemText(1), QStringLiteral(" E:     Сменный диск"));
        // The card reader, not the fixed disk listed before it.
        QCOMPARE(d.cbFlash->currentIndex(), 1);
        QCOMPARE(d.SelectedDriveLetter(), 'E');
        QCOMPARE(d.SelectedDriveRoot(), std::filesystem::path("E:\\"));
        QTest::keyClick(d.cbFlash, Qt::Key_Up);  // with the list closed: no rebuild
        QCOMPARE(listings, 1);
        QCOMPARE(d.SelectedDriveLetter(), 'C');
        QCOMPARE(d.SelectedDriveRoot(), std::filesystem::path("C:\\"));
        d.hide();
        // Showing again starts afresh at the first removable drive.
        d.show();
        QCOMPARE(listings, 2);
        QCOMPARE(d.cbFlash->currentIndex(), 1);
    }

    void noRemovableDriveSelectsNothing() {
        drives = {Line(" C:     Жесткий диск", "C:\\", platform::DriveFixed),
                  Line(" D:     CD-ROM", "D:\\", platform::DriveCdrom)};
        TForm2& d = dialog();
        d.show();
        QCOMPARE(d.cbFlash->count(), 2);
        QCOMPARE(d.cbFlash->currentIndex(), -1);
        QCOMPARE(d.SelectedDriveLetter(), '\0');
        // Enter does not pick the fixed disk: it says no card was found.
        QTest::keyClick(d.cbFlash, Qt::Key_Return);
        QVERIFY(d.isVisible());
        QVERIFY(presenter->questions.empty());
        QCOMPARE(presenter->boxes.size(), std::size_t{1});
        QCOMPARE(presenter->boxes[0].text, QString::fromUtf8(kNoCardText));
    }

    // A drive that is not removable is written to only after a yes; No (the
    // default button) keeps the dialog open for another choice.
    void confirmationForDrivesThatAreNotRemovable_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        QTest::newRow("removable: not asked") << int(platform::DriveRemovable) << false << false << true;
        QTest::newRow("fixed, No") << int(platform::DriveFixed) << false << true << false;
        QTest::newRow("fixed, Yes") << int(platform::DriveFixed) << true << true << true;
        QTest::newRow("network, No") << int(platform::DriveRemote) << false << true << false;
        QTest::newRow("CD-ROM, Yes") << int(platform::DriveCdrom) << true << true << true;
        QTest::newRow("RAM disk, No") << int(platform::DriveRamdisk) << false << true << false;
        QTest::newRow("unknown code, No") << 9 << false << true << false;
    }
    void confirmationForDrivesThatAreNotRemovable() {
        QFETCH(int, type);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        const std::string kind = platform::DriveKindText(static_cast<unsigned>(type));
        const std::string text = " /mnt/some/long/place     " + kind;
        drives = {
            Line(text.c_str(), "/mnt/some/long/place", static_cast<platform::DriveType>(type), "/mnt/some/long/place")};
        presenter->answer = answer;
        TForm2& d = dialog();
        d.show();
        d.cbFlash->setCurrentIndex(0);
        QTest::keyClick(d.cbFlash, Qt::Key_Return);
        QCOMPARE(presenter->questions.size(), std::size_t(asked ? 1 : 0));
        if (asked) {
            const MessageBoxRequest& q = presenter->questions[0];
            QVERIFY(q.question);
            QCOMPARE(q.caption, QStringLiteral("Warning"));
            QCOMPARE(q.text,
                     QString::fromStdString("Выбранный диск «/mnt/some/long/place» (" + kind +
                                            ") не является сменным диском.\nВсё равно записать заставку на него?"));
        }
        QVERIFY(presenter->boxes.empty());
        QCOMPARE(d.isHidden(), closed);
        if (closed) QCOMPARE(d.result(), 1);
    }

    void openingTheListRebuildsIt() {
        TForm2& d = dialog();
        d.show();
        QTest::keyClick(d.cbFlash, Qt::Key_Down);
        QCOMPARE(d.cbFlash->currentIndex(), 2);
        // A card reader plugged in while the dialog is open.
        drives.push_back(Line(" G:     Сменный диск", "G:\\", platform::DriveRemovable));
        d.cbFlash->showPopup();
        QCOMPARE(listings, 2);
        QCOMPARE(d.cbFlash->count(), 4);
        QCOMPARE(d.cbFlash->itemText(3), QStringLiteral(" G:     Сменный диск"));
        // The open list is as wide as its longest line, the box keeps its width.
        QVERIFY(d.cbFlash->view()->minimumWidth() >= d.cbFlash->width());
        QCOMPARE(d.cbFlash->width(), 185);
        // The earlier pick is gone: closing without a new one leaves the first card.
        d.cbFlash->hidePopup();
        QCOMPARE(d.cbFlash->currentIndex(), 1);
        QCOMPARE(d.SelectedDriveLetter(), 'E');
        QCOMPARE(d.cbFlash->toolTip(), QStringLiteral(" E:     Сменный диск"));
    }

    void modalResults_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("OK button") << QStringLiteral("ok") << 1;
        QTest::newRow("Enter") << QStringLiteral("enter") << 1;
        QTest::newRow("Cancel button") << QStringLiteral("cancel") << 2;
        QTest::newRow("Esc") << QStringLiteral("esc") << 2;
        QTest::newRow("close box") << QStringLiteral("close") << 2;
    }
    void modalResults() {
        QFETCH(QString, how);
        QFETCH(int, result);
        TForm2& d = dialog();
        d.show();
        if (how == QLatin1String("ok")) QTest::mouseClick(d.bOk, Qt::LeftButton);
        if (how == QLatin1String("enter")) QTest::keyClick(d.cbFlash, Qt::Key_Return);
        if (how == QLatin1String("cancel")) QTest::mouseClick(d.bCancel, Qt::LeftButton);
        if (how == QLatin1String("esc")) QTest::keyClick(d.cbFlash, Qt::Key_Escape);
        if (how == QLatin1String("close")) d.close();
        QVERIFY(d.isHidden());
        QCOMPARE(d.result(), result);
        QVERIFY(presenter->boxes.empty());
    }

    void okWithNoDriveStaysOpen() {
        drives.clear();
        TForm2& d = dialog();
        d.show();
        QCOMPARE(d.cbFlash->count(), 0);
        QCOMPARE(d.SelectedDriveLetter(), '\0');
        QVERIFY(d.SelectedDriveRoot().empty());
        QTest::mouseClick(d.bOk, Qt::LeftButton);
        QVERIFY(d.isVisible());
        QCOMPARE(presenter->boxes.size(), std::size_t{1});
        QCOMPARE(presenter->boxes[0].caption, QStringLiteral("Warning"));
        QCOMPARE(presenter->boxes[0].icon, MessageIcon::Warning);
        QCOMPARE(presenter->boxes[0].text, QString::fromUtf8(kNoCardText));
        // Plugged in meanwhile: the next opening of the list finds it.
        drives.push_back(Line(" /media/card     Сменный диск", "/media/card", platform::DriveRemovable, "/media/card"));
        d.cbFlash->showPopup();
        d.cbFlash->hidePopup();
        QTest::mouseClick(d.bOk, Qt::LeftButton);
        QVERIFY(d.isHidden());
        QCOMPARE(d.result(), 1);
        QCOMPARE(d.SelectedDriveRoot(), std::filesystem::path("/media/card"));
        QCOMPARE(d.SelectedDriveLetter(), '/');
    }

    void listStaysAfterClosing() {
        TForm2& d = dialog();
        presenter->answer = true;  // yes, the network drive
        d.show();
        QTest::keyClick(d.cbFlash, Qt::Key_Down);
        QTest::keyClick(d.cbFlash, Qt::Key_Down);
        QTest::mouseClick(d.bOk, Qt::LeftButton);
        drives.clear();  // nothing is listed again until the next showing
        QCOMPARE(presenter->questions.size(), std::size_t{1});
        QCOMPARE(d.SelectedDriveLetter(), 'F');
        QCOMPARE(d.SelectedDriveRoot(), std::filesystem::path("F:\\"));
    }

    void realDriveSourceListsWritableFolders() {
        source.reset();  // the machine's own list
        TForm2& d = dialog();
        d.show();
        QCOMPARE(d.cbFlash->count(), int(d.DriveLines().size()));
        for (const platform::DriveLine& line : d.DriveLines()) {
            if (line.text.ends_with("Сетевой диск")) continue;  // not probed
            QVERIFY(std::filesystem::is_directory(line.root));
        }
    }
};

QTEST_MAIN(DriveDialogTest)
#include "DriveDialogTest.moc"
