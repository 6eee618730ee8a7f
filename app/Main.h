#pragma once

#include "catalogue/DeviceInfo.h"

#include <QWidget>

#include <vector>

class QComboBox;

namespace tavolet {

// The reader models read at start, in list order (item i + 1 of cbName).
extern std::vector<DeviceInfo> deviceTable;
// The model chosen in cbName; null until the first choice.
extern const DeviceInfo* currentDevice;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QComboBox* cbName = nullptr;

public slots:
    void cbNameChange();

private:
    void FormCreate();
};

extern TForm1* Form1;

}  // namespace tavolet
