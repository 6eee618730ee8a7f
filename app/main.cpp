#include "app/Application.h"
#include "app/MessageBoxes.h"

int main(int argc, char** argv) {
    tavolet::TavoletApplication application(argc, argv);
    return tavolet::RunTavolet(application, tavolet::StandardMessagePresenter());
}
