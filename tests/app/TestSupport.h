#pragma once

#include "app/Dialogs.h"
#include "app/Flash.h"
#include "app/Main.h"
#include "app/MessageBoxes.h"
#include "platform/Drives.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tavolet::testing {

// Records the boxes instead of showing them.
class RecordingPresenter final : public MessagePresenter {
public:
    RecordingPresenter() { previous_ = SetMessagePresenter(this); }
    ~RecordingPresenter() override { SetMessagePresenter(previous_); }
    void present(const MessageBoxRequest& request) override { boxes.push_back(request); }
    bool ask(const MessageBoxRequest& request) override {
        questions.push_back(request);
        return answer;
    }
    std::vector<MessageBoxRequest> boxes;
    std::vector<MessageBoxRequest> questions;
    bool answer = false;  // what every question is answered

private:
    MessagePresenter* previous_ = nullptr;
};

// The models the window tests use, in list order (item 1 is the first).
inline const char* const kTestCatalogue =
    "Two 600x800:600:800:4:0:0:200:700:200:40\n"             // 1: two logos, message area
    "One 300x400 package:300:400:2:1:262144:10:350:100:5\n"  // 2: one logo, flat message area
    "No message width:600:800:4:0:0:10:10:0:40\n"            // 3
    "No message height:600:800:4:0:0:10:10:40:0\n"           // 4
    "Depth five:600:800:5:0:0:0:0:0:0\n"                     // 5: no framebuffer layout
    "Tiny 1bpp package:240:320:1:8:65536:20:290:200:24\n"    // 6
    "Small 40x30:40:30:8:0:0:0:0:0:0\n";                     // 7: no message area

enum Model { kTwo = 1, kOne, kNoWidth, kNoHeight, kDepthFive, kTinyPackage, kSmall };

// A temporary folder holding devices.ini, made the current folder while it lives.
class CatalogueFolder {
public:
    explicit CatalogueFolder(const char* catalogue = kTestCatalogue) {
        previous_ = QDir::currentPath();
        QFile file(dir_.filePath(QStringLiteral("devices.ini")));
        if (file.open(QIODevice::WriteOnly)) file.write(catalogue);
        file.close();
        QDir::setCurrent(dir_.path());
    }
    ~CatalogueFolder() { QDir::setCurrent(previous_); }
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

// Both windows as start-up makes them, with the globals pointing at them,
// and the main window shown (offscreen) as the event loop would show it.
struct Windows {
    Windows() {
        // The window remembers its zoom, size and folder: not the user's, and
        // each test starts without any.
        QStandardPaths::setTestModeEnabled(true);
        QSettings(QStringLiteral("Tavolet"), QStringLiteral("Tavolet")).clear();
        form1 = std::make_unique<TForm1>();
        Form1 = form1.get();
        form2 = std::make_unique<TForm2>(form1.get());
        Form2 = form2.get();
        form1->show();
    }
    ~Windows() {
        Form2 = nullptr;
        Form1 = nullptr;
        form2.reset();
        form1.reset();
    }
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
};

// Puts a runner in place for the life of the object.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(FileDialogRunner runner) { previous_ = SetFileDialogRunner(std::move(runner)); }
    ~FileDialogAnswer() { SetFileDialogRunner(std::move(previous_)); }

private:
    FileDialogRunner previous_;
};

class ModalAnswer {
public:
    explicit ModalAnswer(ModalRunner runner) { previous_ = SetModalRunner(std::move(runner)); }
    ~ModalAnswer() { SetModalRunner(std::move(previous_)); }

private:
    ModalRunner previous_;
};

class DriveSourceScope {
public:
    explicit DriveSourceScope(DriveSource source) { previous_ = SetDriveSource(std::move(source)); }
    ~DriveSourceScope() { SetDriveSource(std::move(previous_)); }

private:
    DriveSource previous_;
};

// Chooses item `index` of cbName with the keyboard, as a user would.
inline void ChooseModel(TForm1& form, int index) {
    for (int guard = 0; form.cbName->currentIndex() < index && guard < 300; ++guard) {
        QTest::keyClick(form.cbName, Qt::Key_Down);
    }
    for (int guard = 0; form.cbName->currentIndex() > index && guard < 300; ++guard) {
        QTest::keyClick(form.cbName, Qt::Key_Up);
    }
}

// A picture with a horizontal gray ramp, saved in `format` ("BMP", "JPG").
inline QString MakePicture(const QString& path, int width, int height, const char* format = "BMP") {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int gray = width > 1 ? x * 255 / (width - 1) : 128;
            image.setPixel(x, y, qRgb(gray, (gray + y) % 256, 255 - gray));
        }
    }
    image.save(path, format);
    return path;
}

inline QString MakeSolidPicture(const QString& path, int width, int height, QRgb color) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(color);
    image.save(path, "BMP");
    return path;
}

// Opens `path` through bOpen with the file dialog answered.
// Saves `widget` as `name` (a PNG) in the build folder's screenshots, or in
// its `subfolder`, for a person to look at, once pending paints are done.
inline bool SaveScreenshot(QWidget* widget, const QString& name, const QString& subfolder = {}) {
    QCoreApplication::processEvents();
    QString folder = QStringLiteral(TAVOLET_BINARY_DIR "/screenshots");
    if (!subfolder.isEmpty()) folder += QLatin1Char('/') + subfolder;
    return QDir().mkpath(folder) && widget->grab().save(folder + QLatin1Char('/') + name, "PNG");
}

inline void OpenPicture(TForm1& form, const QString& path) {
    FileDialogAnswer answer([path](QFileDialog&) { return path; });
    QTest::mouseClick(form.bOpen, Qt::LeftButton);
}

inline std::filesystem::path ToFsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

inline platform::DriveLine Drive(const std::string& text, const std::filesystem::path& root, platform::DriveType type) {
    platform::DriveLine line{text, root};
    line.type = type;
    line.name = root.string();
    return line;
}

// What the window tests share: the catalogue folder made current, the boxes
// recorded, both windows shown. StartWindows() in init(), StopWindows() in
// cleanup().
class WindowTest : public QObject {
protected:
    void StartWindows(const char* catalogue = kTestCatalogue) {
        folder = std::make_unique<CatalogueFolder>(catalogue);
        presenter = std::make_unique<RecordingPresenter>();
        windows = std::make_unique<Windows>();
    }
    void StopWindows() {
        windows.reset();
        presenter.reset();
        folder.reset();
    }

    TForm1& form() { return *windows->form1; }

    QString Picture(const QString& name, int width, int height) {
        return MakePicture(folder->file(name), width, height,
                           name.endsWith(QStringLiteral("jpg"), Qt::CaseInsensitive) ? "JPG" : "BMP");
    }

    std::unique_ptr<CatalogueFolder> folder;
    std::unique_ptr<RecordingPresenter> presenter;
    std::unique_ptr<Windows> windows;
};

// The window tests that write: a card folder in a faked drive list, and the
// create command with the drive dialog answered. StartWindows() and
// StartCard() in init(), StopCard() in cleanup().
class CardWindowTest : public WindowTest {
protected:
    // The drive list holds `before`, then the card, a removable drive.
    void StartCard(std::vector<platform::DriveLine> before = {}) {
        dialogsShown = 0;
        cardDir = std::make_unique<QTemporaryDir>();
        card = ToFsPath(cardDir->path());
        before.push_back(Drive(" " + card.string() + "     Сменный диск", card, platform::DriveRemovable));
        source = std::make_unique<DriveSourceScope>([lines = std::move(before)] { return lines; });
    }
    void StopCard() {
        source.reset();
        StopWindows();
        cardDir.reset();
    }

    // Answers the card drive dialog: picks line `line` with the keyboard and
    // presses OK, or leaves with `how` ("cancel", "esc", "close").
    ModalRunner Answer(int line, QString how = QStringLiteral("ok")) {
        return [this, line, how](QDialog& dialog) {
            ++dialogsShown;
            auto& drives = static_cast<TForm2&>(dialog);
            drives.show();
            QTest::keyClick(drives.cbFlash, Qt::Key_Home);  // count from the first line
            for (int i = 0; i < line; ++i) QTest::keyClick(drives.cbFlash, Qt::Key_Down);
            if (how == QLatin1String("ok")) QTest::mouseClick(drives.bOk, Qt::LeftButton);
            if (how == QLatin1String("cancel")) QTest::mouseClick(drives.bCancel, Qt::LeftButton);
            if (how == QLatin1String("esc")) QTest::keyClick(drives.cbFlash, Qt::Key_Escape);
            if (how == QLatin1String("close")) drives.close();
            return dialog.isVisible() ? 0 : dialog.result();
        };
    }

    // The create command with the drive dialog answered.
    void Create(int line = 1, const QString& how = QStringLiteral("ok")) {
        ModalAnswer answer(Answer(line, how));
        QTest::mouseClick(form().bCreate, Qt::LeftButton);
    }

    std::unique_ptr<QTemporaryDir> cardDir;
    std::filesystem::path card;
    std::unique_ptr<DriveSourceScope> source;
    int dialogsShown = 0;
};

}  // namespace tavolet::testing
