#pragma once

#include "session/PhotoCalibration.h"

#include <QDialog>
#include <QImage>
#include <QWidget>

#include <vector>

class QDialogButtonBox;
class QLabel;

namespace tavolet {

// The photo with the screen's outline found in it; its four corners can be
// dragged where the finding is off.
class PhotoOutline : public QWidget {
    Q_OBJECT
public:
    PhotoOutline(const PhotoCalibration& calibration, QWidget* parent);
    QSize sizeHint() const override { return {480, 360}; }
    // A corner in widget pixels, as painted now.
    QPointF CornerInView(int index) const;

signals:
    void cornerMoved(int index, PlanePoint at);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF PhotoRect() const;
    QPointF ToView(PlanePoint photo) const;
    PlanePoint ToPhoto(QPointF view) const;

    const PhotoCalibration& calibration_;
    QImage image_;
    int dragged_ = -1;
    QPointF dragAt_;
};

// The measured curve of the levels beside the ideal one, L* against level.
class GrayCurvePlot : public QWidget {
    Q_OBJECT
public:
    explicit GrayCurvePlot(QWidget* parent) : QWidget(parent) {}
    QSize sizeHint() const override { return {260, 200}; }
    void Show(std::vector<double> measured, std::vector<double> ideal, std::vector<int> hard);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<double> measured_;
    std::vector<double> ideal_;
    std::vector<int> hard_;
};

// Карта → "Оттенки экрана по фото…": the outline, the curve and the levels
// hard to tell apart; OK once the photo is measured.
class CalibrateDialog : public QDialog {
    Q_OBJECT
public:
    CalibrateDialog(PhotoCalibration calibration, QWidget* parent);
    const PhotoCalibration& Calibration() const { return calibration_; }

private:
    void ShowMeasurement();

    PhotoCalibration calibration_;
    PhotoOutline* outline_ = nullptr;
    GrayCurvePlot* plot_ = nullptr;
    QLabel* note_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

}  // namespace tavolet
