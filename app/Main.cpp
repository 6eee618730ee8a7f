#include "app/Main.h"

#include "app/MessageBoxes.h"
#include "catalogue/Catalogue.h"
#include "catalogue/NameText.h"

#include <QComboBox>

namespace tavolet {

std::vector<DeviceInfo> deviceTable;
const DeviceInfo* currentDevice = nullptr;
TForm1* Form1 = nullptr;

namespace {

const char* const kPlaceholder = "   -- Выберите устройство --";

// Hands the catalogue's reports to the message boxes and its names to cbName.
class WindowCatalogueSink final : public CatalogueSink {
public:
    explicit WindowCatalogueSink(QComboBox* list) : list_(list) {}
    void fatal(const std::string& text) override { ShowFatal("%s", text.c_str()); }
    void warning(const std::string& text) override { ShowWarning("%s", text.c_str()); }
    void modelAdded(const DeviceInfo& device) override {
        list_->addItem(QString::fromStdString(DisplayNameUtf8(device.name)));
    }

private:
    QComboBox* list_;
};

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral(" Tavolet"));
    resize(851, 698);
    cbName = new QComboBox(this);
    cbName->setObjectName(QStringLiteral("cbName"));
    cbName->setGeometry(3, 3, 209, 21);
    cbName->addItem(QString::fromUtf8(kPlaceholder));
    connect(cbName, &QComboBox::activated, this, &TForm1::cbNameChange);
    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
    currentDevice = nullptr;
    WindowCatalogueSink sink(cbName);
    LoadDeviceCatalogue(kCatalogueFileName, deviceTable, sink);
}

void TForm1::cbNameChange() {
    const int index = cbName->currentIndex();
    if (index <= 0) return;
    currentDevice = &deviceTable[static_cast<std::size_t>(index - 1)];
}

}  // namespace tavolet
