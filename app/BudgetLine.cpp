#include "app/BudgetLine.h"

#include "app/Texts.h"
#include "output/UserMessage.h"
#include "translations/Translations.h"

#include <QLocale>
#include <QMetaObject>
#include <QPalette>

#include <algorithm>
#include <exception>

namespace tavolet {

namespace {

// "262 144": digits in groups of three, as the Russian texts write numbers;
// English writes "262,144".
QString Number(std::uint64_t value) {
    if (CurrentLanguage() == platform::Language::English)
        return QLocale(QLocale::English).toString(static_cast<qulonglong>(value));
    QString digits = QString::number(value);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QChar(u' '));
    return digits;
}

// What the line keeps of its text in a narrow window: "ZOVIDERE.PAK: 45…".
constexpr int kLeastCharacters = 16;

// A warning's text on the one line there is.
QString OneLine(const std::string& text) { return CoreText(text).replace(QLatin1Char('\n'), QLatin1Char(' ')); }

}  // namespace

BudgetLine::BudgetLine(QWidget* parent, const LogoSession& session)
    : ElidedLabel(parent, kLeastCharacters), session_(session), worker_([this] { Run(); }) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

BudgetLine::~BudgetLine() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        pending_.reset();
    }
    wake_.notify_one();
    worker_.join();
}

void BudgetLine::Request() {
    if (!session_.Device()) return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pending_ = session_.Snapshot();
    }
    wake_.notify_one();
}

void BudgetLine::Run() {
    for (;;) {
        SessionSnapshot snapshot;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || pending_.has_value(); });
            if (stopping_) return;
            snapshot = std::move(*pending_);
            pending_.reset();
        }
        OutputPlan plan;
        try {
            const std::vector<LogoJob> jobs = snapshot.Jobs();
            plan = PlanLogo(*snapshot.device, jobs);
        } catch (const std::exception&) {
            continue;  // nothing to show for this state; the next request tries again
        }
        const std::uint64_t revision = snapshot.revision;
        QMetaObject::invokeMethod(
            this, [this, revision, plan = std::move(plan)] { Show(revision, plan); }, Qt::QueuedConnection);
    }
}

void BudgetLine::Show(std::uint64_t revision, const OutputPlan& plan) {
    // A result for a state the user has already left says nothing true.
    if (revision != session_.Revision()) return;
    setText(Text(plan));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, plan.tooLarge ? QColor(Qt::red) : QColor(Qt::black));
    setPalette(colours);
    setToolTip(plan.tooLarge ? text() + QStringLiteral("\n\n") + CoreText(kTextTooLarge) : text());
    shown_ = revision;
    emit shown();
}

QString BudgetLine::Text(const OutputPlan& plan) {
    if (plan.package) {
        const QString limit = Number(static_cast<std::uint64_t>(std::max<std::int64_t>(plan.limit, 0)));
        if (plan.tooLarge && plan.packageSize == 0) {
            return CoreText(kBudgetPackageTooLarge).arg(limit);
        }
        if (plan.problem && !plan.tooLarge) return OneLine(*plan.problem);
        return CoreText(kBudgetPackage).arg(Number(plan.packageSize), limit);
    }
    if (plan.problem) return OneLine(*plan.problem);
    QStringList files;
    for (const PlannedFile& file : plan.files) {
        const auto slash = file.path.rfind('/');
        const std::string name = slash == std::string::npos ? file.path : file.path.substr(slash + 1);
        files << CoreText(kBudgetFile).arg(QString::fromStdString(name), Number(file.size));
    }
    return files.join(QStringLiteral(", "));
}

}  // namespace tavolet
