#pragma once

#include "text/UserText.h"

// The window's own texts, kept together so that they can be translated in
// one place. UTF-8.

namespace tavolet {

// The card drive dialog: shown when OK is pressed with nothing in the list.
inline constexpr const char* kNoCardText =
    TAVOLET_TR_NOOP("core", "SD-карта не найдена.\nПодключите кард-ридер с SD-картой");
// Shown when OK is pressed with drives listed but none chosen.
inline constexpr const char* kChooseCardText = TAVOLET_TR_NOOP("core", "Выберите SD-карту в списке.");
// Asked before writing to a drive that is not removable; the drive's name
// (E: or the mount point) and its kind text fill in.
inline constexpr const char* kConfirmFixedDriveText = TAVOLET_TR_NOOP(
    "core", "Выбранный диск «%1» (%2) не является сменным диском.\nВсё равно записать заставку на него?");
// Among a drive's details in the list when its file system takes no writes.
inline constexpr const char* kReadOnlyDriveText = TAVOLET_TR_NOOP("core", "только чтение");
// The drive list's last line: any folder instead of a drive, chosen in a
// folder dialog of this title.
inline constexpr const char* kOtherFolderText = TAVOLET_TR_NOOP("core", "Другая папка…");
inline constexpr const char* kChooseFolderTitle = TAVOLET_TR_NOOP("core", "Выберите папку");

// Asked before another model gives up pictures (default No, which keeps the
// model): a one-logo model, the model's name filling in; the placeholder.
inline constexpr const char* kDropShutdownText =
    TAVOLET_TR_NOOP("core",
                    "У модели «%1» нет заставки при выключении: её картинка будет убрана.\n"
                    "Всё равно выбрать эту модель?");
inline constexpr const char* kClearPicturesText =
    TAVOLET_TR_NOOP("core", "Открытые картинки будут убраны.\nВсё равно вернуться к выбору модели?");

// The status line under the canvas while the current picture covers the
// reader's message area.
inline constexpr const char* kMessageAreaCoveredText = TAVOLET_TR_NOOP("core", "Место для сообщений занято");

// The canvas's tooltip: its keys.
inline constexpr const char* kCanvasKeysTip =
    TAVOLET_TR_NOOP("core", "Стрелки сдвигают картинку на 1 точку, Shift+стрелки — на 10");

// The model list: its first item, and its tooltip line naming the catalogue
// file it was filled from.
inline constexpr const char* kPlaceholderText = TAVOLET_TR_NOOP("core", "   -- Выберите устройство --");
inline constexpr const char* kModelListTip = TAVOLET_TR_NOOP("core", "Модели из файла %1");
// A calibrated model's measured grays in its tooltip (GraysCurveText).
inline constexpr const char* kModelGraysTip = TAVOLET_TR_NOOP("core", "Оттенки экрана (L*, от чёрного к белому): %1");

// The strip: the two logo buttons of card logo file models and the tooltips
// of the open and create buttons (the adjustments' come with the slot
// settings table).
inline constexpr const char* kStartupLogoButton = TAVOLET_TR_NOOP("core", "Заставка при включении   ");
inline constexpr const char* kShutdownLogoButton = TAVOLET_TR_NOOP("core", "Заставка при выключении");
inline constexpr const char* kOpenTip = TAVOLET_TR_NOOP("core", "Открыть файл");
inline constexpr const char* kCreateTip = TAVOLET_TR_NOOP("core", "Создать заставку");

// The open dialog's title.
inline constexpr const char* kOpenDialogTitle = TAVOLET_TR_NOOP("core", "Выберите файл");

// The zoom list under the canvas: its first item (the whole screen, at the
// percentage that fits) and its tooltip.
inline constexpr const char* kZoomFitText = TAVOLET_TR_NOOP("core", "Весь экран (%1 %)");
inline constexpr const char* kZoomTip = TAVOLET_TR_NOOP("core", "Масштаб");

// The caption of the reader's message area on the canvas.
inline constexpr const char* kMessageAreaCaption = TAVOLET_TR_NOOP("core", "Место для сообщений");

// The picture commands: turning and the best quality of the current slot, in
// the canvas's menu and the picture line under it (scaling, tone and fit come
// with the slot settings table), and taking a picture from the clipboard.
// The turns' tooltips add their keys.
inline constexpr const char* kTurnRightText = TAVOLET_TR_NOOP("core", "Повернуть по часовой стрелке");
inline constexpr const char* kTurnLeftText = TAVOLET_TR_NOOP("core", "Повернуть против часовой стрелки");
inline constexpr const char* kTurn180Text = TAVOLET_TR_NOOP("core", "Повернуть на 180°");
inline constexpr const char* kBestQualityText = TAVOLET_TR_NOOP("core", "Лучшее качество");
inline constexpr const char* kBestQualityTip =
    TAVOLET_TR_NOOP("core",
                    "Плавное масштабирование и точные оттенки вместе.\n"
                    "По отдельности они включаются в меню картинки (правая кнопка мыши).");
// The status line's note when the width fit cuts a picture or leaves it
// small; it names the fit that shows it whole ("Вписать: Целиком").
inline constexpr const char* kFitCutNote = TAVOLET_TR_NOOP("core", "Снизу обрезано %1 % картинки: «%2» покажет её всю");
inline constexpr const char* kFitSmallNote =
    TAVOLET_TR_NOOP("core", "Картинка заняла лишь %1 × %2 точек экрана %3 × %4: «%5» её увеличит");
inline constexpr const char* kPasteText = TAVOLET_TR_NOOP("core", "Вставить картинку");
inline constexpr const char* kNothingToPasteText = TAVOLET_TR_NOOP("core", "В буфере обмена нет картинки.");
// A pasted or dropped picture that is not a file; the reason fills in.
inline constexpr const char* kPictureFailedText = TAVOLET_TR_NOOP("core", "Не удалось прочитать картинку: %1");

// Asked after the logo files were written beside an old firmware package.
inline constexpr const char* kRemoveOldPackageQuestion = TAVOLET_TR_NOOP("core", "Удалить его с карты сейчас?");

// The captions of the warning and error boxes.
inline constexpr const char* kWarningCaption = TAVOLET_TR_NOOP("core", "Предупреждение");
inline constexpr const char* kErrorCaption = TAVOLET_TR_NOOP("core", "Ошибка");
// The open dialog's filter; the endings follow.
inline constexpr const char* kPictureFilesText = TAVOLET_TR_NOOP("core", "Картинки");

// The menu bar: its menus, then the commands that have no text elsewhere.
inline constexpr const char* kFileMenuText = TAVOLET_TR_NOOP("core", "&Файл");
inline constexpr const char* kViewMenuText = TAVOLET_TR_NOOP("core", "&Вид");
inline constexpr const char* kPictureMenuText = TAVOLET_TR_NOOP("core", "&Картинка");
inline constexpr const char* kCardMenuText = TAVOLET_TR_NOOP("core", "К&арта");
inline constexpr const char* kHelpMenuText = TAVOLET_TR_NOOP("core", "&Справка");
inline constexpr const char* kQuitText = TAVOLET_TR_NOOP("core", "Выход");
inline constexpr const char* kZoomFitActionText = TAVOLET_TR_NOOP("core", "Весь экран");
inline constexpr const char* kZoom100Text = TAVOLET_TR_NOOP("core", "Точка в точку (1:1)");
inline constexpr const char* kZoomInText = TAVOLET_TR_NOOP("core", "Крупнее");
inline constexpr const char* kZoomOutText = TAVOLET_TR_NOOP("core", "Мельче");
inline constexpr const char* kOtherLogoText = TAVOLET_TR_NOOP("core", "Другая заставка");
inline constexpr const char* kResetSettingsText = TAVOLET_TR_NOOP("core", "Сбросить настройки");
inline constexpr const char* kResetSettingsTip = TAVOLET_TR_NOOP(
    "core",
    "Яркость, контрастность, сглаживание, масштабирование, оттенки, тон и вписывание этой заставки — как вначале");
inline constexpr const char* kAboutText = TAVOLET_TR_NOOP("core", "О программе");
inline constexpr const char* kAboutQtText = TAVOLET_TR_NOOP("core", "О Qt");
inline constexpr const char* kShortcutsText = TAVOLET_TR_NOOP("core", "Клавиши");
// The about box: the version, then the licence.
inline constexpr const char* kAboutBoxText =
    TAVOLET_TR_NOOP("core",
                    "Tavolet %1\n"
                    "Заставки для электронных книг: картинка в оттенках серого экрана книги.\n\n"
                    "Лицензия: %2");
// The licence as the package's copyright file states it.
inline constexpr const char* kLicenceText = TAVOLET_TR_NOOP("core", "не указана (см. файл copyright)");
// The list of keys: its heading, and the keys that belong to no menu command.
inline constexpr const char* kShortcutsHeading = TAVOLET_TR_NOOP("core", "Клавиши Tavolet:");
inline constexpr const char* kWheelKeysText = TAVOLET_TR_NOOP("core", "Ctrl+колесо мыши — крупнее или мельче");
inline constexpr const char* kTabKeysText = TAVOLET_TR_NOOP("core", "Tab — к следующему регулятору");

// The card tools: the card's logo opened, the test pattern, a backup
// written back.
inline constexpr const char* kOpenCardLogoText = TAVOLET_TR_NOOP("core", "Открыть заставку с карты…");
inline constexpr const char* kTestPatternText = TAVOLET_TR_NOOP("core", "Проверочная таблица");
// Measuring the model's grays from a photo of its test pattern on the reader.
inline constexpr const char* kCalibrateText = TAVOLET_TR_NOOP("core", "Оттенки экрана по фото…");
inline constexpr const char* kCalibrateTitle = TAVOLET_TR_NOOP("core", "Оттенки экрана по фото");
inline constexpr const char* kCalibrateNotMeasured =
    TAVOLET_TR_NOOP("core", "Таблицу на фото не измерить: перетащите углы контура на углы экрана книги");
inline constexpr const char* kCalibrateAllApart = TAVOLET_TR_NOOP("core", "Все уровни различимы");
inline constexpr const char* kCalibrateHardLevels =
    TAVOLET_TR_NOOP("core", "Почти не различить (ближе 2 L* к соседу): уровни %1");
inline constexpr const char* kTestPatternTip = TAVOLET_TR_NOOP(
    "core",
    "Таблица для проверки модели: рамка по краю экрана, сетка, все уровни серого, тонкие линии, место для "
    "сообщений. Записывается точка в точку");
inline constexpr const char* kRestoreText = TAVOLET_TR_NOOP("core", "Вернуть прежнюю заставку…");
// Asked after the backup's refusal (its text first): writing goes on only on a yes.
inline constexpr const char* kWriteWithoutBackupText =
    TAVOLET_TR_NOOP("core", "Всё равно записать на карту? Прежняя заставка будет потеряна.");
// The backup list.
inline constexpr const char* kBackupListTitle = TAVOLET_TR_NOOP("core", "Прежние заставки");
inline constexpr const char* kBackupListPrompt =
    TAVOLET_TR_NOOP("core", "Копии заставок, снятые с карты перед записью (новые сверху). Папка: %1");
inline constexpr const char* kNoBackupsText = TAVOLET_TR_NOOP("core", "Копий прежних заставок пока нет.\nПапка: %1");
inline constexpr const char* kBackupDamagedMark =
    TAVOLET_TR_NOOP("core", "ПОВРЕЖДЕНА: файлы не совпадают с backup.ini");
inline constexpr const char* kRestoreButtonText = TAVOLET_TR_NOOP("core", "Записать на карту…");

// Models made in the window: the commands, the model dialog, the models a
// card's logo fits.
inline constexpr const char* kNewModelText = TAVOLET_TR_NOOP("core", "Новая модель…");
inline constexpr const char* kEditModelText = TAVOLET_TR_NOOP("core", "Изменить модель…");
inline constexpr const char* kIdentifyModelText = TAVOLET_TR_NOOP("core", "Узнать модель по карте…");
// The dialog's title: a new model, or the model edited (its name fills in).
inline constexpr const char* kNewModelTitle = TAVOLET_TR_NOOP("core", "Новая модель");
inline constexpr const char* kEditModelTitle = TAVOLET_TR_NOOP("core", "Модель «%1»");
inline constexpr const char* kModelNameLabel = TAVOLET_TR_NOOP("core", "Имя:");
inline constexpr const char* kModelWidthLabel = TAVOLET_TR_NOOP("core", "Ширина экрана, точек:");
inline constexpr const char* kModelHeightLabel = TAVOLET_TR_NOOP("core", "Высота экрана, точек:");
inline constexpr const char* kModelDepthLabel = TAVOLET_TR_NOOP("core", "Бит на точку:");
// A depth in its list: the bits, then the grays they give.
inline constexpr const char* kModelDepthItem = TAVOLET_TR_NOOP("core", "%1 (уровней серого: %2)");
inline constexpr const char* kModelKindLabel = TAVOLET_TR_NOOP("core", "На карту пишется:");
inline constexpr const char* kPackageLimitLabel = TAVOLET_TR_NOOP("core", "Наибольший размер пакета, байт:");
inline constexpr const char* kPackageLimitTip =
    TAVOLET_TR_NOOP("core", "Пакет прошивки должен быть меньше этого числа байт, иначе книга его не примет");
// The message area: its fields, and the outline of the screen it is drawn on.
inline constexpr const char* kMessageAreaLabel = TAVOLET_TR_NOOP("core", "Место для сообщений:");
inline constexpr const char* kMessageLeftLabel = TAVOLET_TR_NOOP("core", "слева");
inline constexpr const char* kMessageTopLabel = TAVOLET_TR_NOOP("core", "сверху");
inline constexpr const char* kMessageWidthLabel = TAVOLET_TR_NOOP("core", "ширина");
inline constexpr const char* kMessageHeightLabel = TAVOLET_TR_NOOP("core", "высота");
inline constexpr const char* kMessageAreaOutlineTip =
    TAVOLET_TR_NOOP("core", "Контур экрана книги: место для сообщений можно нарисовать на нём мышью");
// Under the fields: the line they make, where it goes, what is wrong with it.
inline constexpr const char* kCatalogueLineText = TAVOLET_TR_NOOP("core", "Строка каталога: %1");
inline constexpr const char* kModelGoesIntoText = TAVOLET_TR_NOOP("core", "Модель будет записана в %1");
inline constexpr const char* kModelCannotBeSavedText = TAVOLET_TR_NOOP("core", "Модель нельзя сохранить:");
inline constexpr const char* kSaveModelText = TAVOLET_TR_NOOP("core", "Сохранить");
inline constexpr const char* kRemoveModelText = TAVOLET_TR_NOOP("core", "Удалить модель");
inline constexpr const char* kRemoveModelQuestion = TAVOLET_TR_NOOP("core", "Удалить модель «%1» из каталога %2?");
inline constexpr const char* kModelPatternTip =
    TAVOLET_TR_NOOP("core",
                    "Записать проверочную таблицу этой модели на карту сейчас: по ней в книге видно, верны ли "
                    "размер экрана и число бит, ещё до того, как модель сохранена");
// The models a card's logo fits, or the lines that would.
inline constexpr const char* kIdentifyTitle = TAVOLET_TR_NOOP("core", "Модель по карте");
inline constexpr const char* kIdentifyModelsText = TAVOLET_TR_NOOP("core", "Подходят модели каталога:");
inline constexpr const char* kIdentifyProposalsText =
    TAVOLET_TR_NOOP("core", "Ни одна модель каталога не подходит. Подойдёт модель с такой строкой каталога:");
inline constexpr const char* kIdentifyNothingText = TAVOLET_TR_NOOP("core", "По заставке на карте модель не узнать.");
inline constexpr const char* kChooseModelText = TAVOLET_TR_NOOP("core", "Выбрать");
// A fitting model in the list: its name, screen, depth and kind.
inline constexpr const char* kFittingModelText = TAVOLET_TR_NOOP("core", "%1 — %2 × %3, %4 бит на точку, %5");

}  // namespace tavolet
