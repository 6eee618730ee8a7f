// Draws the window's icons into PNG files. Not part of the build: run by hand
// after changing a picture, then commit the PNGs.
//   g++ -std=c++20 -fPIC DrawIcons.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/draw-icons
//   QT_QPA_PLATFORM=offscreen /tmp/draw-icons app/icons
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

bool Save(const QString& folder, const char* name, int size, const std::function<void(QPainter&)>& draw,
          bool smooth = true) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    draw(painter);
    painter.end();
    const QString path = folder + "/" + name;
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// A black square outline two pixels wide, transparent inside.
void CheckBox(QPainter& p) {
    p.fillRect(1, 1, 14, 2, Qt::black);
    p.fillRect(1, 13, 14, 2, Qt::black);
    p.fillRect(1, 3, 2, 10, Qt::black);
    p.fillRect(13, 3, 2, 10, Qt::black);
}

void Folder(QPainter& p) {
    const QColor edge(90, 70, 20);
    QPainterPath back;
    back.moveTo(2.5, 5.5);
    back.lineTo(9.5, 5.5);
    back.lineTo(11.5, 7.5);
    back.lineTo(21.5, 7.5);
    back.lineTo(21.5, 19.5);
    back.lineTo(2.5, 19.5);
    back.closeSubpath();
    p.setPen(QPen(edge, 1));
    p.setBrush(QColor(222, 178, 64));
    p.drawPath(back);
    QPainterPath front;
    front.moveTo(2.5, 19.5);
    front.lineTo(5.5, 10.5);
    front.lineTo(23.5, 10.5);
    front.lineTo(20.5, 19.5);
    front.closeSubpath();
    p.setBrush(QColor(250, 214, 110));
    p.drawPath(front);
}

void Gear(QPainter& p) {
    const QPointF c(12, 12);
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = (i - 0.5) * M_PI * 2 / (teeth * 4);
        const double r = (i % 4 == 0 || i % 4 == 1) ? 10.5 : 7.5;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            gear.moveTo(pt);
        else
            gear.lineTo(pt);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, 3.2, 3.2);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(150, 150, 155));
    p.drawPath(gear.subtracted(hole));
}

// A disc filled with a dither pattern that thins out from left to right.
void DitheredDisc(QPainter& p) {
    QImage dots(24, 24, QImage::Format_ARGB32);
    dots.fill(Qt::transparent);
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            const double dx = x + 0.5 - 12, dy = y + 0.5 - 12;
            if (dx * dx + dy * dy > 10.0 * 10.0) continue;
            const int darkness = 16 - (x - 2) * 16 / 20;  // 16 at the left edge, 0 at the right
            if (bayer[y % 4][x % 4] < darkness) dots.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    p.drawImage(0, 0, dots);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 10.5, 10.5);
}

void Sun(QPainter& p) {
    const QPointF c(7.5, 7.5);
    p.setPen(QPen(QColor(60, 60, 60), 1.2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        p.drawLine(QPointF(c.x() + 4.6 * std::cos(a), c.y() + 4.6 * std::sin(a)),
                   QPointF(c.x() + 6.8 * std::cos(a), c.y() + 6.8 * std::sin(a)));
    }
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(255, 210, 40));
    p.drawEllipse(c, 3.2, 3.2);
}

void HalfDarkDisc(QPainter& p) {
    const QRectF box(1.5, 1.5, 12, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(box);
    p.setBrush(Qt::black);
    p.drawPie(box, 90 * 16, 180 * 16);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(box);
}

// A round arrow, most of a circle, turning clockwise with its head at the
// top; mirrored for the other way.
void TurnArrow(QPainter& p, bool clockwise) {
    if (!clockwise) {
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    const QPointF c(8, 9.5);
    const double r = 5;
    // Qt's angles run counter-clockwise from three o'clock; clockwise from
    // 60 degrees round to 130.
    const double from = 60, to = 130 - 360;
    const QColor ink(30, 30, 30);
    p.setPen(QPen(ink, 1.7, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), qRound(from * 16), qRound((to - from) * 16));
    const double a = qDegreesToRadians(to);
    const QPointF end(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
    const QPointF along(std::sin(a), std::cos(a));  // the way a clockwise turn goes on
    const QPointF across(-along.y(), along.x());
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPolygon(QPolygonF({end + along * 4.0, end + across * 3.2, end - across * 3.2}));
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    bool ok = true;
    ok &= Save(folder, "folder.png", 24, Folder);
    ok &= Save(folder, "gear.png", 24, Gear);
    ok &= Save(folder, "dither.png", 24, DitheredDisc);
    ok &= Save(folder, "sun.png", 15, Sun);
    ok &= Save(folder, "contrast.png", 15, HalfDarkDisc);
    ok &= Save(folder, "turn_right.png", 16, [](QPainter& p) { TurnArrow(p, true); });
    ok &= Save(folder, "turn_left.png", 16, [](QPainter& p) { TurnArrow(p, false); });
    ok &= Save(folder, "check_empty.png", 16, CheckBox, false);
    ok &= Save(
        folder, "check_ticked.png", 16,
        [](QPainter& p) {
            CheckBox(p);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(QPen(Qt::black, 2.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.drawPolyline(QPolygonF({QPointF(4.5, 7.5), QPointF(7, 10.5), QPointF(12, 4.5)}));
        },
        false);
    return ok ? 0 : 1;
}
