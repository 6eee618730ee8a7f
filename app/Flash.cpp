#include "app/Flash.h"

namespace tavolet {

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Tavolet"));
    setFixedSize(290, 144);
}

}  // namespace tavolet
