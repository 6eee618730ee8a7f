#pragma once

#include "app/CardDriveDialog.h"
#include "app/Controls.h"
#include "app/MainWindow.h"
#include "app/MessageBoxes.h"
#include "app/WindowServices.h"
#include "output/UserMessage.h"
#include "platform/Drives.h"

#include <QComboBox>
#include <QDialogButtonBox>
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
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavolet::testing {

// Records the boxes instead of showing them.
class RecordingPresenter final : public MessagePresenter {
public:
    void present(const MessageBoxRequest& request) override { boxes.push_back(request); }
    bool ask(const MessageBoxRequest& request) override {
        questions.push_back(request);
        return answer;
    }
    int choose(const MessageBoxRequest& request) override {
        boxes.push_back(request);
        if (picks.empty()) return -1;
        const int pick = picks.front();
        picks.erase(picks.begin());
        return pick;
    }
    std::vector<MessageBoxRequest> boxes;
    std::vector<MessageBoxRequest> questions;
    bool answer = false;     // what every question is answered
    std::vector<int> picks;  // the choices taken in the boxes that offer some, in turn; then none
};

// The child of `root` named `name`; the test fails loudly when there is none.
template <typename T = QWidget>
T* Named(const QObject& root, const char* name) {
    T* found = root.findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no %s named %s", T::staticMetaObject.className(), name);
    return found;
}

// The models the window tests use, in list order (item 1 is the first).
inline const char* const kTestCatalogue =
    "Two 600x800:600:800:4:0:0:200:700:200:40\n"             // 1: two logos, message area
    "One 300x400 package:300:400:2:1:262144:10:350:100:5\n"  // 2: one logo, flat message area
    "No message width:600:800:4:0:0:10:10:0:40\n"            // 3
    "No message height:600:800:4:0:0:10:10:40:0\n"           // 4
    "Huge 9000x9000:9000:9000:8:0:0:0:0:0:0\n"               // 5: a frame too large to write
    "Tiny 1bpp package:240:320:1:8:65536:20:290:200:24\n"    // 6
    "Small 40x30:40:30:8:0:0:0:0:0:0\n";                     // 7: no message area

enum Model { kTwo = 1, kOne, kNoWidth, kNoHeight, kUnwritable, kTinyPackage, kSmall };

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

// What the window is given instead of the real dialogs, boxes and drives:
// each answer can be changed while the window lives.
struct FakeServices {
    RecordingPresenter presenter;
    std::function<QString(QFileDialog&)> chooseFile = [](QFileDialog&) { return QString(); };
    std::function<int(QDialog&)> runModal = [](QDialog&) { return int(QDialog::Rejected); };
    std::function<std::vector<platform::DriveLine>()> listDrives = [] { return std::vector<platform::DriveLine>(); };

    WindowServices services() {
        WindowServices s;
        s.messages = &presenter;
        s.chooseFile = [this](QFileDialog& dialog) { return chooseFile(dialog); };
        s.runModal = [this](QDialog& dialog) { return runModal(dialog); };
        s.listDrives = [this] { return listDrives(); };
        return s;
    }
};

// The main window as start-up makes it, at its old first size, shown
// (offscreen) as the event loop would show it.
inline std::unique_ptr<MainWindow> StartWindow(FakeServices& fakes) {
    // The window remembers its zoom, size and folder: not the user's, and
    // each test starts without any.
    QStandardPaths::setTestModeEnabled(true);
    QSettings(QStringLiteral("Tavolet"), QStringLiteral("Tavolet")).clear();
    auto window = std::make_unique<MainWindow>(fakes.services());
    window->resize(851, 698);
    window->show();
    return window;
}

// Chooses item `index` of the model list with the keyboard, as a user would.
inline void ChooseModel(MainWindow& window, int index) {
    auto* list = Named<QComboBox>(window, "modelList");
    for (int guard = 0; list->currentIndex() < index && guard < 300; ++guard) QTest::keyClick(list, Qt::Key_Down);
    for (int guard = 0; list->currentIndex() > index && guard < 300; ++guard) QTest::keyClick(list, Qt::Key_Up);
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

// A photo-like JPEG: colour ramps across and down, and rings about the centre.
inline QString MakePhoto(const QString& path, int width, int height) {
    QImage photo(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int dx = x - width / 2, dy = y - height / 2;
            const int ring = (dx * dx + dy * dy) / (width * 9 / 8) % 256;
            photo.setPixel(x, y, qRgb(x * 255 / (width - 1), ring, y * 255 / (height - 1)));
        }
    }
    photo.save(path, "JPG");
    return path;
}

inline QString MakeSolidPicture(const QString& path, int width, int height, QRgb color) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(color);
    image.save(path, "BMP");
    return path;
}

// Saves `widget` as `name` (a PNG) in the build folder's screenshots, or in
// its `subfolder`, for a person to look at, once pending paints are done.
inline bool SaveScreenshot(QWidget* widget, const QString& name, const QString& subfolder = {}) {
    QCoreApplication::processEvents();
    QString folder = QStringLiteral(TAVOLET_BINARY_DIR "/screenshots");
    if (!subfolder.isEmpty()) folder += QLatin1Char('/') + subfolder;
    return QDir().mkpath(folder) && widget->grab().save(folder + QLatin1Char('/') + name, "PNG");
}

// What is wrong with `label` as a line of one row: empty when its text is
// on one line, whole or cut at its end with "…", within the label.
inline QString OneLineProblem(const ElidedLabel& label) {
    const QString whole = label.text();
    const QString shown = label.ShownText();
    if (label.height() >= 2 * label.fontMetrics().lineSpacing()) return QStringLiteral("taller than a line");
    if (label.fontMetrics().horizontalAdvance(shown) > label.contentsRect().width()) return shown + " is too wide";
    if (shown != whole && !(shown.endsWith(QChar(u'…')) && whole.startsWith(shown.chopped(1)))) {
        return shown + " is not the start of " + whole;
    }
    return {};
}

// Opens `path` through the open button with the file dialog answered.
inline void OpenPicture(MainWindow& window, FakeServices& fakes, const QString& path) {
    fakes.chooseFile = [path](QFileDialog&) { return path; };
    QTest::mouseClick(Named(window, "openButton"), Qt::LeftButton);
    fakes.chooseFile = [](QFileDialog&) { return QString(); };
}

inline std::filesystem::path ToFsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

inline platform::DriveLine Drive(const std::filesystem::path& root, platform::DriveType kind) {
    platform::DriveLine line;
    line.root = root;
    line.name = root.string();
    line.kind = kind;
    return line;
}

// What the window tests share: the catalogue folder made current, the boxes
// recorded, the window shown. StartWindow() in init(), StopWindow() in
// cleanup().
class WindowTest : public QObject {
protected:
    void StartWindow(const char* catalogue = kTestCatalogue) {
        folder = std::make_unique<CatalogueFolder>(catalogue);
        fakes = std::make_unique<FakeServices>();
        window = testing::StartWindow(*fakes);
    }
    void StopWindow() {
        window.reset();
        fakes.reset();
        folder.reset();
    }

    MainWindow& form() { return *window; }
    RecordingPresenter& presenter() { return fakes->presenter; }
    template <typename T = QWidget>
    T* named(const char* name) {
        return Named<T>(*window, name);
    }
    void OpenPicture(const QString& path) { testing::OpenPicture(*window, *fakes, path); }

    QString Picture(const QString& name, int width, int height) {
        return MakePicture(folder->file(name), width, height,
                           name.endsWith(QStringLiteral("jpg"), Qt::CaseInsensitive) ? "JPG" : "BMP");
    }

    std::unique_ptr<CatalogueFolder> folder;
    std::unique_ptr<FakeServices> fakes;
    std::unique_ptr<MainWindow> window;
};

// The window tests that write: a card folder in a faked drive list, and the
// create command with the drive dialog answered. StartWindow() and
// StartCard() in init(), StopCard() in cleanup().
class CardWindowTest : public WindowTest {
protected:
    // The drive list holds `before`, then the card, a removable drive.
    void StartCard(std::vector<platform::DriveLine> before = {}) {
        dialogsShown = 0;
        cardDir = std::make_unique<QTemporaryDir>();
        card = ToFsPath(cardDir->path());
        before.push_back(Drive(card, platform::DriveRemovable));
        fakes->listDrives = [lines = std::move(before)] { return lines; };
    }
    void StopCard() {
        StopWindow();
        cardDir.reset();
    }

    // Answers the card drive dialog: picks line `line` with the keyboard and
    // presses OK, or leaves with `how` ("cancel", "esc", "close").
    std::function<int(QDialog&)> Answer(int line, QString how = QStringLiteral("ok")) {
        return [this, line, how](QDialog& dialog) {
            ++dialogsShown;
            dialog.show();
            auto* list = Named<QComboBox>(dialog, "driveList");
            auto* buttons = Named<QDialogButtonBox>(dialog, "buttonBox");
            QTest::keyClick(list, Qt::Key_Home);  // count from the first line
            for (int i = 0; i < line; ++i) QTest::keyClick(list, Qt::Key_Down);
            if (how == QLatin1String("ok")) QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            if (how == QLatin1String("cancel")) {
                QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            }
            if (how == QLatin1String("esc")) QTest::keyClick(list, Qt::Key_Escape);
            if (how == QLatin1String("close")) dialog.close();
            return dialog.isVisible() ? 0 : dialog.result();
        };
    }

    // The create command with the drive dialog answered.
    void Create(int line = 1, const QString& how = QStringLiteral("ok")) {
        fakes->runModal = Answer(line, how);
        QTest::mouseClick(named("createButton"), Qt::LeftButton);
        fakes->runModal = [](QDialog&) { return int(QDialog::Rejected); };
    }

    // A message about the card as the window shows it: the text, and the
    // card folder on the line after it.
    static QString OnCard(const char* text, const std::filesystem::path& folder) {
        return QString::fromStdString(MessageText({UserMessage::Kind::Info, text, folder}));
    }

    std::unique_ptr<QTemporaryDir> cardDir;
    std::filesystem::path card;
    int dialogsShown = 0;
};

}  // namespace tavolet::testing
