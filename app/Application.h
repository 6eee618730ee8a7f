#pragma once

#include <QApplication>

namespace tavolet {

class MessagePresenter;

// Keeps exceptions from crossing the event loop: a handler that throws ends
// there and the user sees the standard error box.
class TavoletApplication : public QApplication {
public:
    TavoletApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Start-up: the main window (whose creation loads the catalogue), then the
// event loop. Boxes go to `messages`. Always returns 0.
int RunTavolet(QApplication& application, MessagePresenter& messages);

}  // namespace tavolet
