#include "imaging/text/QtTextRasterizer.h"

#include "imaging/text/OwnGuiApplication.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tavolet {

namespace {

// Hinting snaps stems to whole pixels: what small text needs on a reader;
// large text keeps its shapes.
constexpr int kFullHintingUpTo = 40;

QFont FontFor(const TextRequest& request, const QString& family) {
    QFont font(family);
    font.setPixelSize(request.pixelSize);
    font.setBold(request.bold);
    font.setKerning(true);
    font.setHintingPreference(request.pixelSize <= kFullHintingUpTo ? QFont::PreferFullHinting
                                                                    : QFont::PreferDefaultHinting);
    font.setStyleStrategy(request.antialiased ? QFont::PreferAntialias : QFont::NoAntialias);
    return font;
}

struct LaidOutLine {
    std::unique_ptr<QTextLayout> layout;
    qreal width = 0;
};

}  // namespace

QtTextRasterizer::QtTextRasterizer() : application_(OwnGuiApplication::UnlessRunning()) {}

QtTextRasterizer::~QtTextRasterizer() = default;

bool QtTextRasterizer::HasFamily(const std::string& family) {
    const QString wanted = QString::fromStdString(family);
    const QStringList families = QFontDatabase::families();
    return std::any_of(families.begin(), families.end(),
                       [&](const QString& known) { return known.compare(wanted, Qt::CaseInsensitive) == 0; });
}

RasterizedText QtTextRasterizer::Rasterize(const TextRequest& request) {
    RasterizedText result;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr || request.pixelSize <= 0)
        return result;
    QString family = QString::fromStdString(request.family);
    if (!HasFamily(request.family)) {
        result.familyMissing = true;
        family = QString::fromLatin1(kDefaultTextFamily);
    }
    const QFont font = FontFor(request, family);
    const QFontMetrics metrics(font);
    const int lineHeight = metrics.height();
    // Ink may reach a little past the advance (italic overhangs, 'j', 'f').
    const int overhang = std::max(1, request.pixelSize / 8);

    QString text = QString::fromUtf8(request.utf8.data(), static_cast<qsizetype>(request.utf8.size()));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    const std::int64_t height = std::int64_t{lineHeight} * lines.size();
    if (height > request.maxHeight) {
        result.tooLarge = true;
        return result;
    }
    std::vector<LaidOutLine> laidOut;
    qreal widest = 0;
    for (const QString& line : lines) {
        LaidOutLine each;
        each.layout = std::make_unique<QTextLayout>(line, font);
        each.layout->setCacheEnabled(true);
        each.layout->beginLayout();
        QTextLine textLine = each.layout->createLine();
        if (textLine.isValid()) {
            textLine.setLineWidth(1e7);
            each.width = textLine.naturalTextWidth();
        }
        each.layout->endLayout();
        widest = std::max(widest, each.width);
        if (std::ceil(widest) + 2 * overhang > request.maxWidth) {
            result.tooLarge = true;
            return result;
        }
        laidOut.push_back(std::move(each));
    }
    const int width = static_cast<int>(std::ceil(widest)) + 2 * overhang;
    if (width <= 2 * overhang || height <= 0) return result;

    QImage image(width, static_cast<int>(height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, request.antialiased);
        painter.setRenderHint(QPainter::Antialiasing, request.antialiased);
        painter.setPen(Qt::black);
        for (std::size_t i = 0; i < laidOut.size(); ++i) {
            const qreal room = widest - laidOut[i].width;
            const qreal shift = request.align == TextAlign::left     ? 0
                                : request.align == TextAlign::center ? std::round(room / 2)
                                                                     : room;
            laidOut[i].layout->draw(
                &painter,
                QPointF(overhang + shift, static_cast<qreal>(std::int64_t{lineHeight} * static_cast<std::int64_t>(i))));
        }
    }
    TextCoverage& coverage = result.coverage;
    coverage.width = width;
    coverage.height = static_cast<int>(height);
    coverage.alpha.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < coverage.height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::uint8_t* out = coverage.alpha.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) out[x] = static_cast<std::uint8_t>(qAlpha(row[x]));
    }
    return result;
}

}  // namespace tavolet
