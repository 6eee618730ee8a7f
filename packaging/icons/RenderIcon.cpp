// Renders the application icon's PNG sizes from its SVG. Not part of the
// build: run by hand after changing the SVG, then commit the PNGs.
//   g++ -std=c++20 -fPIC RenderIcon.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/render-icon
//   QT_QPA_PLATFORM=offscreen /tmp/render-icon packaging/icons
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    for (const int size : {48, 128, 256}) {
        QImageReader reader(folder + QStringLiteral("/org.tavolet.Tavolet.svg"));
        reader.setScaledSize(QSize(size, size));
        const QImage image = reader.read();
        const QString path = folder + QStringLiteral("/org.tavolet.Tavolet-%1.png").arg(size);
        if (image.isNull() || !image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot render %s: %s\n", qPrintable(path), qPrintable(reader.errorString()));
            return 1;
        }
    }
    return 0;
}
