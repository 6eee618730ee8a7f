#pragma once

#include "app/Controls.h"
#include "output/OutputPlan.h"
#include "session/LogoSession.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace tavolet {

// The status line's account of what the create command would write: for a
// package model the package's size against the model's limit (red, with the
// create command's warning as tooltip, when over it), for card-file models
// the two fixed file sizes. Worked out on a worker thread by the create
// command's own steps; the window never waits for it. A newer request
// replaces one not yet started, and a result for a state that has changed
// since is dropped. One line, cut at its end where the room is short; the
// whole text is its tooltip.
class BudgetLine : public ElidedLabel {
    Q_OBJECT
public:
    BudgetLine(QWidget* parent, const LogoSession& session);
    ~BudgetLine() override;

    // Asks for the session's present state; cheap, returns at once.
    void Request();
    // The revision of the state the text shows; none before the first result.
    std::optional<std::uint64_t> shownRevision() const { return shown_; }

    // The text for a plan, as the line shows it.
    static QString Text(const OutputPlan& plan);

signals:
    void shown();

private:
    void Run();
    void Show(std::uint64_t revision, const OutputPlan& plan);

    const LogoSession& session_;
    std::optional<std::uint64_t> shown_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<SessionSnapshot> pending_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace tavolet
