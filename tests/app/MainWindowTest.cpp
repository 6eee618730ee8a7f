#include "TestSupport.h"
#include "app/PreviewCanvas.h"
#include "catalogue/OutputKind.h"
#include "imaging/Render.h"
#include "imaging/ViewScale.h"
#include "translations/Translations.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSlider>
#include <QSplitter>
#include <QToolButton>
#include <QtTest>

#include <initializer_list>
#include <set>
#include <utility>

using namespace tavolet;
using namespace tavolet::testing;

namespace {

constexpr LogoSlot kStartup = LogoSlot::startup;
constexpr LogoSlot kShutdown = LogoSlot::shutdown;
constexpr LogoSlot kSlots[] = {kStartup, kShutdown};

QImage PixmapImage(const QLabel* label) { return label->pixmap().toImage(); }

QImage Resource(const char* name) { return QPixmap(QString::fromLatin1(name)).toImage(); }

// What the preview should hold: the render pass on the slot's working bitmap.
Bitmap Expected(const Bitmap& source, const RenderSettings& settings, const DeviceInfo& device) {
    Bitmap preview;
    RenderLogo(settings, &source, preview, {}, device);
    return preview;
}

// The menu bar, left to right: each menu's commands in order and their keys
// (portable text, several keys separated by "; ").
struct MenuCommand {
    const char* menu;
    const char* action;
    const char* keys;
};
const MenuCommand kMenuCommands[] = {
    {"fileMenu", "openAction", "Ctrl+O"},
    {"fileMenu", "pasteAction", "Ctrl+V"},
    {"fileMenu", "openCardLogoAction", ""},
    {"fileMenu", "testPatternAction", ""},
    {"fileMenu", "newModelAction", ""},
    {"fileMenu", "editModelAction", ""},
    {"fileMenu", "quitAction", "Ctrl+Q"},
    {"viewMenu", "zoomFitAction", "Ctrl+0"},
    {"viewMenu", "zoom100Action", "Ctrl+1"},
    {"viewMenu", "zoomInAction", "Ctrl++; Ctrl+="},
    {"viewMenu", "zoomOutAction", "Ctrl+-"},
    {"viewMenu", "readerViewAction", ""},
    {"pictureMenu", "nextSlotAction", "Ctrl+Tab"},
    {"pictureMenu", "turnRightAction", "Ctrl+R"},
    {"pictureMenu", "turnLeftAction", "Ctrl+Shift+R"},
    {"pictureMenu", "turn180Action", ""},
    {"pictureMenu", "smoothAction", ""},
    {"pictureMenu", "accurateAction", ""},
    {"pictureMenu", "fit:width", ""},
    {"pictureMenu", "fit:whole", ""},
    {"pictureMenu", "fit:fill", ""},
    {"pictureMenu", "ditherAction", "Ctrl+D"},
    {"pictureMenu", "ditherMethodMenuAction", ""},
    {"pictureMenu", "toneToolsMenuAction", ""},
    {"pictureMenu", "resetSettingsAction", ""},
    {"pictureMenu", "textAction", ""},
    {"cardMenu", "createAction", "Ctrl+S"},
    {"cardMenu", "restoreAction", ""},
    {"cardMenu", "identifyModelAction", ""},
    {"cardMenu", "calibrateAction", ""},
    {"helpMenu", "shortcutsAction", "F1"},
    {"helpMenu", "aboutAction", ""},
    {"helpMenu", "aboutQtAction", ""},
};

// The widget's place in `root`'s coordinates, whatever its parent.
QRect Place(const QWidget* widget, const QWidget* root) {
    return QRect(widget->mapTo(root, QPoint(0, 0)), widget->size());
}

// `lower` starts under `upper`, the layout's small gap between them at most.
bool Under(const QRect& upper, const QRect& lower) {
    const int gap = lower.top() - upper.bottom() - 1;
    return gap >= 0 && gap <= 4;
}

}  // namespace

class MainWindowTest : public WindowTest {
    Q_OBJECT

private:
    QWidget* page(LogoSlot slot) { return named(slot == kStartup ? "startupAdjustments" : "shutdownAdjustments"); }
    QSlider* brightness(LogoSlot slot) { return Named<QSlider>(*page(slot), "brightnessSlider"); }
    QSlider* contrast(LogoSlot slot) { return Named<QSlider>(*page(slot), "contrastSlider"); }
    QToolButton* dither(LogoSlot slot) { return Named<QToolButton>(*page(slot), "ditherButton"); }
    QLabel* valueLabel(LogoSlot slot, bool ofBrightness) {
        return Named<QLabel>(*page(slot), ofBrightness ? "brightnessValue" : "contrastValue");
    }
    PreviewImage* preview(LogoSlot slot) {
        return named<PreviewImage>(slot == kStartup ? "startupPreview" : "shutdownPreview");
    }
    QToolButton* logoButton(LogoSlot slot) {
        return named<QToolButton>(slot == kStartup ? "startupLogoButton" : "shutdownLogoButton");
    }
    QLabel* checkMark(LogoSlot slot) {
        return named<QLabel>(slot == kStartup ? "startupCheckMark" : "shutdownCheckMark");
    }
    QAction* action(const char* name) { return named<QAction>(name); }
    const LogoSession& session() { return form().Session(); }
    Bitmap ExpectedPreview(LogoSlot slot, const RenderSettings& settings = {}) {
        return Expected(*session().Slot(slot).working.get(), settings, *session().Device());
    }

    // Lets the layouts settle: a nested layout asks again on the next round.
    static void Settle() {
        for (int round = 0; round < 4; ++round) QCoreApplication::processEvents();
    }

    // Chooses a model and lets the column lay itself out again.
    void Choose(int model) {
        ChooseModel(form(), model);
        Settle();
    }

    // Starts again on another catalogue.
    void Restart(const char* catalogue) {
        StopWindow();
        StartWindow(catalogue);
        action("zoom100Action")->trigger();
        Settle();
    }

    // The column top to bottom: the model list; the logo buttons on models
    // with two logos; the open button beside the current slot's adjustments;
    // the boxes of their groups, the column's width; the create button; then
    // the instructions down to the column's bottom.
    void CheckColumn(bool twoLogos) {
        QWidget* column = named("leftColumn");
        QWidget* strip = named("modelStrip");
        const QRect list = Place(named("modelList"), column);
        const int head = list.top() - Place(strip, column).top();
        QVERIFY(head >= 0 && head <= 4);
        QRect above = list;
        for (LogoSlot slot : kSlots) {
            QCOMPARE(logoButton(slot)->isVisible(), twoLogos);
            QCOMPARE(checkMark(slot)->isVisible(), twoLogos);
            if (!twoLogos) continue;
            const QRect button = Place(logoButton(slot), column);
            QVERIFY(Under(above, button));
            QCOMPARE(button.left(), list.left());
            QCOMPARE(button.width(), list.width());
            above = button;
        }
        const QRect open = Place(named("openButton"), column);
        QVERIFY(Under(above, open));
        QCOMPARE(open.left(), list.left());
        QCOMPARE(open.size(), QSize(33, 34));
        const QRect row = Place(page(kStartup)->parentWidget(), column);
        QCOMPARE(row.top(), open.top());
        QVERIFY(row.left() > open.right());
        QCOMPARE(row.right(), list.right());
        const QRect groups = Place(named("startupGroups")->parentWidget(), column);
        QVERIFY(Under(QRect(open).united(row), groups));
        QCOMPARE(groups.left(), list.left());
        QCOMPARE(groups.right(), list.right());
        const QRect create = Place(named("createButton"), column);
        QVERIFY(Under(groups, create));
        QCOMPARE(create.left(), list.left());
        QCOMPARE(create.right(), list.right());
        const int foot = Place(strip, column).bottom() - create.bottom();
        QVERIFY(foot >= 0 && foot <= 4);

        // The instructions fill the column under the strip, the version at their foot.
        QWidget* panel = named("instructionPanel");
        QCOMPARE(panel->y(), strip->geometry().bottom() + 1);
        QCOMPARE(panel->geometry().bottom(), column->height() - 1);
        QCOMPARE(panel->width(), column->width());
        const QRect text = named("instructionText")->geometry();
        const QRect frame = named("versionFrame")->geometry();
        QCOMPARE(text.top(), 0);
        QVERIFY(Under(text, frame));
        QVERIFY(panel->height() - 1 - frame.bottom() <= 2);
        QVERIFY(frame.contains(Place(named("versionLabel"), panel)));
    }

    // The page shown: the dither button, then each slider with its sign on
    // its left and its value on its right, brightness above contrast.
    void CheckAdjustments(LogoSlot slot) {
        QVERIFY(page(slot)->isVisible());
        const QRect ditherPlace = dither(slot)->geometry();
        QVERIFY(contrast(slot)->y() > brightness(slot)->y());
        for (bool ofBrightness : {true, false}) {
            QSlider* slider = ofBrightness ? brightness(slot) : contrast(slot);
            QCOMPARE(slider->x(), brightness(slot)->x());
            QVERIFY(slider->x() > ditherPlace.right());
            QVERIFY(valueLabel(slot, ofBrightness)->x() > slider->geometry().right());
        }
        int signs = 0;
        for (const QLabel* label : page(slot)->findChildren<QLabel*>()) {
            if (label->pixmap().isNull()) continue;
            ++signs;
            QCOMPARE(label->size(), QSize(15, 15));
            QVERIFY(label->x() > ditherPlace.right() && label->geometry().right() < brightness(slot)->x());
        }
        QCOMPARE(signs, 2);
    }

    // The column beside the canvas, which takes the rest of the window; under
    // the scroll area the picture line, then the status line.
    void CheckSides() {
        QWidget* splitter = named("columnSplitter");
        QWidget* column = named("leftColumn");
        QWidget* canvas = named("canvasView");
        QCOMPARE(form().centralWidget(), splitter);
        QCOMPARE(column->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(column->height(), splitter->height());
        QVERIFY(canvas->x() > column->geometry().right());
        QCOMPARE(canvas->geometry().right(), splitter->width() - 1);
        QCOMPARE(canvas->y(), 0);
        QCOMPARE(canvas->height(), splitter->height());
        const QRect scroll = named("canvasScrollArea")->geometry();
        QCOMPARE(scroll.topLeft(), QPoint(0, 0));
        QCOMPARE(scroll.width(), canvas->width());
        const QRect pictureLine = named("pictureLine")->geometry();
        const QRect statusLine = named("statusLine")->geometry();
        QCOMPARE(pictureLine.top(), scroll.bottom() + 1);
        QCOMPARE(statusLine.top(), pictureLine.bottom() + 1);
        QCOMPARE(statusLine.bottom(), canvas->height() - 1);
    }

private slots:
    void init() {
        StartWindow();
        // These tests measure the canvas at one view pixel per reader pixel,
        // as the user chose it: the tall models would open whole otherwise.
        action("zoom100Action")->trigger();
    }
    void cleanup() { StopWindow(); }

    void startState() {
        MainWindow& f = form();
        QCOMPARE(f.windowTitle(), QStringLiteral(" Tavolet"));
        QCOMPARE(f.size(), QSize(851, 698));
        // The window is never narrower than its parts: the canvas side is never cut.
        QVERIFY(f.minimumWidth() >=
                named("leftColumn")->minimumSizeHint().width() + named("canvasView")->minimumSizeHint().width());
        QVERIFY(presenter().boxes.empty());

        auto* list = named<QComboBox>("modelList");
        QCOMPARE(list->count(), 8);
        QCOMPARE(list->currentIndex(), 0);
        QCOMPARE(list->itemText(0), QStringLiteral("   -- Выберите устройство --"));
        QCOMPARE(list->itemText(1), QStringLiteral("Two 600x800"));
        QVERIFY(list->isEnabled());

        QVERIFY(!named("openButton")->isEnabled());
        QVERIFY(!named("createButton")->isEnabled());
        for (LogoSlot slot : kSlots) {
            QVERIFY(logoButton(slot)->isHidden());
            QCOMPARE(logoButton(slot)->isChecked(), slot == kStartup);
            QVERIFY(logoButton(slot)->autoRaise());
            QCOMPARE(checkMark(slot)->parentWidget(), logoButton(slot));
            QCOMPARE(PixmapImage(checkMark(slot)), Resource(":/icons/check_empty.png"));
        }
        QCOMPARE(logoButton(kStartup)->text(), QStringLiteral("Заставка при включении   "));
        QCOMPARE(logoButton(kShutdown)->text(), QStringLiteral("Заставка при выключении"));
        QCOMPARE(named("leftColumn")->width(), 217);
        CheckColumn(false);
        CheckSides();
        // The tooltips name the keys.
        QCOMPARE(named("openButton")->toolTip(), QStringLiteral("Открыть файл (Ctrl+O)"));
        QCOMPARE(named("createButton")->toolTip(), QStringLiteral("Создать заставку (Ctrl+S)"));
        // The create button says what it does beside its gear.
        auto* create = named<QToolButton>("createButton");
        QCOMPARE(create->text(), QStringLiteral("Создать заставку"));
        QCOMPARE(create->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QVERIFY(!create->icon().isNull());
        QVERIFY(create->width() >=
                create->iconSize().width() + create->fontMetrics().horizontalAdvance(create->text()));

        for (LogoSlot slot : kSlots) {
            for (QSlider* slider : {brightness(slot), contrast(slot)}) {
                QVERIFY(!slider->isEnabled());
                QCOMPARE(slider->value(), 15);
                QCOMPARE(slider->minimum(), 0);
                QCOMPARE(slider->maximum(), 30);
                QCOMPARE(slider->orientation(), Qt::Horizontal);
                QCOMPARE(slider->tickPosition(), QSlider::TicksBelow);
                QCOMPARE(slider->tickInterval(), 15);
            }
            QCOMPARE(brightness(slot)->toolTip(), QStringLiteral("Яркость"));
            QCOMPARE(contrast(slot)->toolTip(), QStringLiteral("Контрастность"));
            QCOMPARE(valueLabel(slot, true)->text(), QStringLiteral("15"));
            QCOMPARE(valueLabel(slot, false)->text(), QStringLiteral("15"));
            QToolButton* button = dither(slot);
            QVERIFY(!button->isEnabled());
            QVERIFY(!button->isChecked());
            QVERIFY(button->isCheckable());
            QCOMPARE(button->size(), QSize(46, 34));
            QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
            QCOMPARE(button->menu(), named<QMenu>("ditherMethodMenu"));
            QCOMPARE(button->toolTip(), QStringLiteral("Сглаживание цветов (Ctrl+D)"));
        }
        CheckAdjustments(kStartup);
        QVERIFY(!page(kStartup)->isHidden());
        QVERIFY(page(kShutdown)->isHidden());

        auto* text = named<QPlainTextEdit>("instructionText");
        QCOMPARE(text->toPlainText(), QStringLiteral("\nПожалуйста, выберите модель \nВашего устройства."));
        QVERIFY(text->isReadOnly());
        QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(text->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(text->palette().color(QPalette::Base), QColor(255, 255, 234));
        QCOMPARE(text->palette().color(QPalette::Text), QColor(0, 0, 128));
        QCOMPARE(text->font().family(), QStringLiteral("Arial"));
        auto* version = named<QLabel>("versionLabel");
        QCOMPARE(version->text(), QStringLiteral("Tavolet v0.4"));
        QCOMPARE(version->font().family(), QStringLiteral("Times New Roman"));

        QVERIFY(named("previewCanvas")->isHidden());
        QCOMPARE(named("previewCanvas")->pos(), QPoint(5, 5));
        QCOMPARE(named("previewCanvas")->parentWidget(), named("canvasContent"));
        QVERIFY(named("screenOutline")->isHidden());
        for (LogoSlot slot : kSlots) {
            QVERIFY(preview(slot)->isHidden());
            QCOMPARE(preview(slot)->cursor().shape(), Qt::SizeAllCursor);
        }
        QCOMPARE(preview(kStartup)->geometry(), QRect(48, 32, 105, 105));
        QCOMPARE(preview(kShutdown)->geometry(), QRect(168, 32, 105, 105));
        auto* caption = named<QLabel>("messageCaption");
        QCOMPARE(caption->text(), QStringLiteral("Место для сообщений"));
        QCOMPARE(caption->palette().color(QPalette::WindowText), QColor(128, 128, 128));

        // Bottom to top.
        QList<QWidget*> order;
        for (QObject* child : named("previewCanvas")->children()) {
            if (auto* widget = qobject_cast<QWidget*>(child)) order.append(widget);
        }
        const QList<QWidget*> expected = {preview(kStartup),    caption,
                                          preview(kShutdown),   named("messageFrame"),
                                          named("startupText"), named("shutdownText")};
        QCOMPARE(order, expected);

        QVERIFY(session().Device() == nullptr);
        QVERIFY(!session().CurrentSlot().has_value());
        QVERIFY(session().Slot(kStartup).working.get() == nullptr &&
                session().Slot(kShutdown).working.get() == nullptr);
    }

    // The menu bar holds every command, each under its keys; the buttons
    // show the same commands.
    void menusHoldTheCommands() {
        QStringList menus;
        for (QAction* entry : form().menuBar()->actions()) menus << entry->menu()->objectName();
        QCOMPARE(menus, QStringList({"fileMenu", "viewMenu", "pictureMenu", "cardMenu", "helpMenu"}));
        for (const QString& menu : menus) {
            QStringList held, expected;
            for (QAction* entry : named<QMenu>(qPrintable(menu))->actions()) {
                if (!entry->isSeparator()) held << entry->objectName();
            }
            for (const MenuCommand& command : kMenuCommands) {
                if (menu == QLatin1String(command.menu)) expected << QLatin1String(command.action);
            }
            QCOMPARE(held, expected);
        }
        for (const MenuCommand& command : kMenuCommands) {
            QCOMPARE(QKeySequence::listToString(action(command.action)->shortcuts(), QKeySequence::PortableText),
                     QLatin1String(command.keys));
            QVERIFY2(!action(command.action)->text().isEmpty(), command.action);
        }
        QCOMPARE(named<QToolButton>("openButton")->defaultAction(), action("openAction"));
        QCOMPARE(named<QToolButton>("createButton")->defaultAction(), action("createAction"));
        QCOMPARE(named<QToolButton>("turnLeftButton")->defaultAction(), action("turnLeftAction"));
        QCOMPARE(named<QToolButton>("turnRightButton")->defaultAction(), action("turnRightAction"));
    }

    // What each command can do follows the editor, and each reaches it.
    void commandsFollowTheEditor() {
        // The commands on, in menu order, against those that should be.
        const auto enabled = [this](const QStringList& extra) {
            QStringList on, wanted;
            for (const MenuCommand& command : kMenuCommands) {
                const QString name = QLatin1String(command.action);
                if (action(command.action)->isEnabled()) on << name;
                if (extra.contains(name) || name.startsWith(QStringLiteral("zoom")) ||
                    QStringList({"newModelAction", "quitAction", "restoreAction", "identifyModelAction",
                                 "shortcutsAction", "aboutAction", "aboutQtAction"})
                        .contains(name)) {
                    wanted << name;
                }
            }
            return on == wanted ? QString() : on.join(QLatin1Char(' '));
        };
        QString wrong = enabled({});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        Choose(kTwo);
        // The choices can be made before a picture, for the next one.
        wrong = enabled({"openAction", "pasteAction", "openCardLogoAction", "testPatternAction", "editModelAction",
                         "nextSlotAction", "smoothAction", "accurateAction", "fit:width", "fit:whole", "fit:fill",
                         "resetSettingsAction", "textAction", "calibrateAction"});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        OpenPicture(Picture(QStringLiteral("p.bmp"), 100, 50));
        // The reader's view needs measured grays, which kTwo has none of (app_reader_view_test).
        for (const MenuCommand& command : kMenuCommands) {
            QVERIFY2(action(command.action)->isEnabled() == (QLatin1String(command.action) != "readerViewAction"),
                     command.action);
        }

        action("zoomInAction")->trigger();
        QCOMPARE(form().Editor().View().zoom, ZoomStepUp({1, 1}));
        action("zoomOutAction")->trigger();
        QCOMPARE(form().Editor().View().zoom, (ViewScale{1, 1}));
        action("zoomFitAction")->trigger();
        QVERIFY(form().Editor().View().zoomFits);
        action("zoom100Action")->trigger();
        QVERIFY(!form().Editor().View().zoomFits);
        action("turnRightAction")->trigger();
        QCOMPARE(session().Slot(kStartup).quarterTurns, 1);
        action("turn180Action")->trigger();
        QCOMPARE(session().Slot(kStartup).quarterTurns, 3);
        action("turnLeftAction")->trigger();
        QCOMPARE(session().Slot(kStartup).quarterTurns, 2);
        action("fit:whole")->trigger();
        QCOMPARE(session().Slot(kStartup).fit.mode, FitMode::whole);
        QCOMPARE(named<QComboBox>("fitList")->currentIndex(), 1);
        QVERIFY(action("fit:whole")->isChecked() && !action("fit:width")->isChecked());
        action("smoothAction")->trigger();
        QCOMPARE(named<QCheckBox>("bestQualityCheck")->checkState(), Qt::PartiallyChecked);
        action("accurateAction")->trigger();
        QCOMPARE(named<QCheckBox>("bestQualityCheck")->checkState(), Qt::Checked);
        action("ditherAction")->trigger();
        QVERIFY(dither(kStartup)->isChecked());
        QVERIFY(action("ditherAction")->isChecked());
        action("nextSlotAction")->trigger();
        QCOMPARE(session().CurrentSlot(), std::optional<LogoSlot>(kShutdown));
        QVERIFY(logoButton(kShutdown)->isChecked());
        QVERIFY(!action("ditherAction")->isEnabled());  // no picture there yet

        QVERIFY(presenter().boxes.empty());
        action("aboutAction")->trigger();
        QCOMPARE(presenter().boxes.size(), std::size_t{1});
        QCOMPARE(presenter().boxes[0].icon, MessageIcon::Information);
        QVERIFY2(presenter().boxes[0].text.startsWith(QStringLiteral("Tavolet 0.4\n")),
                 qPrintable(presenter().boxes[0].text));
    }

    // Every row of the slot settings table shows in the window: an icon row
    // in each slot's adjustments, a row with a menu text in the picture menu
    // (or its dithering submenu), each entry setting the row's value.
    void everySettingShowsInTheWindow() {
        Choose(kTwo);
        OpenPicture(Picture(QStringLiteral("p.bmp"), 100, 50));
        // The entries reachable from the picture menu, submenus included.
        QSet<QAction*> inMenus;
        const std::function<void(const QMenu&)> collect = [&](const QMenu& menu) {
            for (QAction* entry : menu.actions()) {
                inMenus.insert(entry);
                if (entry->menu()) collect(*entry->menu());
            }
        };
        collect(*named<QMenu>("pictureMenu"));
        for (const SlotSettingInfo& row : SlotSettingsTable()) {
            const QString id = QString::fromLatin1(row.id);
            QVERIFY2(row.icon != nullptr || row.menuText != nullptr, row.id);
            if (row.group != nullptr) {
                // In the box of its group under each slot's strip: a check box, or a
                // slider with a field where its steps are finer than one.
                for (const LogoSlot slot : kSlots) {
                    QWidget* groups = named(slot == kStartup ? "startupGroups" : "shutdownGroups");
                    auto* box = Named<QGroupBox>(*groups, qPrintable(QLatin1String(row.group->name) + "Group"));
                    QCOMPARE(box->title(), CoreText(row.group->title));
                    if (row.kind == SettingKind::onOff) {
                        auto* check = Named<QCheckBox>(*box, qPrintable(id + "Check"));
                        QCOMPARE(check->text(), CoreText(row.label));
                        QVERIFY2(!check->toolTip().isEmpty(), row.id);
                    } else {
                        auto* slider = Named<QSlider>(*box, qPrintable(id + "Slider"));
                        QCOMPARE(slider->maximum(), static_cast<int>(std::lround((row.max - row.min) / row.step)));
                        QCOMPARE(box->findChild<QDoubleSpinBox*>(id + "Field") != nullptr,
                                 row.kind == SettingKind::number);
                    }
                }
            }
            if (row.icon != nullptr) {
                for (const LogoSlot slot : kSlots) {
                    if (row.kind == SettingKind::onOff) {
                        QVERIFY2(!Named<QToolButton>(*page(slot), qPrintable(id + "Button"))->toolTip().isEmpty(),
                                 row.id);
                    } else {
                        auto* slider = Named<QSlider>(*page(slot), qPrintable(id + "Slider"));
                        QCOMPARE(slider->minimum(), 0);
                        QCOMPARE(slider->maximum(), static_cast<int>((row.max - row.min) / row.step));
                        QVERIFY2(!slider->toolTip().isEmpty(), row.id);
                    }
                }
            }
            if (row.menuText == nullptr) continue;
            // A number's entries: one per value offered, each setting it.
            for (const double value : row.menuValues) {
                const QString name = id + QLatin1Char(':') + QString::fromStdString(ValueText(row, value));
                QAction* entry = action(qPrintable(name));
                QVERIFY2(inMenus.contains(entry), qPrintable(name));
                QVERIFY2(entry->isEnabled(), qPrintable(name));
                entry->trigger();
                QCOMPARE(row.reach.get(form().Editor().View().settings[SlotIndex(kStartup)]), value);
                QVERIFY2(entry->isChecked(), qPrintable(name));
            }
            if (!row.menuValues.empty()) {
                action(qPrintable(id + QLatin1Char(':') + QString::fromStdString(ValueText(row, row.byDefault))))
                    ->trigger();
                continue;
            }
            // One check entry, or one entry per choice; each sets its value.
            const bool single = row.kind != SettingKind::choice || row.choices.size() == 2;
            for (double value = row.min; value <= row.max; value += row.step) {
                if (single && value == row.min) continue;
                const QString name = !single ? id + QLatin1Char(':') + QLatin1String(ChoiceName(row, value))
                                     : row.kind == SettingKind::onOff
                                         ? id + QStringLiteral("Action")
                                         : QLatin1String(row.choices[1].name) + QStringLiteral("Action");
                QAction* entry = action(qPrintable(name));
                QVERIFY2(inMenus.contains(entry), qPrintable(name));
                QVERIFY2(entry->isEnabled(), qPrintable(name));
                entry->trigger();
                const EditorView view = form().Editor().View();
                QCOMPARE(row.reach.get(view.settings[SlotIndex(view.currentSlot)]), value);
                QVERIFY2(entry->isChecked(), qPrintable(name));
                if (single) {
                    entry->trigger();
                    QCOMPARE(row.reach.get(form().Editor().View().settings[SlotIndex(kStartup)]), row.min);
                }
            }
            // Back to the default, which the rows after it may depend on.
            if (!single)
                action(qPrintable(id + QLatin1Char(':') + QLatin1String(ChoiceName(row, row.byDefault))))->trigger();
        }
    }

    // The tone group's controls and its submenu set the current slot's tools
    // and show them, the picture rendered again at once; without a picture,
    // or with a screen in levels, they take nothing.
    void toneGroupSetsAndShowsTheTools() {
        QWidget* groups = named("startupGroups");
        auto* autoLevels = Named<QCheckBox>(*groups, "autoLevelsCheck");
        auto* gamma = Named<QSlider>(*groups, "gammaSlider");
        auto* gammaField = Named<QDoubleSpinBox>(*groups, "gammaField");
        auto* sharpen = Named<QSlider>(*groups, "sharpenSlider");
        auto* sharpenValue = Named<QLabel>(*groups, "sharpenValue");
        const auto tools = [this] { return session().Slot(kStartup).settings.toneTools; };
        Choose(kTwo);
        for (QWidget* control : std::initializer_list<QWidget*>{autoLevels, gamma, gammaField, sharpen})
            QVERIFY(!control->isEnabled());
        QVERIFY(!named<QMenu>("toneToolsMenu")->isEnabled());
        OpenPicture(Picture(QStringLiteral("p.bmp"), 100, 50));
        QVERIFY(named<QMenu>("toneToolsMenu")->isEnabled());
        QCOMPARE(gammaField->value(), 1.0);
        QCOMPARE(sharpenValue->text(), QStringLiteral("0"));

        std::uint64_t revision = session().Slot(kStartup).previewRevision;
        const auto rendered = [&] {
            const std::uint64_t now = session().Slot(kStartup).previewRevision;
            return std::exchange(revision, now) != now;
        };
        QTest::mouseClick(autoLevels, Qt::LeftButton);
        QVERIFY(tools().autoLevels);
        QVERIFY(action("autoLevelsAction")->isChecked());
        QVERIFY(rendered());
        gamma->setValue(gamma->value() + 1);
        QCOMPARE(tools().gamma, 1.05);
        QCOMPARE(gammaField->value(), 1.05);
        QVERIFY(rendered());
        // Typed in the field (with the language's decimal sign), taken once Enter is pressed.
        gammaField->selectAll();
        QTest::keyClicks(gammaField, QStringLiteral("2") + gammaField->locale().decimalPoint() + QStringLiteral("5"));
        QCOMPARE(tools().gamma, 1.05);
        QTest::keyClick(gammaField, Qt::Key_Return);
        QCOMPARE(tools().gamma, 2.5);
        QCOMPARE(gamma->value(), 45);
        QVERIFY(rendered());
        sharpen->setValue(sharpen->maximum());
        QCOMPARE(tools().sharpen, 300);
        QCOMPARE(sharpenValue->text(), QStringLiteral("300"));
        QVERIFY(rendered());
        action("sharpen:50")->trigger();
        QCOMPARE(sharpen->value(), 50);
        action("invertAction")->trigger();
        QVERIFY(Named<QCheckBox>(*groups, "invertCheck")->isChecked());
        QVERIFY(rendered());
        // The preview is the render of the fitted picture with the tools.
        Bitmap expected;
        const SlotState& slot = session().Slot(kStartup);
        RenderLogo(slot.settings, slot.working.get(), expected, {}, *session().Device());
        QVERIFY(expected == slot.preview);

        action("testPatternAction")->trigger();
        QVERIFY(session().Slot(kStartup).levels);
        for (QWidget* control : std::initializer_list<QWidget*>{autoLevels, gamma, gammaField, sharpen})
            QVERIFY(!control->isEnabled());
        QVERIFY(!named<QMenu>("toneToolsMenu")->isEnabled());
        QVERIFY(brightness(kStartup)->isEnabled());
    }

    // The help lists every key with its command.
    void shortcutsBoxListsTheKeys() {
        action("shortcutsAction")->trigger();
        QCOMPARE(presenter().boxes.size(), std::size_t{1});
        QCOMPARE(presenter().boxes[0].icon, MessageIcon::Information);
        const QStringList lines = presenter().boxes[0].text.split(QLatin1Char('\n'));
        for (const MenuCommand& command : kMenuCommands) {
            QAction* each = action(command.action);
            if (each->shortcuts().isEmpty()) continue;
            bool listed = false;
            for (const QString& line : lines) {
                if (!line.endsWith(QStringLiteral(" — ") + each->text())) continue;
                listed = true;
                for (const QKeySequence& key : each->shortcuts()) {
                    listed = listed && line.contains(key.toString(QKeySequence::NativeText));
                }
            }
            QVERIFY2(listed, command.action);
        }
        QVERIFY(lines.contains(QStringLiteral("Стрелки сдвигают картинку на 1 точку, Shift+стрелки — на 10")));
    }

    void twoLogoThenOneLogoModel() {
        MainWindow& f = form();
        QWidget* strip = named("modelStrip");
        auto* text = named<QPlainTextEdit>("instructionText");
        const int oneLogoStrip = strip->height();
        const int columnText = strip->height() + text->height();
        const int oneLogoOpen = named("openButton")->y();

        Choose(kTwo);
        QCOMPARE(*session().Device(), f.Editor().Models()[0]);
        QVERIFY(named("openButton")->isEnabled());
        CheckColumn(true);
        // The logo buttons push the row down; the instructions give up the room.
        const int logoRows = strip->height() - oneLogoStrip;
        QVERIFY(logoRows >= 2 * 24);
        QCOMPARE(named("openButton")->y(), oneLogoOpen + logoRows);
        QCOMPARE(strip->height() + text->height(), columnText);
        for (LogoSlot slot : kSlots) {
            const QRect mark = checkMark(slot)->geometry();
            QCOMPARE(checkMark(slot)->pixmap().size(), QSize(16, 16));
            QVERIFY(mark.left() > 0 && mark.right() < logoButton(slot)->width() / 4);  // on the left
            QVERIFY(logoButton(slot)->rect().contains(mark));
        }
        QCOMPARE(text->toPlainText(), QString::fromStdString(InstructionText(OutputKind::CardFiles)));
        QCOMPARE(session().CurrentSlot(), std::optional<LogoSlot>(kStartup));
        QVERIFY(!preview(kStartup)->isHidden());
        QVERIFY(preview(kShutdown)->isHidden());
        QVERIFY(!page(kStartup)->isHidden());
        QVERIFY(page(kShutdown)->isHidden());

        Choose(kOne);
        QCOMPARE(*session().Device(), f.Editor().Models()[1]);
        CheckColumn(false);
        QCOMPARE(strip->height(), oneLogoStrip);
        QCOMPARE(named("openButton")->y(), oneLogoOpen);
        QCOMPARE(strip->height() + text->height(), columnText);
        QVERIFY(logoButton(kStartup)->isChecked());
        QCOMPARE(text->toPlainText(), QString::fromStdString(InstructionText(OutputKind::FirmwarePackage)));
    }

    void instructionTexts() {
        for (const std::string& text :
             {InstructionText(OutputKind::FirmwarePackage), InstructionText(OutputKind::CardFiles)}) {
            const QString s = QString::fromStdString(text);
            QVERIFY(s.startsWith(QStringLiteral("1. Подготовьте")));
            QVERIFY(s.endsWith(QStringLiteral(".\n")) || s.endsWith(QStringLiteral("\"\n")));
            QVERIFY(!s.endsWith(QStringLiteral("\n\n")));
            QCOMPARE(s.split(QStringLiteral("\n\n")).size(), 7);
            QVERIFY(!s.contains(QStringLiteral("\n\n\n")));
        }
        QVERIFY(
            QString::fromStdString(InstructionText(OutputKind::FirmwarePackage))
                .contains(QStringLiteral("\n\n6. Нажмите клавишу 5. Обновление длится около 30 секунд. При успешном "
                                         "обновлении должна появиться надпись \"Copyright card system update... "
                                         "Update logo.bin... OK\"\n\n7. Перегрузите устройство кнопкой Reset.\n")));
        QVERIFY(QString::fromStdString(InstructionText(OutputKind::CardFiles))
                    .contains(QStringLiteral("появятся файлы LOGO.BIN и LOGO.MD5 в папке jinke\\logo.\n\n5. ")));
    }

    // Windows asks for the card reader's letter, elsewhere for the SD card;
    // nothing else differs. Steps run 1 to 7, and the typing errors are gone.
    void instructionTextsPerPlatform() {
        for (const OutputKind kind : {OutputKind::FirmwarePackage, OutputKind::CardFiles}) {
            const QString letter = QString::fromStdString(InstructionText(kind, CardNaming::driveLetter));
            const QString card = QString::fromStdString(InstructionText(kind, CardNaming::sdCard));
            QCOMPARE(letter.count(QStringLiteral("укажите букву кард-ридера")), 1);
            QVERIFY(!card.contains(QStringLiteral("букву")));
            QCOMPARE(QString(letter).replace(QStringLiteral("укажите букву кард-ридера"),
                                             QStringLiteral("укажите SD-карту")),
                     card);
            for (const QString& text : {letter, card}) {
                QVERIFY(!text.contains(QStringLiteral("повиться")));
                const QStringList paragraphs = text.split(QStringLiteral("\n\n"));
                for (int i = 0; i < paragraphs.size(); ++i) {
                    QVERIFY2(paragraphs[i].startsWith(QString::number(i + 1) + QStringLiteral(". ")),
                             qPrintable(paragraphs[i]));
                }
            }
        }
        QVERIFY(QString::fromStdString(InstructionText(OutputKind::CardFiles, CardNaming::sdCard))
                    .contains(QStringLiteral("внизу экрана должна появиться надпись \"Update success\"")));
#ifdef _WIN32
        for (OutputKind kind : {OutputKind::CardFiles, OutputKind::FirmwarePackage})
            QCOMPARE(InstructionText(kind), InstructionText(kind, CardNaming::driveLetter));
#else
        for (OutputKind kind : {OutputKind::CardFiles, OutputKind::FirmwarePackage})
            QCOMPARE(InstructionText(kind), InstructionText(kind, CardNaming::sdCard));
#endif
    }

    // A name longer than the column is shown whole in the closed list, in
    // the open list and as the tooltip.
    void modelListShowsWholeNames() {
        Restart(
            "Example 6-inch 600x800, 4 grays, partial refresh:600:800:4:0:0:0:0:0:0\n"
            "Short:300:400:2:1:262144:0:0:0:0\n");
        auto* list = named<QComboBox>("modelList");
        const QString longName = QStringLiteral("Example 6-inch 600x800, 4 grays, partial refresh");
        const int nameWidth = list->fontMetrics().horizontalAdvance(longName);
        QCOMPARE(list->itemText(1), longName);
        QCOMPARE(list->itemData(1, Qt::ToolTipRole).toString(), longName);
        QVERIFY2(list->width() >= nameWidth, qPrintable(QStringLiteral("%1 < %2").arg(list->width()).arg(nameWidth)));
        QVERIFY(list->view()->minimumWidth() > nameWidth);
        // Its width is the layout's alone: still adjusting to its names, the
        // list would resize itself 20 ms after a change, outside the layout.
        QCOMPARE(list->sizeAdjustPolicy(), QComboBox::AdjustToContentsOnFirstShow);
        CheckSides();
        ChooseModel(form(), 1);
        QVERIFY(list->toolTip().startsWith(longName + QLatin1Char('\n')));
        QVERIFY(list->toolTip().contains(QStringLiteral("Модели из файла ")));
        ChooseModel(form(), 2);
        QVERIFY(list->toolTip().startsWith(QStringLiteral("Short\n")));
        ChooseModel(form(), 0);
        QVERIFY(list->toolTip().startsWith(QStringLiteral("Модели из файла ")));
    }

    // Choosing the placeholder again is the start again (nothing opened, so
    // nothing is asked).
    void placeholderAfterModelClearsTheCanvas() {
        const int startStrip = named("modelStrip")->height();
        Choose(kTwo);
        QTest::mouseClick(logoButton(kShutdown), Qt::LeftButton);
        Choose(0);
        QVERIFY(presenter().questions.empty());
        QCOMPARE(named<QComboBox>("modelList")->currentIndex(), 0);
        QVERIFY(!named("openButton")->isEnabled());
        QVERIFY(!named("createButton")->isEnabled());
        QVERIFY(session().Device() == nullptr);
        QVERIFY(!session().CurrentSlot().has_value());
        QVERIFY(named("previewCanvas")->isHidden());
        QVERIFY(named("screenOutline")->isHidden());
        QCOMPARE(named("canvasContent")->size(), QSize(0, 0));
        QCOMPARE(named("modelStrip")->height(), startStrip);
        CheckColumn(false);
        QVERIFY(logoButton(kStartup)->isChecked());
        QVERIFY(!page(kStartup)->isHidden());
        QVERIFY(page(kShutdown)->isHidden());
        QCOMPARE(named<QPlainTextEdit>("instructionText")->toPlainText(),
                 QStringLiteral("\nПожалуйста, выберите модель \nВашего устройства."));
        Choose(kTwo);
        QVERIFY(named("openButton")->isEnabled());
        QVERIFY(!named("previewCanvas")->isHidden());
        QCOMPARE(named("previewCanvas")->size(), QSize(605, 805));
    }

    // At 1:1 one canvas pixel per reader pixel inside a 5-pixel margin, the
    // dotted outline one pixel outside the screen and above the previews.
    void canvasFollowsScreen() {
        Choose(kTwo);
        QVERIFY(!named("previewCanvas")->isHidden());
        QVERIFY(!named("screenOutline")->isHidden());
        QCOMPARE(named("previewCanvas")->geometry(), QRect(5, 5, 605, 805));
        QCOMPARE(named("screenOutline")->geometry(), QRect(4, 4, 602, 802));
        QCOMPARE(named("canvasContent")->size(), QSize(610, 810));
        QList<QWidget*> order;
        for (QObject* child : named("canvasContent")->children()) {
            if (auto* widget = qobject_cast<QWidget*>(child)) order.append(widget);
        }
        QCOMPARE(order, QList<QWidget*>({named("previewCanvas"), named("screenOutline")}));
        Choose(kOne);
        QCOMPARE(named("previewCanvas")->geometry(), QRect(5, 5, 305, 405));
        QCOMPARE(named("screenOutline")->geometry(), QRect(4, 4, 302, 402));
        QCOMPARE(named("canvasContent")->size(), QSize(310, 410));
    }

    void messageArea_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QRect>("caption");
        QTest::addColumn<bool>("captionShown");  // only where its text fits
        QTest::newRow("area 200,700 200x40")
            << int(kTwo) << true << QRect(200, 700, 200, 40) << QRect(202, 714, 196, 13) << true;
        QTest::newRow("area 20,290 200x24")
            << int(kTinyPackage) << true << QRect(20, 290, 200, 24) << QRect(22, 296, 196, 13) << true;
        QTest::newRow("height 5 gives top - 3")
            << int(kOne) << true << QRect(10, 350, 100, 5) << QRect(12, 347, 96, 13) << false;
        QTest::newRow("width 0") << int(kNoWidth) << false << QRect() << QRect() << false;
        QTest::newRow("height 0") << int(kNoHeight) << false << QRect() << QRect() << false;
        QTest::newRow("no area at all") << int(kSmall) << false << QRect() << QRect() << false;
    }
    void messageArea() {
        QFETCH(int, model);
        QFETCH(bool, shown);
        QFETCH(QRect, place);
        QFETCH(QRect, caption);
        QFETCH(bool, captionShown);
        auto* frame = named("messageFrame");
        auto* label = named<QLabel>("messageCaption");
        Choose(model);
        QCOMPARE(!frame->isHidden(), shown);
        QCOMPARE(!label->isHidden(), captionShown);
        if (shown) {
            QCOMPARE(frame->geometry(), place);
            QCOMPARE(label->geometry(), caption);
        }
        QCOMPARE(label->fontMetrics().horizontalAdvance(label->text()) <= label->width() && label->height() == 13 &&
                     place.height() >= 13,
                 captionShown);
        // A later model with an area shows both again.
        Choose(kTwo);
        QVERIFY(!frame->isHidden());
        QVERIFY(!label->isHidden());
        QCOMPARE(label->geometry(), QRect(202, 714, 196, 13));
    }

    void anotherModelBringsBackTheStartupSlot() {
        Choose(kTwo);
        QTest::mouseClick(logoButton(kShutdown), Qt::LeftButton);
        QVERIFY(logoButton(kShutdown)->isChecked());
        QVERIFY(!logoButton(kStartup)->isChecked());
        QCOMPARE(session().CurrentSlot(), std::optional<LogoSlot>(kShutdown));
        QVERIFY(!preview(kShutdown)->isHidden());
        QVERIFY(preview(kStartup)->isHidden());
        QVERIFY(!page(kShutdown)->isHidden());
        QVERIFY(page(kStartup)->isHidden());
        // Pressing the pressed one leaves it pressed.
        QTest::mouseClick(logoButton(kShutdown), Qt::LeftButton);
        QVERIFY(logoButton(kShutdown)->isChecked());
        QCOMPARE(session().CurrentSlot(), std::optional<LogoSlot>(kShutdown));

        Choose(kNoWidth);
        QVERIFY(logoButton(kStartup)->isChecked());
        QVERIFY(!logoButton(kShutdown)->isChecked());
        QCOMPARE(session().CurrentSlot(), std::optional<LogoSlot>(kStartup));
        QVERIFY(!preview(kStartup)->isHidden());
        QVERIFY(preview(kShutdown)->isHidden());
        QVERIFY(!page(kStartup)->isHidden());
        QVERIFY(page(kShutdown)->isHidden());
    }

    void openDialogSettings() {
        Choose(kTwo);
        QString title, suffix, visibleFilter;
        QStringList filters;
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        bool hidesDetails = false;
        fakes->chooseFile = [&](QFileDialog& dialog) {
            title = dialog.windowTitle();
            filters = dialog.nameFilters();
            suffix = dialog.defaultSuffix();
            mode = dialog.fileMode();
            hidesDetails = dialog.testOption(QFileDialog::HideNameFilterDetails);
            // What the dialog's own filter box shows.
            dialog.setOption(QFileDialog::DontUseNativeDialog, true);
            if (auto* box = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))) {
                visibleFilter = box->itemText(0);
            }
            return QString();
        };
        QTest::mouseClick(named("openButton"), Qt::LeftButton);
        fakes->chooseFile = [](QFileDialog&) { return QString(); };
        QCOMPARE(title, QStringLiteral("Выберите файл"));
        QCOMPARE(suffix, QStringLiteral("bmp"));
        QCOMPARE(mode, QFileDialog::ExistingFile);
        QVERIFY(hidesDetails);
        QCOMPARE(filters.size(), 1);
        // "Картинки" first, with every ending the loader reads.
        QVERIFY2(visibleFilter.startsWith(QStringLiteral("Картинки (*.bmp, *.jpg, *.jpeg, ")),
                 qPrintable(visibleFilter));
        for (const char* ending : {"*.png", "*.gif", "*.webp", "*.tif", "*.tiff", "*.heic", "*.heif", "*.avif", "*.jxl",
                                   "*.svg", "*.svgz"}) {
            QVERIFY2(visibleFilter.contains(QLatin1String(ending)), ending);
        }
        // The patterns list pictures whatever the case of their ending.
        QTemporaryDir pictures;
        for (const char* name :
             {"a.bmp", "b.BMP", "c.Bmp", "d.jpg", "e.JPG", "f.jPg", "g.png", "h.bmp.txt", "i.jpeg"}) {
            QFile file(pictures.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString patterns = filters[0].mid(filters[0].lastIndexOf(QLatin1Char('(')) + 1).chopped(1);
        QStringList listed = QDir(pictures.path()).entryList(patterns.split(QLatin1Char(' ')), QDir::Files, QDir::Name);
        QCOMPARE(listed, QStringList({"a.bmp", "b.BMP", "c.Bmp", "d.jpg", "e.JPG", "f.jPg", "g.png", "i.jpeg"}));
        QVERIFY(presenter().boxes.empty());
    }

    // A picture named on the command line opens as one chosen in the dialog.
    void givenPicture() {
        const QString path = Picture(QStringLiteral("given.bmp"), 30, 20);
        form().OpenGivenPicture(path);
        QVERIFY(!form().Session().Slot(LogoSlot::startup).HasPicture());
        Choose(kTwo);
        form().OpenGivenPicture(path);
        QVERIFY(form().Session().Slot(LogoSlot::startup).HasPicture());
        QVERIFY(brightness(kStartup)->isEnabled());
        QVERIFY(presenter().boxes.empty());
    }

    void loadFailCancel() {
        Choose(kTwo);
        QFile bad(folder->file(QStringLiteral("bad.bmp")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("this is not a picture");
        bad.close();
        auto* image = preview(kStartup);

        // A failed first load: error box, nothing else changes, the empty
        // preview stays as it was.
        OpenPicture(bad.fileName());
        QCOMPARE(presenter().boxes.size(), std::size_t{1});
        QCOMPARE(presenter().boxes[0].icon, MessageIcon::Critical);
        QCOMPARE(presenter().boxes[0].caption, QStringLiteral("Tavolet"));
        QVERIFY(!presenter().boxes[0].text.isEmpty());
        QVERIFY(named("modelList")->isEnabled());
        QVERIFY(!named("createButton")->isEnabled());
        QVERIFY(!brightness(kStartup)->isEnabled());
        QVERIFY(!image->isHidden());
        QCOMPARE(image->geometry(), QRect(48, 32, 105, 105));
        QVERIFY(image->bitmap().empty());
        QVERIFY(session().Slot(kStartup).working.get() == nullptr);
        QCOMPARE(PixmapImage(checkMark(kStartup)), Resource(":/icons/check_empty.png"));

        // A good one.
        OpenPicture(Picture(QStringLiteral("ramp.bmp"), 120, 60));
        QCOMPARE(presenter().boxes.size(), std::size_t{1});
        QVERIFY(named("modelList")->isEnabled());  // the model can still be changed
        QVERIFY(named("createButton")->isEnabled());
        QVERIFY(brightness(kStartup)->isEnabled() && contrast(kStartup)->isEnabled() && dither(kStartup)->isEnabled());
        QVERIFY(!brightness(kShutdown)->isEnabled());
        QVERIFY(!image->isHidden());
        QCOMPARE(image->geometry(), QRect(240, 370, 120, 60));
        QVERIFY(session().Slot(kStartup).working.get() != nullptr);
        QCOMPARE(PixmapImage(checkMark(kStartup)), Resource(":/icons/check_ticked.png"));
        QCOMPARE(PixmapImage(checkMark(kShutdown)), Resource(":/icons/check_empty.png"));
        QCOMPARE(image->bitmap(), ExpectedPreview(kStartup));
        const Bitmap* working = session().Slot(kStartup).working.get();
        const Bitmap workingCopy = *working;
        const Bitmap previewCopy = image->bitmap();

        // Cancel: nothing changes.
        QTest::mouseClick(named("openButton"), Qt::LeftButton);
        QCOMPARE(presenter().boxes.size(), std::size_t{1});
        QVERIFY(!image->isHidden());
        QCOMPARE(image->geometry(), QRect(240, 370, 120, 60));
        QCOMPARE(session().Slot(kStartup).working.get(), working);
        QCOMPARE(image->bitmap(), previewCopy);

        // A failed second load keeps the slot's picture, shown where it was.
        OpenPicture(bad.fileName());
        QCOMPARE(presenter().boxes.size(), std::size_t{2});
        QVERIFY(!image->isHidden());
        QCOMPARE(image->geometry(), QRect(240, 370, 120, 60));
        QCOMPARE(image->bitmap(), previewCopy);
        QCOMPARE(session().Slot(kStartup).working.get(), working);
        QCOMPARE(*session().Slot(kStartup).working.get(), workingCopy);
        QCOMPARE(session().CurrentSlot(), std::optional<LogoSlot>(kStartup));
        QCOMPARE(PixmapImage(checkMark(kStartup)), Resource(":/icons/check_ticked.png"));
        QVERIFY(named("modelList")->isEnabled());  // the model can still be changed
        QVERIFY(named("createButton")->isEnabled());
        QTest::mouseClick(logoButton(kStartup), Qt::LeftButton);
        QVERIFY(!image->isHidden());
    }

    void namesInAnyCase_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("upper BMP") << QStringLiteral("UPPER.BMP");
        QTest::newRow("mixed Bmp") << QStringLiteral("Mixed.Bmp");
        QTest::newRow("jpg") << QStringLiteral("photo.jpg");
        QTest::newRow("upper JPG") << QStringLiteral("PHOTO.JPG");
        QTest::newRow("Cyrillic name") << QStringLiteral("картинка.bmp");
    }
    void namesInAnyCase() {
        QFETCH(QString, name);
        Choose(kOne);
        OpenPicture(Picture(name, 600, 100));
        QVERIFY2(presenter().boxes.empty(),
                 qPrintable(presenter().boxes.empty() ? QString() : presenter().boxes[0].text));
        // 600 wide on a 300-wide screen: halved.
        QCOMPARE(preview(kStartup)->geometry(), QRect(0, 175, 300, 50));
    }

    void slotsKeepTheirSettingsAndPictures() {
        Choose(kTwo);
        OpenPicture(Picture(QStringLiteral("a.bmp"), 100, 80));
        QTest::keyClick(brightness(kStartup), Qt::Key_Right);
        QTest::keyClick(brightness(kStartup), Qt::Key_Right);
        QCOMPARE(brightness(kStartup)->value(), 17);
        const Bitmap startupPreview = preview(kStartup)->bitmap();
        const QRect startupPlace = preview(kStartup)->geometry();
        const Bitmap* startupWorking = session().Slot(kStartup).working.get();

        QTest::mouseClick(logoButton(kShutdown), Qt::LeftButton);
        QVERIFY(preview(kStartup)->isHidden());
        QVERIFY(!preview(kShutdown)->isHidden());
        QVERIFY(page(kStartup)->isHidden());
        QVERIFY(!page(kShutdown)->isHidden());
        QVERIFY(!brightness(kShutdown)->isEnabled());
        QCOMPARE(brightness(kShutdown)->value(), 15);
        QCOMPARE(valueLabel(kShutdown, true)->text(), QStringLiteral("15"));
        Settle();
        CheckAdjustments(kShutdown);
        QVERIFY(session().Slot(kShutdown).working.get() == nullptr);
        OpenPicture(Picture(QStringLiteral("b.bmp"), 50, 200));
        QVERIFY(brightness(kShutdown)->isEnabled());
        QCOMPARE(preview(kShutdown)->geometry(), QRect(275, 300, 50, 200));
        QTest::keyClick(contrast(kShutdown), Qt::Key_Left);
        QTest::mouseClick(dither(kShutdown), Qt::LeftButton);
        QVERIFY(dither(kShutdown)->isChecked());
        QCOMPARE(preview(kShutdown)->bitmap(), ExpectedPreview(kShutdown, {15, 14, true}));
        QCOMPARE(PixmapImage(checkMark(kShutdown)), Resource(":/icons/check_ticked.png"));

        QTest::mouseClick(logoButton(kStartup), Qt::LeftButton);
        QCOMPARE(session().CurrentSlot(), std::optional<LogoSlot>(kStartup));
        QCOMPARE(brightness(kStartup)->value(), 17);
        QCOMPARE(valueLabel(kStartup, true)->text(), QStringLiteral("17"));
        QCOMPARE(contrast(kStartup)->value(), 15);
        QVERIFY(!dither(kStartup)->isChecked());
        QCOMPARE(preview(kStartup)->bitmap(), startupPreview);
        QCOMPARE(preview(kStartup)->geometry(), startupPlace);
        QCOMPARE(session().Slot(kStartup).working.get(), startupWorking);
        QVERIFY(preview(kShutdown)->isHidden());

        QTest::mouseClick(logoButton(kShutdown), Qt::LeftButton);
        QCOMPARE(contrast(kShutdown)->value(), 14);
        QCOMPARE(valueLabel(kShutdown, false)->text(), QStringLiteral("14"));
        QVERIFY(dither(kShutdown)->isChecked());
        QCOMPARE(preview(kShutdown)->geometry(), QRect(275, 300, 50, 200));

        // A second picture in the slot keeps the slot's settings and is centred afresh.
        OpenPicture(Picture(QStringLiteral("c.bmp"), 20, 20));
        QCOMPARE(contrast(kShutdown)->value(), 14);
        QVERIFY(dither(kShutdown)->isChecked());
        QCOMPARE(preview(kShutdown)->geometry(), QRect(290, 390, 20, 20));
        QCOMPARE(preview(kShutdown)->bitmap(), ExpectedPreview(kShutdown, {15, 14, true}));
        QCOMPARE(session().Slot(kStartup).working.get(), startupWorking);
    }

    void ditheringTogglesTwice() {
        Choose(kOne);
        OpenPicture(Picture(QStringLiteral("ramp.bmp"), 200, 100));
        const Bitmap plain = preview(kStartup)->bitmap();
        const Bitmap dithered = ExpectedPreview(kStartup, {15, 15, true});
        QVERIFY(plain != dithered);
        QTest::mouseClick(dither(kStartup), Qt::LeftButton);
        QVERIFY(dither(kStartup)->isChecked());
        QCOMPARE(preview(kStartup)->bitmap(), dithered);
        QTest::mouseClick(dither(kStartup), Qt::LeftButton);
        QVERIFY(!dither(kStartup)->isChecked());
        QCOMPARE(preview(kStartup)->bitmap(), plain);
    }

    void everySliderStepRenders_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("ofBrightness");
        QTest::addColumn<int>("value");
        QTest::newRow("brightness up") << int(Qt::Key_Right) << true << 16;
        QTest::newRow("brightness down") << int(Qt::Key_Left) << true << 14;
        QTest::newRow("brightness page") << int(Qt::Key_PageUp) << true << 17;
        QTest::newRow("brightness end") << int(Qt::Key_End) << true << 30;
        QTest::newRow("contrast up") << int(Qt::Key_Right) << false << 16;
        QTest::newRow("contrast home") << int(Qt::Key_Home) << false << 0;
    }
    void everySliderStepRenders() {
        QFETCH(int, key);
        QFETCH(bool, ofBrightness);
        QFETCH(int, value);
        Choose(kTwo);
        OpenPicture(Picture(QStringLiteral("ramp.bmp"), 300, 100));
        QSlider* slider = ofBrightness ? brightness(kStartup) : contrast(kStartup);
        QTest::keyClick(slider, Qt::Key(key));
        QCOMPARE(slider->value(), value);
        // The value shows beside its slider; the other stays.
        QCOMPARE(valueLabel(kStartup, ofBrightness)->text(), QString::number(value));
        QCOMPARE(valueLabel(kStartup, !ofBrightness)->text(), QStringLiteral("15"));
        RenderSettings settings;
        (ofBrightness ? settings.brightness : settings.contrast) = value;
        QCOMPARE(session().Slot(kStartup).settings, settings);
        QCOMPARE(preview(kStartup)->bitmap(), ExpectedPreview(kStartup, settings));
    }

    void dragPastEachEdge_data() {
        QTest::addColumn<QPoint>("moveTo");  // in the image's coordinates; grabbed at (10, 10)
        QTest::addColumn<QPoint>("place");
        // 100 x 50 on 600 x 800 starts at (250, 375).
        QTest::newRow("inside") << QPoint(40, 30) << QPoint(280, 395);
        QTest::newRow("past the left edge") << QPoint(-990, 10) << QPoint(0, 375);
        QTest::newRow("past the top edge") << QPoint(10, -990) << QPoint(250, 0);
        QTest::newRow("past the right edge") << QPoint(1010, 10) << QPoint(500, 375);
        QTest::newRow("past the bottom edge") << QPoint(10, 1010) << QPoint(250, 750);
        QTest::newRow("past a corner") << QPoint(-990, 1010) << QPoint(0, 750);
    }
    void dragPastEachEdge() {
        QFETCH(QPoint, moveTo);
        QFETCH(QPoint, place);
        Choose(kTwo);
        OpenPicture(Picture(QStringLiteral("p.bmp"), 100, 50));
        PreviewImage* image = preview(kStartup);
        const Bitmap before = image->bitmap();
        QCOMPARE(image->pos(), QPoint(250, 375));
        QTest::mousePress(image, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(form().Editor().Drag().Dragging());
        QTest::mouseMove(image, moveTo);
        QCOMPARE(image->pos(), place);
        QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!form().Editor().Drag().Dragging());
        QCOMPARE(image->pos(), place);
        QCOMPARE(image->size(), QSize(100, 50));
        QCOMPARE(image->bitmap(), before);  // dragging does not re-render
        QCOMPARE(image->placement(), (Placement{place.x(), place.y()}));
    }

    void grabbedPointStaysUnderThePointer() {
        Choose(kTwo);
        OpenPicture(Picture(QStringLiteral("p.bmp"), 100, 50));
        PreviewImage* image = preview(kStartup);
        QTest::mousePress(image, Qt::LeftButton, {}, QPoint(10, 10));
        for (int step = 1; step <= 5; ++step) {
            // Moving the pointer 3 pixels right each time: the image is now
            // where the pointer went, so the pointer is again at (13, 10).
            QTest::mouseMove(image, QPoint(13, 10));
            QCOMPARE(image->pos(), QPoint(250 + 3 * step, 375));
        }
        QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(13, 10));
    }

    void rightButtonRebasesWithoutDragging() {
        Choose(kTwo);
        OpenPicture(Picture(QStringLiteral("p.bmp"), 100, 50));
        PreviewImage* image = preview(kStartup);
        // A right press alone: the origin moves, no drag.
        QTest::mousePress(image, Qt::RightButton, {}, QPoint(5, 6));
        QVERIFY(!form().Editor().Drag().Dragging());
        QCOMPARE(form().Editor().Drag().OriginX(), 5);
        QCOMPARE(form().Editor().Drag().OriginY(), 6);
        QTest::mouseMove(image, QPoint(50, 40));
        QCOMPARE(image->pos(), QPoint(250, 375));
        QTest::mouseRelease(image, Qt::RightButton, {}, QPoint(50, 40));

        // During a left drag a right press re-bases the grab point.
        QTest::mousePress(image, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(image, QPoint(20, 10));
        QCOMPARE(image->pos(), QPoint(260, 375));
        QTest::mousePress(image, Qt::RightButton, {}, QPoint(30, 10));
        QVERIFY(form().Editor().Drag().Dragging());
        QCOMPARE(form().Editor().Drag().OriginX(), 30);
        QTest::mouseMove(image, QPoint(35, 12));
        QCOMPARE(image->pos(), QPoint(265, 377));
        // Releasing either button ends the drag.
        QTest::mouseRelease(image, Qt::RightButton, {}, QPoint(30, 10));
        QVERIFY(!form().Editor().Drag().Dragging());
        QTest::mouseMove(image, QPoint(80, 40));
        QCOMPARE(image->pos(), QPoint(265, 377));
        QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(80, 40));
        QVERIFY(!form().Editor().Drag().Dragging());
    }

    void screenSizedImageCannotMove() {
        Choose(kSmall);
        OpenPicture(Picture(QStringLiteral("full.bmp"), 40, 30));
        PreviewImage* image = preview(kStartup);
        QCOMPARE(image->geometry(), QRect(0, 0, 40, 30));
        for (const QPoint& to : {QPoint(-50, 5), QPoint(5, -50), QPoint(90, 5), QPoint(5, 90), QPoint(100, 100)}) {
            QTest::mousePress(image, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseMove(image, to);
            QCOMPARE(image->pos(), QPoint(0, 0));
            QTest::mouseRelease(image, Qt::LeftButton, {}, to);
        }
    }

    void emptyImageDragsBeforeALoad() {
        Choose(kTwo);
        PreviewImage* image = preview(kStartup);
        QVERIFY(!image->isHidden());
        QCOMPARE(image->geometry(), QRect(48, 32, 105, 105));
        QVERIFY(image->bitmap().empty());
        QTest::mousePress(image, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseMove(image, QPoint(60, 70));
        QCOMPARE(image->pos(), QPoint(58, 52));
        QTest::mouseMove(image, QPoint(-500, 50));
        QCOMPARE(image->pos(), QPoint(0, 52));
        QTest::mouseRelease(image, Qt::LeftButton, {}, QPoint(50, 50));
        OpenPicture(Picture(QStringLiteral("p.bmp"), 100, 50));
        QCOMPARE(image->geometry(), QRect(250, 375, 100, 50));
    }

    // The preview paints the session's pixels as they are, rows of an odd
    // width (not a multiple of four bytes) included.
    void previewPaintsItsOwnBitmap() {
        Choose(kSmall);
        OpenPicture(Picture(QStringLiteral("odd.bmp"), 7, 3));
        PreviewImage* image = preview(kStartup);
        const Bitmap& bitmap = image->bitmap();
        QCOMPARE(QSize(bitmap.width(), bitmap.height()), QSize(7, 3));
        QCOMPARE(image->size(), QSize(7, 3));
        const QImage shot = image->grab().toImage();
        std::set<QRgb> seen;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 7; ++x) {
                const std::uint8_t* p = bitmap.row(y) + x * 3;  // blue, green, red
                QCOMPARE(QColor(shot.pixel(x, y)), QColor(p[2], p[1], p[0]));
                seen.insert(shot.pixel(x, y));
            }
        }
        QVERIFY(seen.size() > 2);  // the ramp, not one flat colour
    }

    void columnFollowsTheWindowHeight() {
        MainWindow& f = form();
        auto* text = named("instructionText");
        const int fullText = text->height();
        f.resize(600, 400);
        Settle();
        CheckSides();
        CheckColumn(false);
        // The column keeps its width while the canvas side has its least.
        auto* splitter = named<QSplitter>("columnSplitter");
        QCOMPARE(named("leftColumn")->width(), qMin(217, splitter->width() - splitter->handleWidth() -
                                                             named("canvasView")->minimumSizeHint().width()));
        QCOMPARE(text->height(), fullText - (698 - 400));
        Choose(kTwo);
        CheckColumn(true);
        const QRect open = named("openButton")->geometry();
        const int shorterText = text->height();
        QVERIFY(shorterText < fullText - (698 - 400));
        f.resize(851, 698);
        Settle();
        CheckSides();
        CheckColumn(true);
        QCOMPARE(text->height(), shorterText + (698 - 400));
        QCOMPARE(named("openButton")->geometry(), open);
    }

    void flatPictureGivesAnEmptyImage() {
        Choose(kOne);
        OpenPicture(Picture(QStringLiteral("flat.bmp"), 700, 1));
        QVERIFY(presenter().boxes.empty());
        QVERIFY(session().Slot(kStartup).working.get() != nullptr);
        QVERIFY(session().Slot(kStartup).working.get()->empty());
        QVERIFY(preview(kStartup)->bitmap().empty());
        QCOMPARE(preview(kStartup)->size(), QSize(300, 0));
        QVERIFY(named("modelList")->isEnabled());  // the model can still be changed
        QVERIFY(named("createButton")->isEnabled());
        QTest::mouseClick(dither(kStartup), Qt::LeftButton);  // renders nothing, and fails nothing
        QVERIFY(preview(kStartup)->bitmap().empty());
    }

    void unusualCataloguesStaySafe() {
        // Sizes that overflow when the margin is added, a negative area.
        Restart(
            "Huge:2147483647:2147483647:4:0:0:2147483647:2147483647:2147483647:2147483647\n"
            "Negative area:300:400:4:1:0:-10:-20:-30:-40\n");
        QVERIFY(presenter().boxes.empty());
        Choose(1);
        QCOMPARE(named("previewCanvas")->width(), QWIDGETSIZE_MAX);
        QVERIFY(!named("messageFrame")->isHidden());
        Choose(2);
        QCOMPARE(named("previewCanvas")->size(), QSize(305, 405));
        QCOMPARE(named("messageFrame")->size(), QSize(0, 0));
        QCOMPARE(named("messageCaption")->pos(), QPoint(-8, -46));
        QVERIFY(named("messageCaption")->isHidden());  // no room for its text
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
