#pragma once

#include "app/Dialogs.h"
#include "app/Flash.h"
#include "app/Main.h"
#include "app/MessageBoxes.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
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
inline void OpenPicture(TForm1& form, const QString& path) {
    FileDialogAnswer answer([path](QFileDialog&) { return path; });
    QTest::mouseClick(form.bOpen, Qt::LeftButton);
}

}  // namespace tavolet::testing
