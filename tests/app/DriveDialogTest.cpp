#include "TestSupport.h"
#include "app/CardDriveDialog.h"
#include "app/MessageBoxes.h"
#include "app/Texts.h"
#include "translations/Translations.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

using namespace tavolet;
using platform::DriveLine;
using platform::DriveType;
using testing::RecordingPresenter;
using testing::SaveScreenshot;

namespace {

// 'E' becomes the root "E:\", which SelectedDriveRoot() gives back, and the shorter "E:", which
// the row shows. Label and capacity stay empty, so such a row has no brackets.
DriveLine Letter(char letter, DriveType kind) {
    return {std::string(1, letter) + ":\\", std::string(1, letter) + ":", kind, {}, {}, true};
}

// A mount point is both the root and the shown name. An empty label or a missing capacity leaves
// that part out of the row.
DriveLine Mount(const std::string& point, DriveType kind, std::string label = {},
                std::optional<std::uint64_t> capacity = std::nullopt) {
    return {point, point, kind, std::move(label), capacity, true};
}

// A card whose file system takes no writes (the lock switch on).
DriveLine Locked(DriveLine line) {
    // The line came in by value, so the caller's own line keeps its state and Locked(Mount(...))
    // can stand directly in a data row.
    line.readOnly = true;
    return line;
}

// What the table tests store in a row.
using Drives = std::vector<DriveLine>;

}  // namespace

// Lets a QVariant hold a whole drive list, which addColumn<Drives> and QFETCH need. The macro
// specializes a global Qt template, so it has to stay outside the unnamed namespace.
Q_DECLARE_METATYPE(Drives)

class DriveDialogTest : public QObject {
    Q_OBJECT

private:
    // What the next listing returns. A change here reaches the dialog only when it lists again,
    // that is when it is shown or its list is opened.
    Drives drives;
    int listings = 0;
    // Declared before `dialog`, so it is destroyed after the dialog that was given a reference to
    // it.
    RecordingPresenter presenter;
    std::unique_ptr<CardDriveDialog> dialog;

    // What the folder dialog answers, and how it was set up.
    QString folderChosen;
    int foldersAsked = 0;
    QFileDialog::FileMode folderMode = QFileDialog::AnyFile;
    bool onlyFolders = false;
    QString folderTitle;
    QString folderShownFirst;

    // A fresh dialog, so that its texts are in the language of the moment.
    CardDriveDialog& Make() {
        WindowServices services;
        services.messages = &presenter;
        services.listDrives = [this] {
            ++listings;
            return drives;
        };
        services.chooseFile = [this](QFileDialog& chooser) {
            ++foldersAsked;
            folderMode = chooser.fileMode();
            onlyFolders = chooser.testOption(QFileDialog::ShowDirsOnly);
            folderTitle = chooser.windowTitle();
            folderShownFirst = chooser.directory().path();
            return folderChosen;
        };
        dialog = std::make_unique<CardDriveDialog>(services);
        return *dialog;
    }
    QComboBox* List() { return dialog->findChild<QComboBox*>(QStringLiteral("driveList")); }
    QPushButton* Button(QDialogButtonBox::StandardButton which) {
        return dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(which);
    }

private slots:
    void init() {
        InstallTranslations(platform::Language::Russian);
        listings = 0;
        folderChosen.clear();
        foldersAsked = 0;
        presenter.boxes.clear();
        presenter.questions.clear();
        presenter.answer = false;
        drives = {Letter('C', platform::DriveFixed), Letter('E', platform::DriveRemovable),
                  Letter('F', platform::DriveRemote)};
    }
    void cleanup() {
        dialog.reset();
        InstallTranslations(platform::Language::Russian);
    }

    void controls() {
        CardDriveDialog& d = Make();
        QCOMPARE(d.windowTitle(), QStringLiteral("Tavolet"));
        QVERIFY(d.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(d.layout());
        QCOMPARE(d.findChild<QLabel*>(QStringLiteral("promptLabel"))->text(),
                 QStringLiteral("Пожалуйста подключите кард-ридер с SD-картой и укажите путь к ней"));
        QCOMPARE(d.findChild<QLabel*>(QStringLiteral("cardLabel"))->text(), QStringLiteral("SD-карта:"));
        QVERIFY(!List()->isEditable());
        QVERIFY(Button(QDialogButtonBox::Ok) && Button(QDialogButtonBox::Cancel));
        QCOMPARE(listings, 0);  // nothing is listed before the dialog is shown
        QVERIFY(!d.SelectedDrive());
        d.show();
        QVERIFY(Button(QDialogButtonBox::Ok)->isDefault());
        QCOMPARE(listings, 1);
        QCOMPARE(List()->count(), 4);  // the drives, then any other folder
        QCOMPARE(List()->itemText(3), QStringLiteral("Другая папка…"));
        QCOMPARE(d.SelectedDriveRoot(), std::filesystem::path("E:\\"));
        QVERIFY(*d.SelectedDrive() == drives[1]);
    }

    // Each line from the data: name, kind in the run's language, label, size.
    void linesFormattedFromData_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<Drives>("lines");
        QTest::addColumn<QString>("shown");
        const auto removable = platform::DriveRemovable;
        QTest::newRow("card with label and size")
            << false << Drives{Mount("/media/user/CARD", removable, "VODOR CARD", 7948206080ull)}
            << QStringLiteral("/media/user/CARD — Сменный диск (VODOR CARD, 7,4 ГБ)");
        QTest::newRow("size only") << false << Drives{Mount("/mnt/sd", removable, {}, 31914983424ull)}
                                   << QStringLiteral("/mnt/sd — Сменный диск (29,7 ГБ)");
        QTest::newRow("label only") << false << Drives{Mount("/net", platform::DriveRemote, "SHARE")}
                                    << QStringLiteral("/net — Сетевой диск (SHARE)");
        QTest::newRow("drive letter, nothing known")
            << false << Drives{Letter('C', platform::DriveFixed)} << QStringLiteral("C: — Жесткий диск");
        QTest::newRow("RAM disk") << false << Drives{Mount("/tmp", platform::DriveRamdisk, {}, 1099511627776ull)}
                                  << QStringLiteral("/tmp — RAM-диск (1,0 ТБ)");
        QTest::newRow("CD-ROM") << false << Drives{Letter('D', platform::DriveCdrom)} << QStringLiteral("D: — CD-ROM");
        QTest::newRow("unknown kind") << false << Drives{Letter('Z', static_cast<DriveType>(9))}
                                      << QStringLiteral("Z: — (?)");
        QTest::newRow("English card") << true
                                      << Drives{Mount("/media/user/CARD", removable, "VODOR CARD", 7948206080ull)}
                                      << QStringLiteral("/media/user/CARD — Removable disk (VODOR CARD, 7.4 GB)");
        QTest::newRow("English hard disk")
            << true << Drives{Mount("/mnt/backup", platform::DriveFixed, {}, 1000204886016ull)}
            << QStringLiteral("/mnt/backup — Hard disk (931.5 GB)");
        QTest::newRow("English network drive")
            << true << Drives{Letter('H', platform::DriveRemote)} << QStringLiteral("H: — Network drive");
        QTest::newRow("read-only card") << false
                                        << Drives{Locked(Mount("/media/user/CARD", removable, "VODOR", 7948206080ull))}
                                        << QStringLiteral(
                                               "/media/user/CARD — Сменный диск (VODOR, 7,4 ГБ, только чтение)");
        QTest::newRow("read-only, nothing else known") << false << Drives{Locked(Letter('D', platform::DriveCdrom))}
                                                       << QStringLiteral("D: — CD-ROM (только чтение)");
        QTest::newRow("English read-only card")
            << true << Drives{Locked(Mount("/media/user/CARD", removable, "VODOR", 7948206080ull))}
            << QStringLiteral("/media/user/CARD — Removable disk (VODOR, 7.4 GB, read-only)");
    }
    void linesFormattedFromData() {
        QFETCH(bool, english);
        QFETCH(Drives, lines);
        QFETCH(QString, shown);
        if (english) InstallTranslations(platform::Language::English);
        drives = lines;
        CardDriveDialog& d = Make();
        d.show();
        // As wide as a real screen lets it be: the test screen's 800 points
        // would shorten the longer lines.
        d.resize(List()->fontMetrics().horizontalAdvance(shown) + 200, d.height());
        QCoreApplication::processEvents();
        QCOMPARE(List()->count(), 2);
        QCOMPARE(List()->itemText(0), shown);
        QCOMPARE(List()->itemData(0, Qt::ToolTipRole).toString(), shown);
    }

    // A mount point too long for the box loses its middle, in the closed box
    // and in the open list; the whole line is the tooltip. A wider dialog
    // shows it whole.
    void longMountPointIsShortenedInTheMiddle() {
        // 19 + 120 + 6 = 145 characters, with a recognizable start and end around the part that
        // may be cut.
        const std::string point = "/run/media/someone/" + std::string(120, 'x') + "/VODOR";
        drives = {Mount(point, platform::DriveRemovable, {}, 31914983424ull), Mount("/mnt/sd", platform::DriveFixed)};
        const QString whole = QString::fromStdString(point) + QStringLiteral(" — Сменный диск (29,7 ГБ)");
        CardDriveDialog& d = Make();
        d.show();
        QComboBox* list = List();
        const QString shown = list->itemText(0);
        // The cut falls inside the path: its start, its last folder, the kind and the size must
        // all survive, since they tell the drives apart.
        QVERIFY2(shown.startsWith(QStringLiteral("/run")) && shown.contains(QStringLiteral("…")) &&
                     shown.endsWith(QStringLiteral("/VODOR — Сменный диск (29,7 ГБ)")),
                 qPrintable(shown));
        QVERIFY(list->fontMetrics().horizontalAdvance(shown) < list->width());
        QCOMPARE(list->itemData(0, Qt::ToolTipRole).toString(), whole);
        // The first line is the single removable drive and so was preselected; that is why the
        // closed box shows its tooltip without a pick here.
        QCOMPARE(list->toolTip(), whole);                                       // the chosen line, in the closed box
        QCOMPARE(list->itemText(1), QStringLiteral("/mnt/sd — Жесткий диск"));  // short lines stay whole
        QVERIFY(SaveScreenshot(&d, QStringLiteral("drive_dialog.png")));
        list->showPopup();
        QVERIFY(list->view()->isVisible());
        // The open list reads the same model as the closed box, so it shows the same shortened
        // text.
        QCOMPARE(list->view()->model()->index(0, 0).data().toString(), shown);
        // The view must be wider than the text, or the open list would cut the line a second time.
        QVERIFY(list->view()->minimumWidth() > list->fontMetrics().horizontalAdvance(shown));
        QVERIFY(SaveScreenshot(list->view()->window(), QStringLiteral("drive_dialog_list.png")));
        list->hidePopup();
        // The 400 points on top of the text leave room for what stands beside it in the dialog.
        d.resize(list->fontMetrics().horizontalAdvance(whole) + 400, d.height());
        QCoreApplication::processEvents();
        QCOMPARE(list->itemText(0), whole);
    }

    // Only a single removable drive is picked for the user, never a fixed disk.
    void preselection_data() {
        QTest::addColumn<Drives>("lines");
        // The expected index in `lines`, or -1 when no row may be chosen.
        QTest::addColumn<int>("chosen");
        const DriveLine c = Letter('C', platform::DriveFixed), e = Letter('E', platform::DriveRemovable),
                        g = Letter('G', platform::DriveRemovable), h = Letter('H', platform::DriveRemote);
        // In {c, e, h} the removable drive is second, hence index 1.
        QTest::newRow("the one removable after a fixed disk") << Drives{c, e, h} << 1;
        QTest::newRow("only the card") << Drives{e} << 0;
        QTest::newRow("two removable") << Drives{c, e, g} << -1;
        QTest::newRow("fixed and network only") << Drives{c, h} << -1;
        QTest::newRow("nothing") << Drives{} << -1;
        const DriveLine locked = Locked(Letter('F', platform::DriveRemovable));
        // A locked card is not preselected even when it is the only removable drive.
        QTest::newRow("only a read-only card") << Drives{c, locked} << -1;
        // A locked card still counts as a removable drive: e is the only writable one here, yet
        // with two cards the choice is left to the user.
        QTest::newRow("a read-only card and another") << Drives{c, locked, e} << -1;
    }
    void preselection() {
        QFETCH(Drives, lines);
        QFETCH(int, chosen);
        drives = lines;
        CardDriveDialog& d = Make();
        d.show();
        QCOMPARE(List()->currentIndex(), chosen);
        // SelectedDrive() has to be null exactly when the list has no current row.
        QCOMPARE(d.SelectedDrive() != nullptr, chosen >= 0);
        // Another pick is forgotten when the dialog is shown again.
        if (!lines.empty()) List()->setCurrentIndex(static_cast<int>(lines.size()) - 1);
        // For {c, e, h} the pick above moved to index 2, and showing the dialog again must bring
        // back 1. Opening the list, by contrast, keeps the pick.
        d.hide();
        d.show();
        QCOMPARE(List()->currentIndex(), chosen);
    }

    // OK with nothing chosen: a listed drive is to be chosen, an empty list
    // means no card; either way the dialog stays open.
    void okWithoutADrive_data() {
        QTest::addColumn<Drives>("lines");
        QTest::addColumn<QString>("warning");
        QTest::newRow("drives listed") << Drives{Letter('C', platform::DriveFixed),
                                                 Letter('E', platform::DriveRemovable),
                                                 Letter('G', platform::DriveRemovable)}
                                       << QStringLiteral("Выберите SD-карту в списке.");
        QTest::newRow("no drive") << Drives{}
                                  << QStringLiteral("SD-карта не найдена.\nПодключите кард-ридер с SD-картой");
    }
    void okWithoutADrive() {
        QFETCH(Drives, lines);
        QFETCH(QString, warning);
        drives = lines;
        CardDriveDialog& d = Make();
        d.show();
        QTest::mouseClick(Button(QDialogButtonBox::Ok), Qt::LeftButton);
        QTest::keyClick(List(), Qt::Key_Return);
        QVERIFY(d.isVisible());
        QVERIFY(presenter.questions.empty());
        QCOMPARE(presenter.boxes.size(), std::size_t{2});
        for (const MessageBoxRequest& box : presenter.boxes) {
            QCOMPARE(box.icon, MessageIcon::Warning);
            QCOMPARE(box.caption, QStringLiteral("Предупреждение"));
            QCOMPARE(box.text, warning);
        }
        // A card plugged in meanwhile turns up when the list is opened.
        drives.push_back(Mount("/media/card", platform::DriveRemovable));
        List()->showPopup();
        List()->hidePopup();
        List()->setCurrentIndex(List()->count() - 2);  // before the other folder
        QTest::mouseClick(Button(QDialogButtonBox::Ok), Qt::LeftButton);
        QVERIFY(d.isHidden());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.SelectedDriveRoot(), std::filesystem::path("/media/card"));
    }

    // A drive that is not removable is taken only after a yes; No (the
    // default button) keeps the dialog open for another choice.
    void confirmationForDrivesThatAreNotRemovable_data() {
        QTest::addColumn<bool>("english");
        // Passed as an int, so that the code 9, which has no name, can be a row like the named
        // kinds.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("question");  // empty: not asked
        // Each Russian row fills %1 with the kind's name as the list shows it.
        const QString ru = QStringLiteral(
            "Выбранный диск «/mnt/some/long/place» (%1) не является сменным диском.\n"
            "Всё равно записать заставку на него?");
        // The answer is No here, so a question asked by mistake would also leave the dialog open
        // and fail the row twice over.
        QTest::newRow("removable: not asked") << false << int(platform::DriveRemovable) << false << QString();
        QTest::newRow("fixed, No") << false << int(platform::DriveFixed) << false
                                   << ru.arg(QStringLiteral("Жесткий диск"));
        QTest::newRow("fixed, Yes") << false << int(platform::DriveFixed) << true
                                    << ru.arg(QStringLiteral("Жесткий диск"));
        QTest::newRow("network, No") << false << int(platform::DriveRemote) << false
                                     << ru.arg(QStringLiteral("Сетевой диск"));
        QTest::newRow("CD-ROM, Yes") << false << int(platform::DriveCdrom) << true << ru.arg(QStringLiteral("CD-ROM"));
        QTest::newRow("RAM disk, No") << false << int(platform::DriveRamdisk) << false
                                      << ru.arg(QStringLiteral("RAM-диск"));
        QTest::newRow("unknown code, No") << false << 9 << false << ru.arg(QStringLiteral("(?)"));
        QTest::newRow("English, fixed, Yes")
            << true << int(platform::DriveFixed) << true
            << QStringLiteral(
                   "The chosen drive “/mnt/some/long/place” (Hard disk) is not a removable disk.\n"
                   "Write the logo to it all the same?");
    }
    void confirmationForDrivesThatAreNotRemovable() {
        QFETCH(bool, english);
        QFETCH(int, kind);
        QFETCH(bool, answer);
        QFETCH(QString, question);
        if (english) InstallTranslations(platform::Language::English);
        drives = {Mount("/mnt/some/long/place", static_cast<DriveType>(kind))};
        presenter.answer = answer;
        CardDriveDialog& d = Make();
        d.show();
        // Needed for the kinds that are not preselected; for the removable drive this row is
        // already the current one.
        List()->setCurrentIndex(0);
        QTest::keyClick(List(), Qt::Key_Return);
        QCOMPARE(presenter.questions.size(), std::size_t(question.isEmpty() ? 0 : 1));
        if (!question.isEmpty()) {
            // The flag marks a request as a question to be answered, unlike the plain warnings in
            // `boxes`.
            QVERIFY(presenter.questions[0].question);
            QCOMPARE(presenter.questions[0].caption,
                     english ? QStringLiteral("Warning") : QStringLiteral("Предупреждение"));
            QCOMPARE(presenter.questions[0].text, question);
        }
        QVERIFY(presenter.boxes.empty());
        // Taken when nothing was asked or the answer was yes. "fixed, No" has a question and a
        // false answer, so the dialog must still be visible.
        const bool taken = question.isEmpty() || answer;
        QCOMPARE(d.isHidden(), taken);
        if (taken) QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    // A read-only drive is refused with the text a failed write gives; the
    // dialog stays open for another choice.
    void readOnlyDriveIsRefused_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("warning");
        // The card folder on the line after the text.
        QTest::newRow("Russian") << false
                                 << QStringLiteral(
                                        "Ошибка создания файла.\nВозможно, SD-карта защищена от записи\n"
                                        "Папка карты: /media/user/CARD");
        QTest::newRow("English") << true
                                 << QStringLiteral(
                                        "Cannot create the file.\nThe SD card may be write-protected\n"
                                        "Card folder: /media/user/CARD");
    }
    void readOnlyDriveIsRefused() {
        QFETCH(bool, english);
        QFETCH(QString, warning);
        if (english) InstallTranslations(platform::Language::English);
        drives = {Locked(Mount("/media/user/CARD", platform::DriveRemovable, "VODOR", 7948206080ull)),
                  Letter('C', platform::DriveFixed)};
        CardDriveDialog& d = Make();
        d.show();
        QCOMPARE(List()->currentIndex(), -1);  // the only card, but locked: not preselected
        List()->setCurrentIndex(0);
        QCOMPARE(List()->toolTip(),
                 english ? QStringLiteral("/media/user/CARD — Removable disk (VODOR, 7.4 GB, read-only)")
                         : QStringLiteral("/media/user/CARD — Сменный диск (VODOR, 7,4 ГБ, только чтение)"));
        if (!english) {
            d.resize(List()->fontMetrics().horizontalAdvance(List()->toolTip()) + 200, d.height());
            QVERIFY(SaveScreenshot(&d, QStringLiteral("drive_dialog_read_only.png")));
            QCOMPARE(List()->itemText(0), List()->toolTip());
        }
        QTest::mouseClick(Button(QDialogButtonBox::Ok), Qt::LeftButton);
        QTest::keyClick(List(), Qt::Key_Return);
        QVERIFY(d.isVisible());
        QVERIFY(presenter.questions.empty());
        QCOMPARE(presenter.boxes.size(), std::size_t{2});
        for (const MessageBoxRequest& box : presenter.boxes) {
            QCOMPARE(box.icon, MessageIcon::Warning);
            QCOMPARE(box.caption, english ? QStringLiteral("Warning") : QStringLiteral("Предупреждение"));
            QCOMPARE(box.text, warning);
        }
        QCOMPARE(d.SelectedDriveRoot(), std::filesystem::path("/media/user/CARD"));
        // The lock switched off: the card is taken.
        drives[0].readOnly = false;
        List()->showPopup();
        List()->hidePopup();
        QTest::mouseClick(Button(QDialogButtonBox::Ok), Qt::LeftButton);
        QVERIFY(d.isHidden());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(presenter.boxes.size(), std::size_t{2});
        QCOMPARE(d.SelectedDriveRoot(), std::filesystem::path("/media/user/CARD"));
    }

    void results_data() {
        // Names the way of closing; the matching branch in results() acts on it. A new row needs a
        // branch there too.
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("OK button") << QStringLiteral("ok") << int(QDialog::Accepted);
        QTest::newRow("Enter") << QStringLiteral("enter") << int(QDialog::Accepted);
        QTest::newRow("Cancel button") << QStringLiteral("cancel") << int(QDialog::Rejected);
        QTest::newRow("Esc") << QStringLiteral("esc") << int(QDialog::Rejected);
        QTest::newRow("close box") << QStringLiteral("close") << int(QDialog::Rejected);
    }
    void results() {
        QFETCH(QString, how);
        QFETCH(int, result);
        CardDriveDialog& d = Make();
        d.show();
        if (how == QLatin1String("ok")) QTest::mouseClick(Button(QDialogButtonBox::Ok), Qt::LeftButton);
        // E is preselected and removable, so Enter accepts at once without a warning or a
        // question.
        if (how == QLatin1String("enter")) QTest::keyClick(List(), Qt::Key_Return);
        if (how == QLatin1String("cancel")) QTest::mouseClick(Button(QDialogButtonBox::Cancel), Qt::LeftButton);
        // Sent to the list, which has the dialog as its ancestor: with the list closed, Esc must
        // get through and cancel the dialog.
        if (how == QLatin1String("esc")) QTest::keyClick(List(), Qt::Key_Escape);
        // Closing a visible QDialog rejects it, so the result is the same as for Cancel.
        if (how == QLatin1String("close")) d.close();
        QVERIFY(d.isHidden());
        QCOMPARE(d.result(), result);
        QVERIFY(presenter.boxes.empty() && presenter.questions.empty());
        QCOMPARE(d.SelectedDriveRoot(), std::filesystem::path("E:\\"));  // the list stays after closing
    }

    // The last line opens a folder dialog; the folder chosen there is listed
    // after the drives, with its drive's details, and chosen; it stays while
    // the dialog lives. Cancelled, the choice before comes back.
    void anyFolderThroughTheLastLine() {
        QTemporaryDir base;
        const QString cardPath = base.filePath(QStringLiteral("CARD"));
        const QString folder = cardPath + QStringLiteral("/logos");
        QVERIFY(QDir().mkpath(folder));
        drives = {Mount("/", platform::DriveFixed),
                  Mount(cardPath.toStdString(), platform::DriveRemovable, "VODOR", 7948206080ull)};
        CardDriveDialog& d = Make();
        d.show();
        QCOMPARE(List()->currentIndex(), 1);   // the card
        QTest::keyClick(List(), Qt::Key_End);  // cancelled
        QCOMPARE(foldersAsked, 1);
        QCOMPARE(folderMode, QFileDialog::Directory);
        QVERIFY(onlyFolders);
        QCOMPARE(folderTitle, QStringLiteral("Выберите папку"));
        QCOMPARE(List()->currentIndex(), 1);
        QCOMPARE(List()->count(), 3);

        folderChosen = folder;
        QTest::keyClick(List(), Qt::Key_End);
        QCOMPARE(foldersAsked, 2);
        QCOMPARE(List()->count(), 4);
        QCOMPARE(List()->currentIndex(), 2);
        const QString line = folder + QStringLiteral(" — Сменный диск (VODOR, 7,4 ГБ)");
        QCOMPARE(List()->itemData(2, Qt::ToolTipRole).toString(), line);
        QCOMPARE(List()->toolTip(), line);
        QCOMPARE(List()->itemText(3), QStringLiteral("Другая папка…"));
        QCOMPARE(d.SelectedDriveRoot(), testing::ToFsPath(folder));
        QVERIFY(d.SelectedDrive()->kind == platform::DriveRemovable && !d.SelectedDrive()->mountPoint);
        d.resize(List()->fontMetrics().horizontalAdvance(line) + 200, d.height());
        QVERIFY(SaveScreenshot(&d, QStringLiteral("drive_dialog_other_folder.png")));

        // Listed again with the drives, still chosen.
        const int listedBefore = listings;
        List()->showPopup();
        QVERIFY(SaveScreenshot(List()->view()->window(), QStringLiteral("drive_dialog_other_folder_list.png")));
        List()->hidePopup();
        QCOMPARE(listings, listedBefore + 1);
        QCOMPARE(List()->count(), 4);
        QCOMPARE(d.SelectedDriveRoot(), testing::ToFsPath(folder));
        // The folder dialog opens where the last folder was; cancelled, that stays chosen.
        folderChosen.clear();
        QTest::keyClick(List(), Qt::Key_End);
        QCOMPARE(QDir(folderShownFirst).canonicalPath(), QDir(folder).canonicalPath());
        QCOMPARE(d.SelectedDriveRoot(), testing::ToFsPath(folder));
        // A listed drive's own root is not listed twice.
        folderChosen = cardPath;
        QTest::keyClick(List(), Qt::Key_End);
        QCOMPARE(List()->count(), 3);
        QCOMPARE(List()->currentIndex(), 1);
        QTest::mouseClick(Button(QDialogButtonBox::Ok), Qt::LeftButton);
        QVERIFY(d.isHidden());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(*d.SelectedDrive() == drives[1]);
        QVERIFY(presenter.boxes.empty() && presenter.questions.empty());
    }

    // A folder is asked about and refused as the drive it lies on would be.
    void anyFolderIsCheckedAsItsDrive_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("question");  // empty: not asked
        QTest::addColumn<QString>("warning");   // empty: none
        QTest::addColumn<bool>("taken");
        const QString ask = QStringLiteral(
            "Выбранный диск «%1» (%2) не является сменным диском.\nВсё равно записать заставку на него?");
        // The refusal names the folder chosen on the line after its text.
        const QString locked =
            QStringLiteral("Ошибка создания файла.\nВозможно, SD-карта защищена от записи\nПапка карты: %1");
        const QString onCard = QStringLiteral("/media/user/CARD/logos");
        const QString onDisk = QStringLiteral("/home/user/for later");
        const QString elsewhere = QStringLiteral("/srv/logos");
        QTest::newRow("on the card") << onCard << false << QString() << QString() << true;
        QTest::newRow("on the hard disk, No")
            << onDisk << false << ask.arg(onDisk, QStringLiteral("Жесткий диск")) << QString() << false;
        QTest::newRow("on the hard disk, Yes")
            << onDisk << true << ask.arg(onDisk, QStringLiteral("Жесткий диск")) << QString() << true;
        QTest::newRow("on a locked card") << QStringLiteral("/media/user/LOCKED/x") << true << QString()
                                          << locked.arg(QStringLiteral("/media/user/LOCKED/x")) << false;
        QTest::newRow("on no drive listed, Yes")
            << elsewhere << true << ask.arg(elsewhere, QStringLiteral("(?)")) << QString() << true;
    }
    void anyFolderIsCheckedAsItsDrive() {
        QFETCH(QString, folder);
        QFETCH(bool, answer);
        QFETCH(QString, question);
        QFETCH(QString, warning);
        QFETCH(bool, taken);
        drives = {Mount("/home", platform::DriveFixed), Mount("/media/user/CARD", platform::DriveRemovable),
                  Locked(Mount("/media/user/LOCKED", platform::DriveRemovable))};
        presenter.answer = answer;
        folderChosen = folder;
        CardDriveDialog& d = Make();
        d.show();
        List()->setCurrentIndex(List()->count() - 1);
        emit List()->activated(List()->currentIndex());  // as a click on the line
        QCOMPARE(d.SelectedDriveRoot(), testing::ToFsPath(folder));
        QTest::keyClick(List(), Qt::Key_Return);
        QCOMPARE(presenter.questions.size(), std::size_t(question.isEmpty() ? 0 : 1));
        if (!question.isEmpty()) QCOMPARE(presenter.questions[0].text, question);
        QCOMPARE(presenter.boxes.size(), std::size_t(warning.isEmpty() ? 0 : 1));
        if (!warning.isEmpty()) QCOMPARE(presenter.boxes[0].text, warning);
        QCOMPARE(d.isHidden(), taken);
        if (taken) QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    void openingTheListMakesItAgain() {
        CardDriveDialog& d = Make();
        d.show();
        QTest::keyClick(List(), Qt::Key_Down);  // with the list closed: no new listing
        QCOMPARE(listings, 1);
        QCOMPARE(d.SelectedDriveRoot(), std::filesystem::path("F:\\"));
        // A card reader plugged in while the dialog is open.
        drives.push_back(Letter('G', platform::DriveRemovable));
        List()->showPopup();
        QCOMPARE(listings, 2);
        QCOMPARE(List()->count(), 5);
        QCOMPARE(List()->itemText(3), QStringLiteral("G: — Сменный диск"));
        List()->hidePopup();
        // The pick made before is kept while its drive is listed.
        QCOMPARE(d.SelectedDriveRoot(), std::filesystem::path("F:\\"));
        drives.erase(drives.begin() + 2);
        List()->showPopup();
        List()->hidePopup();
        QCOMPARE(listings, 3);
        QCOMPARE(List()->count(), 4);
        QVERIFY(!d.SelectedDrive());  // gone, and two cards now: the user picks
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it.
QTEST_MAIN(DriveDialogTest)
#include "DriveDialogTest.moc"
