#pragma once

#include <QDialog>

namespace tavolet {

// The card drive dialog.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
};

extern TForm2* Form2;

}  // namespace tavolet
