#include "catalogue/OutputKind.h"

#include "text/UserText.h"

#include <algorithm>

namespace tavolet {

namespace {

// The steps' pieces, each whole sentences. Windows names the card by its
// drive letter; elsewhere the drive list names the card itself. Nothing else
// differs between the two.
constexpr const char* kPreparePictures =
    TAVOLET_TR_NOOP("core",
                    "Подготовьте картинки для заставок на включение и выключение: BMP, JPEG, PNG, GIF, WebP, TIFF, "
                    "HEIC, AVIF, JPEG XL, SVG и другие.");
constexpr const char* kPreparePicture = TAVOLET_TR_NOOP(
    "core", "Подготовьте картинку для заставки: BMP, JPEG, PNG, GIF, WebP, TIFF, HEIC, AVIF, JPEG XL, SVG и другие.");
// The page opens what the browser decodes.
constexpr const char* kPreparePicturesInBrowser =
    TAVOLET_TR_NOOP("core",
                    "Подготовьте картинки для заставок на включение и выключение: JPEG, PNG, GIF, BMP, WebP, AVIF или "
                    "другие, которые открывает браузер.");
constexpr const char* kPreparePictureInBrowser = TAVOLET_TR_NOOP(
    "core",
    "Подготовьте картинку для заставки: JPEG, PNG, GIF, BMP, WebP, AVIF или другие, которые открывает браузер.");
constexpr const char* kOpenStartupPicture =
    TAVOLET_TR_NOOP("core", "Нажмите кнопку \"Открыть файл\", выберите файл с заставкой на включение.");
constexpr const char* kOpenPreparedPicture =
    TAVOLET_TR_NOOP("core", "Нажмите кнопку \"Открыть файл\", выберите подготовленный файл с заставкой.");
constexpr const char* kAdjustPicture = TAVOLET_TR_NOOP(
    "core",
    "Подберите положение картинки, настройте изображение регуляторами \"яркость\", \"контрастность\". Если "
    "изображение имеет плавные цветовые переходы, включите сглаживание цветов (dithering). Обратите внимание, что "
    "область экрана, обозначенная как \"место для сообщений\", должна оставаться чистой.");
constexpr const char* kSameForShutdown = TAVOLET_TR_NOOP("core", "То же самое проделайте для заставки на выключение.");
constexpr const char* kCreateOnDriveLetter = TAVOLET_TR_NOOP(
    "core", "Вставьте кард-ридер с SD-картой. Нажмите кнопку \"Создать заставку\" и укажите букву кард-ридера.");
constexpr const char* kCreateOnSdCard =
    TAVOLET_TR_NOOP("core", "Вставьте кард-ридер с SD-картой. Нажмите кнопку \"Создать заставку\" и укажите SD-карту.");
constexpr const char* kCardFilesWritten = TAVOLET_TR_NOOP(
    "core",
    "При успешном завершении программа выдаст сообщение \"Файл для прошивки записан\", а на SD-карте появятся "
    "файлы LOGO.BIN и LOGO.MD5 в папке jinke\\logo.");
constexpr const char* kPackageWritten = TAVOLET_TR_NOOP(
    "core",
    "При успешном завершении программа выдаст сообщение \"Файл для прошивки записан\", а в корне SD-карты "
    "появится файл ZOVIDERE.PAK.");
constexpr const char* kEjectCard = TAVOLET_TR_NOOP(
    "core", "Извлеките карту из кард-ридера, используя \"безопасное извлечение устройства\", установите её в vOdor.");
constexpr const char* kUpdateFromSettings = TAVOLET_TR_NOOP(
    "core",
    "Дождитесь загрузки книжной полки. Нажмите \"ОК\", выберите п.6 \"Настройки/Settings\", затем п.8 \"Update "
    "boot and shutdown logo\". Подтвердите выбор кнопкой \"ОК\".");
constexpr const char* kUpdateSucceeds = TAVOLET_TR_NOOP(
    "core",
    "При успешном завершении операции внизу экрана должна появиться надпись \"Update success\", устройство само "
    "перезагрузится.");
constexpr const char* kSystemMenu = TAVOLET_TR_NOOP(
    "core",
    "Удерживая одновременно нажатыми 2 левые кнопки (\"i\" и \"содержание\"), нажмите Reset (на задней панели возле "
    "аккумулятора). Кнопки \"i\" и \"содержание\" отпускайте только после появления системного меню.");
constexpr const char* kUpdateFromMenu = TAVOLET_TR_NOOP(
    "core",
    "Нажмите клавишу 5. Обновление длится около 30 секунд. При успешном обновлении должна появиться надпись "
    "\"Copyright card system update... Update logo.bin... OK\"");
constexpr const char* kRestartReader = TAVOLET_TR_NOOP("core", "Перегрузите устройство кнопкой Reset.");

// The first step says what to prepare; a null piece is the step that asks
// for the card, in the platform's words.
constexpr InstructionStep kCardFilesSteps[] = {
    {kPreparePictures, nullptr, kPreparePicturesInBrowser},
    {kOpenStartupPicture, kAdjustPicture},
    {kSameForShutdown},
    {nullptr, kCardFilesWritten},
    {kEjectCard},
    {kUpdateFromSettings},
    {kUpdateSucceeds},
};

constexpr InstructionStep kPackageSteps[] = {
    {kPreparePicture, nullptr, kPreparePictureInBrowser},
    {kOpenPreparedPicture, kAdjustPicture},
    {nullptr, kPackageWritten},
    {kEjectCard},
    {kSystemMenu},
    {kUpdateFromMenu},
    {kRestartReader},
};

const OutputKindInfo kCardFiles{
    2,
    TAVOLET_EN_NOOP("core", "card logo files"),
    TAVOLET_EN_NOOP("core", "card logo files (jinke/logo/logo.bin)"),
    kCardFilesSteps,
};

const OutputKindInfo kFirmwarePackage{
    1,
    TAVOLET_EN_NOOP("core", "a firmware package"),
    TAVOLET_EN_NOOP("core", "firmware package (ZOVIDERE.PAK)"),
    kPackageSteps,
};

}  // namespace

const OutputKindInfo& KindInfo(OutputKind kind) {
    switch (kind) {
    case OutputKind::CardFiles: break;
    case OutputKind::FirmwarePackage: return kFirmwarePackage;
    }
    return kCardFiles;
}

namespace {

std::string StepText(const InstructionStep& step, CardNaming naming, PictureReader reader) {
    const char* const askForCard = naming == CardNaming::driveLetter ? kCreateOnDriveLetter : kCreateOnSdCard;
    const char* first = reader == PictureReader::browser && step.inBrowser ? step.inBrowser : step.first;
    std::string text = Translated(first ? first : askForCard);
    if (step.then) text += " " + Translated(step.then);
    return text;
}

}  // namespace

std::string InstructionText(OutputKind kind, CardNaming naming, PictureReader reader) {
    std::string text;
    int number = 0;
    for (const InstructionStep& step : KindInfo(kind).steps) {
        if (number > 0) text += "\n\n";
        text += std::to_string(++number) + ". " + StepText(step, naming, reader);
    }
    return text + "\n";
}

CommonSteps CommonInstructionSteps(OutputKind kind, PictureReader reader) {
    const std::span<const InstructionStep> steps = KindInfo(kind).steps;
    CommonSteps common{StepText(steps.front(), kPlatformCardNaming, reader), {}};
    auto step = std::find_if(steps.begin(), steps.end(), [](const InstructionStep& s) { return s.first == nullptr; });
    if (step == steps.end()) return common;
    for (++step; step != steps.end(); ++step) common.atReader.push_back(StepText(*step, kPlatformCardNaming, reader));
    return common;
}

}  // namespace tavolet
