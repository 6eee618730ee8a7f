#pragma once

#include "catalogue/UserText.h"

// The window's own texts, kept together so that they can be translated in
// one place. UTF-8.

namespace tavolet {

// The card drive dialog: shown when OK is pressed with nothing in the list.
inline constexpr const char* kNoCardText =
    TAVOLET_TR_NOOP("core", "SD-карта не найдена.\nПодключите кард-ридер с SD-картой");
// Asked before writing to a drive that is not removable; the drive's name
// (E: or the mount point) and its kind text fill in.
inline constexpr const char* kConfirmFixedDriveText = TAVOLET_TR_NOOP(
    "core", "Выбранный диск «%s» (%s) не является сменным диском.\nВсё равно записать заставку на него?");

// Asked before another model gives up pictures (default No, which keeps the
// model): a one-logo model, the model's name filling in; the placeholder.
inline constexpr const char* kDropShutdownText =
    TAVOLET_TR_NOOP("core",
                    "У модели «%s» нет заставки при выключении: её картинка будет убрана.\n"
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
inline constexpr const char* kPlaceholderText = "   -- Выберите устройство --";
inline constexpr const char* kModelListTip = "Модели из файла %1";

// The instruction panel before a model is chosen.
inline constexpr const char* kStartInstructions = "\nПожалуйста, выберите модель \nВашего устройства.";

}  // namespace tavolet
