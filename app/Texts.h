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

// The model list: its first item, and its tooltip line naming the catalogue
// file it was filled from.
inline constexpr const char* kPlaceholderText = "   -- Выберите устройство --";
inline constexpr const char* kModelListTip = "Модели из файла %1";

// The instruction panel before a model is chosen.
inline constexpr const char* kStartInstructions = "\nПожалуйста, выберите модель \nВашего устройства.";

}  // namespace tavolet
