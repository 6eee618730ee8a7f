#include "app/Application.h"

int main(int argc, char** argv) {
    tavolet::TavoletApplication application(argc, argv);
    return tavolet::RunTavolet(application);
}
