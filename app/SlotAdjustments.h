#pragma once

#include "imaging/Render.h"

#include <QWidget>

class QGridLayout;
class QLabel;
class QMenu;
class QSlider;
class QToolButton;

namespace tavolet {

// One slot's adjustments: dithering, brightness and contrast, each slider
// with its current value beside it. It shows what it is given and reports
// what the user does; the values themselves live in the session.
class SlotAdjustments : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSliderMaximum = 30;

    explicit SlotAdjustments(QWidget* parent);

    // The slot's settings; the controls take input only when `enabled`.
    void Show(const RenderSettings& settings, bool enabled);
    // The methods' drop-down on the dithering button (the window's menu).
    void SetDitherMenu(QMenu* menu);
    // Tooltips that name the keys of the dithering command.
    void NameDitherKeys(const QString& keys);
    // The controls in Tab order.
    QList<QWidget*> TabOrder() const;

signals:
    void brightnessChanged(int value);
    void contrastChanged(int value);
    void ditherToggled(bool on);

private:
    QSlider* AddSlider(const char* name, const QString& icon, const QString& tip, int row);

    QToolButton* dither_ = nullptr;
    QSlider* brightness_ = nullptr;
    QSlider* contrast_ = nullptr;
    QLabel* brightnessValue_ = nullptr;
    QLabel* contrastValue_ = nullptr;
    QGridLayout* grid_ = nullptr;
    // Set while Show() moves the sliders, which is no user's wish.
    bool showing_ = false;
};

}  // namespace tavolet
