<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>core</name>
    <message>
        <source>Не могу открыть %1</source>
        <translation>Cannot open %1</translation>
    </message>
    <message>
        <source>Ошибка в %1, строка %2</source>
        <translation>Error in %1, line %2</translation>
    </message>
    <message>
        <source>В %1 больше 256 моделей.
Строка %2 и следующие за ней модели пропущены</source>
        <translation>%1 holds more than 256 models.
Line %2 and the models after it are skipped</translation>
    </message>
    <message>
        <source>
Искал здесь:</source>
        <translation>
Looked in:</translation>
    </message>
    <message>
        <source>SD-карта не найдена.
Подключите кард-ридер с SD-картой</source>
        <translation>No SD card found.
Connect a card reader with the SD card</translation>
    </message>
    <message>
        <source>картинка слишком велика (больше %1 точек по стороне)</source>
        <translation>the picture is too large (more than %1 pixels on a side)</translation>
    </message>
    <message>
        <source>в картинке нет ни одной точки (%1 × %2)</source>
        <translation>the picture has no pixels (%1 × %2)</translation>
    </message>
    <message>
        <source>файл не открывается (код ошибки %1)</source>
        <translation>the file cannot be opened (error code %1)</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл «%1»: %2</source>
        <translation>Cannot read the file “%1”: %2</translation>
    </message>
    <message>
        <source>файл не найден</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>нет доступа к файлу</source>
        <translation>no permission to read the file</translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>ошибка чтения с диска</source>
        <translation>the disk reported a read error</translation>
    </message>
    <message>
        <source>файл пуст</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>файл обрывается раньше конца картинки</source>
        <translation>the file ends before the picture does</translation>
    </message>
    <message>
        <source>данные картинки повреждены</source>
        <translation>the picture&apos;s data is damaged</translation>
    </message>
    <message>
        <source>этот вид JPEG не поддерживается</source>
        <translation>this kind of JPEG is not supported</translation>
    </message>
    <message>
        <source>этот вид BMP не поддерживается</source>
        <translation>this kind of BMP is not supported</translation>
    </message>
    <message>
        <source>не хватает памяти для картинки</source>
        <translation>not enough memory for the picture</translation>
    </message>
    <message>
        <source>в картинке JPEG слишком много проходов</source>
        <translation>the JPEG picture has too many scans</translation>
    </message>
    <message>
        <source>Файл для прошивки записан</source>
        <translation>The firmware file has been written</translation>
    </message>
    <message>
        <source>Ошибка создания файла.
Возможно, SD-карта защищена от записи</source>
        <translation>Cannot create the file.
The SD card may be write-protected</translation>
    </message>
    <message>
        <source>На карте не хватает места</source>
        <translation>There is not enough room on the card</translation>
    </message>
    <message>
        <source>Ошибка упаковки изображения</source>
        <translation>The picture could not be packed</translation>
    </message>
    <message>
        <source>Заставка не помещается в память.
Попробуйте уменьшить размер изображения</source>
        <translation>The logo does not fit into the reader&apos;s memory.
Try a smaller picture</translation>
    </message>
    <message>
        <source>Ошибка записи файла.
Возможно, на SD-карте нет места</source>
        <translation>Cannot write the file.
The SD card may be full</translation>
    </message>
    <message>
        <source>Для этой модели нельзя создать заставку:
неверный размер экрана или число бит на пиксель в devices.ini</source>
        <translation>No logo can be made for this model:
its screen size or bits per pixel in devices.ini are wrong</translation>
    </message>
    <message>
        <source>Недостаточно памяти для создания заставки</source>
        <translation>Not enough memory to make the logo</translation>
    </message>
    <message>
        <source>Проверка записи не прошла: данные на SD-карте отличаются от записанных.
Возможно, SD-карта неисправна или поддельная</source>
        <translation>The written data did not check out: what is on the SD card differs from what was written.
The SD card may be faulty or counterfeit</translation>
    </message>
    <message>
        <source>Проверка записи не прошла: записанный файл не читается с SD-карты.
Возможно, SD-карта извлечена или неисправна</source>
        <translation>The written data did not check out: the file cannot be read back from the SD card.
The SD card may have been removed or be faulty</translation>
    </message>
    <message>
        <source>Сменный диск</source>
        <translation>Removable disk</translation>
    </message>
    <message>
        <source>Жесткий диск</source>
        <translation>Hard disk</translation>
    </message>
    <message>
        <source>Сетевой диск</source>
        <translation>Network drive</translation>
    </message>
    <message>
        <source>RAM-диск</source>
        <translation>RAM disk</translation>
    </message>
    <message>
        <source>У модели «%1» нет заставки при выключении: её картинка будет убрана.
Всё равно выбрать эту модель?</source>
        <translation>The model “%1” has no shutdown logo: its picture will be removed.
Choose this model all the same?</translation>
    </message>
    <message>
        <source>Открытые картинки будут убраны.
Всё равно вернуться к выбору модели?</source>
        <translation>The opened pictures will be removed.
Go back to choosing a model all the same?</translation>
    </message>
    <message>
        <source>Место для сообщений занято</source>
        <translation>Message area covered</translation>
    </message>
    <message>
        <source>Стрелки сдвигают картинку на 1 точку, Shift+стрелки — на 10</source>
        <translation>Arrow keys move the picture by 1 pixel, Shift+arrows by 10</translation>
    </message>
    <message>
        <source>Повернуть по часовой стрелке</source>
        <translation>Rotate clockwise</translation>
    </message>
    <message>
        <source>Повернуть против часовой стрелки</source>
        <translation>Rotate counter-clockwise</translation>
    </message>
    <message>
        <source>Повернуть на 180°</source>
        <translation>Rotate 180°</translation>
    </message>
    <message>
        <source>Плавное масштабирование</source>
        <translation>Smooth scaling</translation>
    </message>
    <message>
        <source>Картинка уменьшается с усреднением всех её точек: тонкие узоры и мелкий текст
без ложной ряби. Выключено — из многих точек берётся одна, как раньше.</source>
        <translation>The picture is reduced by averaging all of its pixels: fine patterns and small text
without false ripples. Off: one pixel out of many is taken, as before.</translation>
    </message>
    <message>
        <source>Точные оттенки</source>
        <translation>Accurate tones</translation>
    </message>
    <message>
        <source>Каждая точка получает ближайший серый, который покажет книга, и картинка сохраняет
свою яркость. Выключено — прежнее правило: середина светлее, светлые тона белеют.</source>
        <translation>Each pixel takes the nearest gray the reader shows, so the picture keeps
its brightness. Off: the former rule, midtones lighter, light tones turn white.</translation>
    </message>
    <message>
        <source>Лучшее качество</source>
        <translation>Best quality</translation>
    </message>
    <message>
        <source>Плавное масштабирование и точные оттенки вместе.
По отдельности они включаются в меню картинки (правая кнопка мыши).</source>
        <translation>Smooth scaling and accurate tones together.
Each of them can also be switched on its own in the picture menu (right mouse button).</translation>
    </message>
    <message>
        <source>Вписать:</source>
        <translation>Fit:</translation>
    </message>
    <message>
        <source>Вписать в экран</source>
        <translation>Fit to the screen</translation>
    </message>
    <message>
        <source>По ширине</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Целиком</source>
        <translation>Whole picture</translation>
    </message>
    <message>
        <source>Во весь экран</source>
        <translation>Fill the screen</translation>
    </message>
    <message>
        <source>Как картинка ложится на экран книги:
по ширине — уменьшается до ширины экрана, лишнее внизу обрезается;
целиком — вся картинка на экране, с белыми полями;
во весь экран — без полей, лишнее обрезается поровну с краёв.</source>
        <translation>How the picture meets the reader’s screen:
width — reduced to the screen’s width, what is left over at the bottom is cut off;
whole picture — all of it on the screen, with white margins;
fill the screen — no margins, the overflow cut off evenly at the edges.</translation>
    </message>
    <message>
        <source>Вставить картинку</source>
        <translation>Paste picture</translation>
    </message>
    <message>
        <source>В буфере обмена нет картинки.</source>
        <translation>The clipboard holds no picture.</translation>
    </message>
    <message>
        <source>Не удалось прочитать картинку: %1</source>
        <translation>Cannot read the picture: %1</translation>
    </message>
    <message>
        <source>   -- Выберите устройство --</source>
        <translation>   -- Choose your reader --</translation>
    </message>
    <message>
        <source>Оттенки экрана (L*, от чёрного к белому): %1</source>
        <translation>Screen grays (L*, black to white): %1</translation>
    </message>
    <message>
        <source>Оттенки экрана по фото…</source>
        <translation>Screen grays from a photo…</translation>
    </message>
    <message>
        <source>Оттенки экрана по фото</source>
        <translation>Screen grays from a photo</translation>
    </message>
    <message>
        <source>Таблицу на фото не измерить: перетащите углы контура на углы экрана книги</source>
        <translation>The pattern in the photo cannot be measured: drag the outline&apos;s corners onto the reader&apos;s screen corners</translation>
    </message>
    <message>
        <source>Все уровни различимы</source>
        <translation>Every level can be told apart</translation>
    </message>
    <message>
        <source>Почти не различить (ближе 2 L* к соседу): уровни %1</source>
        <translation>Hard to tell apart (within 2 L* of a neighbour): levels %1</translation>
    </message>
    <message>
        <source>Модели из файла %1</source>
        <translation>Models from %1</translation>
    </message>
    <message>
        <source>
Пожалуйста, выберите модель 
Вашего устройства.</source>
        <translation>
Please choose the model 
of your reader.</translation>
    </message>
    <message>
        <source>Заставка при включении   </source>
        <translation>Startup logo  </translation>
    </message>
    <message>
        <source>Заставка при выключении</source>
        <translation>Shutdown logo</translation>
    </message>
    <message>
        <source>Открыть файл</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>Создать заставку</source>
        <translation>Create logo</translation>
    </message>
    <message>
        <source>Сглаживание цветов</source>
        <translation>Smooth colours (dithering)</translation>
    </message>
    <message>
        <source>Яркость</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Контрастность</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Выберите файл</source>
        <translation>Choose a picture</translation>
    </message>
    <message>
        <source>Весь экран (%1 %)</source>
        <translation>Whole screen (%1%)</translation>
    </message>
    <message>
        <source>Масштаб</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Место для сообщений</source>
        <translation>Message area</translation>
    </message>
    <message>
        <source>ZOVIDERE.PAK: больше %1 байт</source>
        <translation>ZOVIDERE.PAK: more than %1 bytes</translation>
    </message>
    <message>
        <source>ZOVIDERE.PAK: %1 из %2 байт</source>
        <translation>ZOVIDERE.PAK: %1 of %2 bytes</translation>
    </message>
    <message>
        <source>%1: %2 байт</source>
        <translation>%1: %2 bytes</translation>
    </message>
    <message>
        <source>Выберите SD-карту в списке.</source>
        <translation>Choose the SD card in the list.</translation>
    </message>
    <message>
        <source>Выбранный диск «%1» (%2) не является сменным диском.
Всё равно записать заставку на него?</source>
        <translation>The chosen drive “%1” (%2) is not a removable disk.
Write the logo to it all the same?</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Вид</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Картинка</source>
        <translation>&amp;Picture</translation>
    </message>
    <message>
        <source>К&amp;арта</source>
        <translation>&amp;Card</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Весь экран</source>
        <translation>Whole screen</translation>
    </message>
    <message>
        <source>Как на экране книги</source>
        <translation>As on the reader&apos;s screen</translation>
    </message>
    <message>
        <source>Вид: как на экране книги</source>
        <translation>View: as on the reader&apos;s screen</translation>
    </message>
    <message>
        <source>Вид: ровные оттенки</source>
        <translation>View: even grays</translation>
    </message>
    <message>
        <source>Оттенки экрана этой модели не измерены. Покажите на книге проверочную таблицу, сфотографируйте экран и измерьте его: Карта → «Оттенки экрана по фото…» или tavolet-cli calibrate ФОТО --model МОДЕЛЬ --write</source>
        <translation>This model&apos;s screen grays are not measured. Show the test pattern on the reader, photograph the screen and measure it: Card → “Screen grays from a photo…” or tavolet-cli calibrate PHOTO --model MODEL --write</translation>
    </message>
    <message>
        <source>Точка в точку (1:1)</source>
        <translation>Actual pixels (1:1)</translation>
    </message>
    <message>
        <source>Крупнее</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Мельче</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Другая заставка</source>
        <translation>Other logo</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About Tavolet</translation>
    </message>
    <message>
        <source>О Qt</source>
        <translation>About Qt</translation>
    </message>
    <message>
        <source>Клавиши</source>
        <translation>Keyboard shortcuts</translation>
    </message>
    <message>
        <source>Tavolet %1
Заставки для электронных книг: картинка в оттенках серого экрана книги.

Лицензия: %2</source>
        <translation>Tavolet %1
Boot logos for e-book readers: a picture in the reader&apos;s own gray levels.

Licence: %2</translation>
    </message>
    <message>
        <source>не указана (см. файл copyright)</source>
        <translation>not stated (see the copyright file)</translation>
    </message>
    <message>
        <source>Клавиши Tavolet:</source>
        <translation>Tavolet&apos;s keys:</translation>
    </message>
    <message>
        <source>Ctrl+колесо мыши — крупнее или мельче</source>
        <translation>Ctrl+mouse wheel — zoom in or out</translation>
    </message>
    <message>
        <source>Tab — к следующему регулятору</source>
        <translation>Tab — to the next control</translation>
    </message>
    <message>
        <source>Ошибки в %1:</source>
        <translation>Errors in %1:</translation>
    </message>
    <message>
        <source>Строка %1: %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>Строка %1 пропущена: %2</source>
        <translation>Line %1 skipped: %2</translation>
    </message>
    <message>
        <source>…и ещё ошибок: %1</source>
        <translation>…and %1 more</translation>
    </message>
    <message>
        <source>мало полей (%1 из %2)</source>
        <translation>too few fields (%1 of %2)</translation>
    </message>
    <message>
        <source>поле %1 (%2) — не число: &quot;%3&quot;</source>
        <translation>field %1 (%2) is not a number: &quot;%3&quot;</translation>
    </message>
    <message>
        <source>размер экрана %1 × %2: ширина и высота должны быть больше нуля</source>
        <translation>screen size %1 × %2: width and height must be above zero</translation>
    </message>
    <message>
        <source>глубину %1 бит на точку записать нельзя, можно 1, 2, 3, 4 или 8</source>
        <translation>%1 bits per pixel cannot be written; 1, 2, 3, 4 or 8 can</translation>
    </message>
    <message>
        <source>имя &quot;%1&quot; уже есть в строке %2, эта модель названа &quot;%3&quot;</source>
        <translation>the name &quot;%1&quot; is already on line %2; this model is listed as &quot;%3&quot;</translation>
    </message>
    <message>
        <source>%1 (строка %2)</source>
        <translation>%1 (line %2)</translation>
    </message>
    <message>
        <source>ширина</source>
        <translation>width</translation>
    </message>
    <message>
        <source>высота</source>
        <translation>height</translation>
    </message>
    <message>
        <source>бит на точку</source>
        <translation>bits per pixel</translation>
    </message>
    <message>
        <source>признак пакета</source>
        <translation>package flag</translation>
    </message>
    <message>
        <source>наибольший размер пакета</source>
        <translation>largest package size</translation>
    </message>
    <message>
        <source>сообщение слева</source>
        <translation>message left</translation>
    </message>
    <message>
        <source>сообщение сверху</source>
        <translation>message top</translation>
    </message>
    <message>
        <source>ширина сообщения</source>
        <translation>message width</translation>
    </message>
    <message>
        <source>высота сообщения</source>
        <translation>message height</translation>
    </message>
    <message>
        <source>это не картинка. Открываются %1 и другие картинки</source>
        <translation>it is not a picture. %1 and other pictures can be opened</translation>
    </message>
    <message>
        <source>картинки %1 не открываются: в Qt нет модуля для них</source>
        <translation>%1 pictures cannot be opened: Qt has no plugin for them</translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Картинки</source>
        <translation>Picture files</translation>
    </message>
    <message>
        <source>только чтение</source>
        <translation>read-only</translation>
    </message>
    <message>
        <source>На карте остался старый файл прошивки ZOVIDERE.PAK.
Книга может установить его вместо новой заставки: удалите его с карты</source>
        <translation>An old firmware file ZOVIDERE.PAK is still on the card.
The reader may install it instead of the new logo: delete it from the card</translation>
    </message>
    <message>
        <source>Старый файл прошивки ZOVIDERE.PAK удалён с карты</source>
        <translation>The old firmware file ZOVIDERE.PAK has been deleted from the card</translation>
    </message>
    <message>
        <source>Не удалось удалить старый файл прошивки ZOVIDERE.PAK.
Возможно, SD-карта защищена от записи. Удалите его вручную, иначе книга может установить его вместо новой заставки</source>
        <translation>Could not delete the old firmware file ZOVIDERE.PAK.
The SD card may be write-protected. Delete it by hand, or the reader may install it instead of the new logo</translation>
    </message>
    <message>
        <source>Удалить его с карты сейчас?</source>
        <translation>Delete it from the card now?</translation>
    </message>
    <message>
        <source>Текст не помещается на экране: уменьшите размер или сократите текст</source>
        <translation>The text does not fit on the screen: make it smaller or shorter</translation>
    </message>
    <message>
        <source>Текст не в кодировке UTF-8</source>
        <translation>The text is not UTF-8</translation>
    </message>
    <message>
        <source>Размер текста должен быть от 6 до 400 точек</source>
        <translation>The text size must be from 6 to 400 pixels</translation>
    </message>
    <message>
        <source>Текст нельзя нарисовать: нет шрифтов</source>
        <translation>The text cannot be drawn: no fonts</translation>
    </message>
    <message>
        <source>Текст:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>Например, имя и телефон владельца. Enter начинает новую строку.</source>
        <translation>For instance the owner&apos;s name and phone. Enter starts a new line.</translation>
    </message>
    <message>
        <source>Шрифт:</source>
        <translation>Font:</translation>
    </message>
    <message>
        <source>Размер:</source>
        <translation>Size:</translation>
    </message>
    <message>
        <source>Высота шрифта в точках экрана книги</source>
        <translation>The font&apos;s size in pixels of the reader&apos;s screen</translation>
    </message>
    <message>
        <source>Полужирный</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>Строки:</source>
        <translation>Lines:</translation>
    </message>
    <message>
        <source>Цвет:</source>
        <translation>Colour:</translation>
    </message>
    <message>
        <source>Подложка:</source>
        <translation>Plate:</translation>
    </message>
    <message>
        <source>Место:</source>
        <translation>Place:</translation>
    </message>
    <message>
        <source>Текст можно перетащить на экране мышью или сдвигать клавишами Alt+стрелки (Alt+Shift — на 10 точек)</source>
        <translation>The text can be dragged on the screen with the mouse or moved with Alt+arrows (Alt+Shift: by 10 pixels)</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Такого шрифта нет: текст нарисован шрифтом DejaVu Sans</source>
        <translation>No such font: the text is drawn in DejaVu Sans</translation>
    </message>
    <message>
        <source>влево</source>
        <translation>left</translation>
    </message>
    <message>
        <source>по центру</source>
        <translation>centred</translation>
    </message>
    <message>
        <source>вправо</source>
        <translation>right</translation>
    </message>
    <message>
        <source>чёрный</source>
        <translation>black</translation>
    </message>
    <message>
        <source>белый</source>
        <translation>white</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>белая</source>
        <translation>white</translation>
    </message>
    <message>
        <source>чёрная</source>
        <translation>black</translation>
    </message>
    <message>
        <source>над местом для сообщений</source>
        <translation>above the message area</translation>
    </message>
    <message>
        <source>вверху</source>
        <translation>at the top</translation>
    </message>
    <message>
        <source>посередине</source>
        <translation>in the middle</translation>
    </message>
    <message>
        <source>внизу</source>
        <translation>at the bottom</translation>
    </message>
    <message>
        <source>своё (перетащено)</source>
        <translation>its own (dragged)</translation>
    </message>
    <message>
        <source>Текст…</source>
        <translation>Text…</translation>
    </message>
    <message>
        <source>Открыть заставку с карты…</source>
        <translation>Open the card’s logo…</translation>
    </message>
    <message>
        <source>Проверочная таблица</source>
        <translation>Test pattern</translation>
    </message>
    <message>
        <source>Таблица для проверки модели: рамка по краю экрана, сетка, все уровни серого, тонкие линии, место для сообщений. Записывается точка в точку</source>
        <translation>A pattern to check a model with: a frame on the screen’s edge, a grid, every gray level, fine lines, the message area. Written pixel for pixel</translation>
    </message>
    <message>
        <source>Для экрана этой модели проверочную таблицу не нарисовать</source>
        <translation>No test pattern can be drawn for this model’s screen</translation>
    </message>
    <message>
        <source>Вернуть прежнюю заставку…</source>
        <translation>Bring back an earlier logo…</translation>
    </message>
    <message>
        <source>Всё равно записать на карту? Прежняя заставка будет потеряна.</source>
        <translation>Write to the card all the same? The logo it holds now will be lost.</translation>
    </message>
    <message>
        <source>Прежние заставки</source>
        <translation>Earlier logos</translation>
    </message>
    <message>
        <source>Копии заставок, снятые с карты перед записью (новые сверху). Папка: %1</source>
        <translation>Copies of the logos taken from the card before each write (newest first). Folder: %1</translation>
    </message>
    <message>
        <source>Копий прежних заставок пока нет.
Папка: %1</source>
        <translation>No earlier logos have been kept yet.
Folder: %1</translation>
    </message>
    <message>
        <source>ПОВРЕЖДЕНА: файлы не совпадают с backup.ini</source>
        <translation>DAMAGED: the files do not match backup.ini</translation>
    </message>
    <message>
        <source>Записать на карту…</source>
        <translation>Write to the card…</translation>
    </message>
    <message>
        <source>Прежняя заставка с карты не сохранена, поэтому на карту ничего не записано.
%1</source>
        <translation>The card’s old logo could not be kept, so nothing was written to the card.
%1</translation>
    </message>
    <message>
        <source>Не найдена папка для копий: не задана домашняя папка пользователя</source>
        <translation>No folder for the copies: the user’s home folder is not set</translation>
    </message>
    <message>
        <source>Не удалось создать папку %1</source>
        <translation>Cannot create the folder %1</translation>
    </message>
    <message>
        <source>Не удалось записать %1: нет места на диске или нет прав на запись</source>
        <translation>Cannot write %1: the disk is full or the folder is not writable</translation>
    </message>
    <message>
        <source>Прежняя заставка сохранена в папке:
%1</source>
        <translation>The card’s old logo has been kept in the folder:
%1</translation>
    </message>
    <message>
        <source>Прежняя заставка уже была сохранена в папке:
%1</source>
        <translation>The card’s old logo was already kept in the folder:
%1</translation>
    </message>
    <message>
        <source>backup.ini называет файл %1, которого не бывает на карте</source>
        <translation>backup.ini names a file %1 that no card holds</translation>
    </message>
    <message>
        <source>Эта копия повреждена: её файлы не совпадают с записанными в backup.ini.
На карту ничего не записано</source>
        <translation>This copy is damaged: its files do not match those listed in backup.ini.
Nothing was written to the card</translation>
    </message>
    <message>
        <source>Заставку с карты нельзя открыть для этой модели:</source>
        <translation>The card’s logo cannot be opened for this model:</translation>
    </message>
    <message>
        <source>На карте нет заставки для этой модели: нет файла %1</source>
        <translation>The card holds no logo for this model: there is no %1</translation>
    </message>
    <message>
        <source>Способ сглаживания</source>
        <translation>Dithering method</translation>
    </message>
    <message>
        <source>Рассеивание ошибки</source>
        <translation>Error diffusion</translation>
    </message>
    <message>
        <source>Упорядоченный растр</source>
        <translation>Ordered screen</translation>
    </message>
    <message>
        <source>Рассеивание ошибки передаёт неточность каждой точки соседям; упорядоченный растр
ставит точки по узору, и пакет прошивки сжимается лучше. Выбор включает сглаживание.</source>
        <translation>Error diffusion passes each pixel&apos;s rounding error on to its neighbours; an ordered screen
places the dots by a pattern, and the firmware package compresses better. Choosing one turns dithering on.</translation>
    </message>
    <message>
        <source>Строки змейкой</source>
        <translation>Serpentine rows</translation>
    </message>
    <message>
        <source>Рассеивание ошибки идёт через строку справа налево: меньше косых полос.</source>
        <translation>Error diffusion runs every other row right to left: fewer slanted streaks.</translation>
    </message>
    <message>
        <source>Флойд — Стейнберг</source>
        <translation>Floyd–Steinberg</translation>
    </message>
    <message>
        <source>Аткинсон</source>
        <translation>Atkinson</translation>
    </message>
    <message>
        <source>Джарвис — Джудис — Нинке</source>
        <translation>Jarvis–Judice–Ninke</translation>
    </message>
    <message>
        <source>Штукки</source>
        <translation>Stucki</translation>
    </message>
    <message>
        <source>Беркс</source>
        <translation>Burkes</translation>
    </message>
    <message>
        <source>Сьерра</source>
        <translation>Sierra</translation>
    </message>
    <message>
        <source>Сьерра, две строки</source>
        <translation>Sierra, two rows</translation>
    </message>
    <message>
        <source>Сьерра, облегчённый</source>
        <translation>Sierra Lite</translation>
    </message>
    <message>
        <source>Байер 2 × 2</source>
        <translation>Bayer 2 × 2</translation>
    </message>
    <message>
        <source>Байер 4 × 4</source>
        <translation>Bayer 4 × 4</translation>
    </message>
    <message>
        <source>Байер 8 × 8</source>
        <translation>Bayer 8 × 8</translation>
    </message>
    <message>
        <source>Синий шум</source>
        <translation>Blue noise</translation>
    </message>
    <message>
        <source>поле 11 (оттенки экрана): %1; модель взята без них</source>
        <translation>field 11 (screen grays): %1; the model is taken without them</translation>
    </message>
    <message>
        <source>значение %1 — не число: &quot;%2&quot;</source>
        <translation>value %1 is not a number: &quot;%2&quot;</translation>
    </message>
    <message>
        <source>значений %1, а нужно от 2 до %2</source>
        <translation>%1 values, where 2 to %2 are needed</translation>
    </message>
    <message>
        <source>значение %1 (%2) вне 0–100</source>
        <translation>value %1 (%2) is outside 0–100</translation>
    </message>
    <message>
        <source>первое значение должно быть 0, последнее 100</source>
        <translation>the first value must be 0 and the last 100</translation>
    </message>
    <message>
        <source>значение %1 (%2) меньше предыдущего (%3)</source>
        <translation>value %1 (%2) is below the one before it (%3)</translation>
    </message>
    <message>
        <source>имя</source>
        <translation>name</translation>
    </message>
    <message>
        <source>поле %1 (%2) содержит двоеточие, а двоеточие в каталоге разделяет поля</source>
        <translation>field %1 (%2) holds a colon, and a colon separates the fields of the catalogue</translation>
    </message>
    <message>
        <source>поле %1 (%2) содержит перевод строки или нулевой байт</source>
        <translation>field %1 (%2) holds a line break or a zero byte</translation>
    </message>
    <message>
        <source>имя начинается с # или ;, а такая строка в каталоге — комментарий</source>
        <translation>the name begins with # or ;, and such a line of the catalogue is a comment</translation>
    </message>
    <message>
        <source>строка из %1 байт длиннее, чем каталог читает за раз (%2 вместе с концом строки)</source>
        <translation>a line of %1 bytes is longer than the catalogue reads at once (%2 with the line end)</translation>
    </message>
    <message>
        <source>Модель &quot;%1&quot; не записана:</source>
        <translation>Model &quot;%1&quot; was not saved:</translation>
    </message>
    <message>
        <source>Некуда записать каталог: не заданы ни XDG_CONFIG_HOME, ни HOME</source>
        <translation>Nowhere to save the catalogue: neither XDG_CONFIG_HOME nor HOME is set</translation>
    </message>
    <message>
        <source>Не могу прочитать %1</source>
        <translation>Cannot read %1</translation>
    </message>
    <message>
        <source>%1 больше %2 байт: это не каталог моделей</source>
        <translation>%1 is larger than %2 bytes: not a model catalogue</translation>
    </message>
    <message>
        <source>Не могу записать %1</source>
        <translation>Cannot write %1</translation>
    </message>
    <message>
        <source>Не могу создать папку %1</source>
        <translation>Cannot create the folder %1</translation>
    </message>
    <message>
        <source>В %1 уже %2 моделей, больше каталог не читает: новая модель не записана</source>
        <translation>%1 already holds %2 models, the most a catalogue is read with: the new model was not saved</translation>
    </message>
    <message>
        <source>В %1 нет модели &quot;%2&quot;</source>
        <translation>%1 has no model &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Каталог %1 скопирован в %2: ваши модели записываются туда</source>
        <translation>The catalogue %1 was copied to %2: your models are saved there</translation>
    </message>
    <message>
        <source>Прежний %1 сохранён как %2</source>
        <translation>The former %1 was kept as %2</translation>
    </message>
    <message>
        <source>Другая папка…</source>
        <translation>Other folder…</translation>
    </message>
    <message>
        <source>Выберите папку</source>
        <translation>Choose a folder</translation>
    </message>
    <message>
        <source>Новая модель…</source>
        <translation>New model…</translation>
    </message>
    <message>
        <source>Изменить модель…</source>
        <translation>Edit model…</translation>
    </message>
    <message>
        <source>Узнать модель по карте…</source>
        <translation>Identify the model from the card…</translation>
    </message>
    <message>
        <source>Новая модель</source>
        <translation>New model</translation>
    </message>
    <message>
        <source>Модель «%1»</source>
        <translation>Model “%1”</translation>
    </message>
    <message>
        <source>Имя:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Ширина экрана, точек:</source>
        <translation>Screen width, pixels:</translation>
    </message>
    <message>
        <source>Высота экрана, точек:</source>
        <translation>Screen height, pixels:</translation>
    </message>
    <message>
        <source>Бит на точку:</source>
        <translation>Bits per pixel:</translation>
    </message>
    <message>
        <source>%1 (уровней серого: %2)</source>
        <translation>%1 (%2 gray levels)</translation>
    </message>
    <message>
        <source>На карту пишется:</source>
        <translation>Written to the card as:</translation>
    </message>
    <message>
        <source>Наибольший размер пакета, байт:</source>
        <translation>Largest package, bytes:</translation>
    </message>
    <message>
        <source>Пакет прошивки должен быть меньше этого числа байт, иначе книга его не примет</source>
        <translation>The firmware package must be smaller than this many bytes, or the reader refuses it</translation>
    </message>
    <message>
        <source>Место для сообщений:</source>
        <translation>Message area:</translation>
    </message>
    <message>
        <source>слева</source>
        <translation>left</translation>
    </message>
    <message>
        <source>сверху</source>
        <translation>top</translation>
    </message>
    <message>
        <source>Контур экрана книги: место для сообщений можно нарисовать на нём мышью</source>
        <translation>The reader’s screen in outline: draw the message area on it with the mouse</translation>
    </message>
    <message>
        <source>Строка каталога: %1</source>
        <translation>Catalogue line: %1</translation>
    </message>
    <message>
        <source>Модель будет записана в %1</source>
        <translation>The model will be saved in %1</translation>
    </message>
    <message>
        <source>Модель нельзя сохранить:</source>
        <translation>The model cannot be saved:</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Удалить модель</source>
        <translation>Remove model</translation>
    </message>
    <message>
        <source>Удалить модель «%1» из каталога %2?</source>
        <translation>Remove the model “%1” from the catalogue %2?</translation>
    </message>
    <message>
        <source>Записать проверочную таблицу этой модели на карту сейчас: по ней в книге видно, верны ли размер экрана и число бит, ещё до того, как модель сохранена</source>
        <translation>Write this model’s test pattern onto the card now: on the reader it shows whether the screen size and the bits per pixel are right, before the model is saved</translation>
    </message>
    <message>
        <source>Модель по карте</source>
        <translation>Model from the card</translation>
    </message>
    <message>
        <source>Подходят модели каталога:</source>
        <translation>Catalogue models that fit:</translation>
    </message>
    <message>
        <source>Ни одна модель каталога не подходит. Подойдёт модель с такой строкой каталога:</source>
        <translation>No catalogue model fits. A model with this catalogue line would:</translation>
    </message>
    <message>
        <source>По заставке на карте модель не узнать.</source>
        <translation>The card’s logo does not tell the model.</translation>
    </message>
    <message>
        <source>Выбрать</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>%1 — %2 × %3, %4 бит на точку, %5</source>
        <translation>%1 — %2 × %3, %4 bits per pixel, %5</translation>
    </message>
    <message>
        <source>у модели нет имени</source>
        <translation>the model has no name</translation>
    </message>
    <message>
        <source>модель &quot;%1&quot; уже есть в каталоге: у изменённой модели должно быть другое имя</source>
        <translation>the model &quot;%1&quot; is in the catalogue already: the edited model needs another name</translation>
    </message>
    <message>
        <source>Модель &quot;%1&quot; уже есть в каталоге: её строка будет заменена этой</source>
        <translation>The model &quot;%1&quot; is in the catalogue already: its line will be replaced by this one</translation>
    </message>
    <message>
        <source>Подготовьте картинки для заставок на включение и выключение: BMP, JPEG, PNG, GIF, WebP, TIFF, HEIC, AVIF, JPEG XL, SVG и другие.</source>
        <translation>Prepare the pictures for the startup and the shutdown logo: BMP, JPEG, PNG, GIF, WebP, TIFF, HEIC, AVIF, JPEG XL, SVG and others.</translation>
    </message>
    <message>
        <source>Подготовьте картинку для заставки: BMP, JPEG, PNG, GIF, WebP, TIFF, HEIC, AVIF, JPEG XL, SVG и другие.</source>
        <translation>Prepare the picture for the logo: BMP, JPEG, PNG, GIF, WebP, TIFF, HEIC, AVIF, JPEG XL, SVG and others.</translation>
    </message>
    <message>
        <source>Нажмите кнопку &quot;Открыть файл&quot;, выберите файл с заставкой на включение.</source>
        <translation>Click the &quot;Open file&quot; button and choose the picture for the startup logo.</translation>
    </message>
    <message>
        <source>Нажмите кнопку &quot;Открыть файл&quot;, выберите подготовленный файл с заставкой.</source>
        <translation>Click the &quot;Open file&quot; button and choose the picture you prepared.</translation>
    </message>
    <message>
        <source>Подберите положение картинки, настройте изображение регуляторами &quot;яркость&quot;, &quot;контрастность&quot;. Если изображение имеет плавные цветовые переходы, включите сглаживание цветов (dithering). Обратите внимание, что область экрана, обозначенная как &quot;место для сообщений&quot;, должна оставаться чистой.</source>
        <translation>Move the picture into place and adjust it with the &quot;Brightness&quot; and &quot;Contrast&quot; sliders. If the picture has smooth colour gradients, turn on &quot;Smooth colours&quot; (dithering). Keep the part of the screen marked &quot;Message area&quot; clear.</translation>
    </message>
    <message>
        <source>То же самое проделайте для заставки на выключение.</source>
        <translation>Do the same for the shutdown logo.</translation>
    </message>
    <message>
        <source>Вставьте кард-ридер с SD-картой. Нажмите кнопку &quot;Создать заставку&quot; и укажите букву кард-ридера.</source>
        <translation>Plug in the card reader with the SD card. Click the &quot;Create logo&quot; button and choose the card reader&apos;s drive letter.</translation>
    </message>
    <message>
        <source>Вставьте кард-ридер с SD-картой. Нажмите кнопку &quot;Создать заставку&quot; и укажите SD-карту.</source>
        <translation>Plug in the card reader with the SD card. Click the &quot;Create logo&quot; button and choose the SD card.</translation>
    </message>
    <message>
        <source>При успешном завершении программа выдаст сообщение &quot;Файл для прошивки записан&quot;, а на SD-карте появятся файлы LOGO.BIN и LOGO.MD5 в папке jinke\logo.</source>
        <translation>When all goes well, the program says &quot;The firmware file has been written&quot;, and the files LOGO.BIN and LOGO.MD5 appear on the SD card in the folder jinke\logo.</translation>
    </message>
    <message>
        <source>При успешном завершении программа выдаст сообщение &quot;Файл для прошивки записан&quot;, а в корне SD-карты появится файл ZOVIDERE.PAK.</source>
        <translation>When all goes well, the program says &quot;The firmware file has been written&quot;, and the file ZOVIDERE.PAK appears in the root folder of the SD card.</translation>
    </message>
    <message>
        <source>Извлеките карту из кард-ридера, используя &quot;безопасное извлечение устройства&quot;, установите её в vOdor.</source>
        <translation>Take the card out of the card reader after ejecting it safely (&quot;Safely Remove Hardware&quot;), and put it into the vOdor.</translation>
    </message>
    <message>
        <source>Дождитесь загрузки книжной полки. Нажмите &quot;ОК&quot;, выберите п.6 &quot;Настройки/Settings&quot;, затем п.8 &quot;Update boot and shutdown logo&quot;. Подтвердите выбор кнопкой &quot;ОК&quot;.</source>
        <translation>Wait until the bookshelf has loaded. Press &quot;OK&quot;, choose item 6 &quot;Settings&quot;, then item 8 &quot;Update boot and shutdown logo&quot;. Confirm with the &quot;OK&quot; button.</translation>
    </message>
    <message>
        <source>При успешном завершении операции внизу экрана должна появиться надпись &quot;Update success&quot;, устройство само перезагрузится.</source>
        <translation>When the update succeeds, &quot;Update success&quot; appears at the bottom of the screen and the reader restarts by itself.</translation>
    </message>
    <message>
        <source>Удерживая одновременно нажатыми 2 левые кнопки (&quot;i&quot; и &quot;содержание&quot;), нажмите Reset (на задней панели возле аккумулятора). Кнопки &quot;i&quot; и &quot;содержание&quot; отпускайте только после появления системного меню.</source>
        <translation>Hold down the two left buttons (&quot;i&quot; and the contents button) together and press Reset (on the back, next to the battery). Let go of &quot;i&quot; and the contents button only when the system menu has appeared.</translation>
    </message>
    <message>
        <source>Нажмите клавишу 5. Обновление длится около 30 секунд. При успешном обновлении должна появиться надпись &quot;Copyright card system update... Update logo.bin... OK&quot;</source>
        <translation>Press key 5. The update takes about 30 seconds. When it succeeds, &quot;Copyright card system update... Update logo.bin... OK&quot; appears.</translation>
    </message>
    <message>
        <source>Перегрузите устройство кнопкой Reset.</source>
        <translation>Restart the reader with the Reset button.</translation>
    </message>
    <message>
        <source>Снизу обрезано %1 % картинки: «%2» покажет её всю</source>
        <translation>%1% of the picture is cut off at the bottom: “%2” shows all of it</translation>
    </message>
    <message>
        <source>Картинка заняла лишь %1 × %2 точек экрана %3 × %4: «%5» её увеличит</source>
        <translation>The picture covers only %1 × %2 pixels of the %3 × %4 screen: “%5” makes it larger</translation>
    </message>
    <message>
        <source>картинка слишком велика: %1 × %2 точек (наибольшая — %3 млн точек, например %4 × %5)</source>
        <translation>the picture is too large: %1 × %2 pixels (at most %3 megapixels, such as %4 × %5)</translation>
    </message>
    <message>
        <source>Папка карты: %1</source>
        <translation>Card folder: %1</translation>
    </message>
    <message>
        <source>Подготовьте картинки для заставок на включение и выключение: JPEG, PNG, GIF, BMP, WebP, AVIF или другие, которые открывает браузер.</source>
        <translation>Prepare the pictures for the startup and the shutdown logo: JPEG, PNG, GIF, BMP, WebP, AVIF or others the browser opens.</translation>
    </message>
    <message>
        <source>Подготовьте картинку для заставки: JPEG, PNG, GIF, BMP, WebP, AVIF или другие, которые открывает браузер.</source>
        <translation>Prepare the picture for the logo: JPEG, PNG, GIF, BMP, WebP, AVIF or others the browser opens.</translation>
    </message>
    <message>
        <source>Сглаживание (дизеринг)</source>
        <translation>Dithering</translation>
    </message>
    <message>
        <source>Сбросить настройки</source>
        <translation>Reset settings</translation>
    </message>
    <message>
        <source>Яркость, контрастность, сглаживание, масштабирование, оттенки, тон и вписывание этой заставки — как вначале</source>
        <translation>This logo&apos;s brightness, contrast, dithering, scaling, gray tones, tone and fit back as at the start</translation>
    </message>
    <message>
        <source>Тон</source>
        <translation>Tone</translation>
    </message>
    <message>
        <source>Автоуровни</source>
        <translation>Auto levels</translation>
    </message>
    <message>
        <source>Самые тёмные и самые светлые 0,5 % точек становятся чёрными и белыми,
в линейном свете. Белая бумага вокруг логотипа остаётся белой.</source>
        <translation>The darkest and lightest 0.5 % of the points become black and white,
in linear light. White paper around a logo stays white.</translation>
    </message>
    <message>
        <source>Гамма</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>Больше 1 — средние тона светлее, меньше 1 — темнее;
чёрное и белое не меняются.</source>
        <translation>Above 1 the mid-tones lighten, below 1 they darken;
black and white stay.</translation>
    </message>
    <message>
        <source>Резкость</source>
        <translation>Sharpen</translation>
    </message>
    <message>
        <source>0–300 %: тонкие линии и мелкий текст фотографии переживают сглаживание.
Ореола у краёв нет: точка не выходит за яркость соседей.</source>
        <translation>0–300 %: fine lines and small text of a photo survive dithering.
No halo at the edges: no point goes lighter or darker than its neighbours.</translation>
    </message>
    <message>
        <source>Негатив</source>
        <translation>Negative</translation>
    </message>
    <message>
        <source>картинка слишком велика: %1 × %2 точек, для её чтения нужно около %3 МБ памяти (можно не больше %4 МБ)</source>
        <translation>the picture is too large: %1 × %2 pixels, reading it takes about %3 MB of memory (at most %4 MB)</translation>
    </message>
    <message>
        <source>картинка SVG ссылается на другие файлы, а они не открываются</source>
        <translation>the SVG picture refers to other files, which are not opened</translation>
    </message>
    <message>
        <source>в картинке SVG слишком глубоко вложены элементы</source>
        <translation>the SVG picture nests its elements too deep</translation>
    </message>
    <message>
        <source>в картинке SVG слишком много элементов</source>
        <translation>the SVG picture has too many elements</translation>
    </message>
    <message>
        <source>в картинке SVG объявлены сущности XML, а они не открываются</source>
        <translation>the SVG picture declares XML entities, which are not opened</translation>
    </message>
    <message>
        <source>Светлое становится тёмным, тёмное светлым: для логотипа белым по чёрному.</source>
        <translation>Light becomes dark and dark light: for a white-on-black logo.</translation>
    </message>
</context>
<context>
    <name>tavolet::CardDriveDialog</name>
    <message>
        <source>Пожалуйста подключите кард-ридер с SD-картой и укажите путь к ней</source>
        <translation>Please connect a card reader with the SD card and choose it below</translation>
    </message>
    <message>
        <source>SD-карта:</source>
        <translation>SD card:</translation>
    </message>
</context>
<context>
    <name>web</name>
    <message>
        <source>Модель книги</source>
        <translation>Reader model</translation>
    </message>
    <message>
        <source>Свой файл devices.ini</source>
        <translation>Your own devices.ini</translation>
    </message>
    <message>
        <source>Встроенный список моделей</source>
        <translation>Built-in model list</translation>
    </message>
    <message>
        <source>Открыть картинку</source>
        <translation>Open picture</translation>
    </message>
    <message>
        <source>Записать на карту</source>
        <translation>Write to card</translation>
    </message>
    <message>
        <source>Сохранить файлы</source>
        <translation>Save files</translation>
    </message>
    <message>
        <source>Экран книги</source>
        <translation>Reader screen</translation>
    </message>
    <message>
        <source>браузер не смог её прочитать: файл повреждён или это не картинка</source>
        <translation>the browser could not read it: the file is damaged or not a picture</translation>
    </message>
    <message>
        <source>Скопируйте logo.bin и logo.md5 в папку jinke/logo на SD-карте (создайте её, если её нет).</source>
        <translation>Copy logo.bin and logo.md5 into the folder jinke/logo on the SD card (create it if it is not there).</translation>
    </message>
    <message>
        <source>Скопируйте ZOVIDERE.PAK в корневую папку SD-карты и удалите оттуда ZOVIDERE.LST, если он есть.</source>
        <translation>Copy ZOVIDERE.PAK into the root folder of the SD card and delete ZOVIDERE.LST there, if there is one.</translation>
    </message>
    <message>
        <source>Этот браузер не может писать на карту сам: сохраните файлы и скопируйте их на карту.</source>
        <translation>This browser cannot write to the card itself: save the files and copy them onto the card.</translation>
    </message>
    <message>
        <source>Список моделей из %1 запомнен браузером.</source>
        <translation>The browser remembers the model list from %1.</translation>
    </message>
    <message>
        <source>Этот браузер не может запустить Tavolet: нужен браузер, который выполняет WebAssembly.</source>
        <translation>This browser cannot run Tavolet: it needs a browser that runs WebAssembly.</translation>
    </message>
    <message>
        <source>В этом браузере нет такого шрифта: текст нарисован шрифтом по умолчанию</source>
        <translation>This browser does not have that font: the text is drawn in the default font</translation>
    </message>
    <message>
        <source>этот браузер не открывает HEIC; на iPhone выберите Настройки → Камера → Форматы → Наиболее совместимый или отправьте фото как JPEG</source>
        <translation>this browser cannot open HEIC; on the iPhone choose Settings → Camera → Formats → Most Compatible, or share the photo as JPEG</translation>
    </message>
    <message>
        <source>этот браузер не открывает картинки %1; сохраните её как PNG или JPEG</source>
        <translation>this browser cannot open %1 pictures; save it as PNG or JPEG</translation>
    </message>
    <message>
        <source>Читается картинка %1 × %2…</source>
        <translation>Reading the picture, %1 × %2…</translation>
    </message>
    <message>
        <source>Заставка записывается на карту…</source>
        <translation>Writing the logo onto the card…</translation>
    </message>
    <message>
        <source>Tavolet пришлось перезапустить: не хватило памяти или случился сбой. Модель выбрана снова, откройте картинки ещё раз.</source>
        <translation>Tavolet had to start again: it ran out of memory or failed. The model is chosen again; open the pictures once more.</translation>
    </message>
    <message>
        <source>В файле %1 нет ни одной модели: список моделей остался прежним.</source>
        <translation>There are no models in %1: the model list stays as it was.</translation>
    </message>
    <message>
        <source>Открытые картинки будут убраны.
Всё равно открыть другой список моделей?</source>
        <translation>The open pictures will be removed.
Open another model list anyway?</translation>
    </message>
    <message>
        <source>Прежняя заставка возвращена на карту и проверена: на карте она целиком.</source>
        <translation>The previous logo was put back onto the card and checked: the card holds it whole.</translation>
    </message>
    <message>
        <source>Прежнюю заставку вернуть на карту не удалось. Запишите заставку ещё раз или восстановите прежнюю в «Прежние заставки…».</source>
        <translation>The previous logo could not be put back onto the card. Write the logo again, or restore the previous one under “Earlier logos…”.</translation>
    </message>
    <message>
        <source>Прежние заставки…</source>
        <translation>Earlier logos…</translation>
    </message>
    <message>
        <source>Прежние заставки с карты</source>
        <translation>Earlier logos from the card</translation>
    </message>
    <message>
        <source>Перед каждой записью на карту браузер сохраняет заставку, которая была на ней. Самые новые — первыми.</source>
        <translation>Before every write onto a card the browser keeps the logo that was on it. The newest come first.</translation>
    </message>
    <message>
        <source>Браузер ещё не сохранил ни одной заставки с карты.</source>
        <translation>The browser has not kept any logo from a card yet.</translation>
    </message>
    <message>
        <source>%1 (%2 Б)</source>
        <translation>%1 (%2 B)</translation>
    </message>
    <message>
        <source>Повреждена: файлы не совпадают с backup.ini, восстановить её нельзя.</source>
        <translation>Damaged: its files do not match backup.ini, so it cannot be restored.</translation>
    </message>
    <message>
        <source>Восстановить</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Скачать zip</source>
        <translation>Download zip</translation>
    </message>
    <message>
        <source>Скачать %1</source>
        <translation>Download %1</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Удалить заставку, сохранённую %1?</source>
        <translation>Delete the logo kept on %1?</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Прежняя заставка с карты сохранена в браузере: она в «Прежние заставки…».</source>
        <translation>The card&apos;s previous logo was kept in the browser: it is under “Earlier logos…”.</translation>
    </message>
    <message>
        <source>Прежняя заставка с карты уже была сохранена в браузере.</source>
        <translation>The card&apos;s previous logo had already been kept in the browser.</translation>
    </message>
    <message>
        <source>не удалось прочитать %1 с карты</source>
        <translation>%1 could not be read from the card</translation>
    </message>
    <message>
        <source>браузер не даёт ничего сохранить: нет места или хранение данных запрещено</source>
        <translation>the browser keeps nothing: it has no room, or storing data is not allowed</translation>
    </message>
    <message>
        <source>Прежнюю заставку с карты сохранить не удалось: %1.
Всё равно записать новую?</source>
        <translation>The card&apos;s previous logo could not be kept: %1.
Write the new one anyway?</translation>
    </message>
    <message>
        <source>Прежняя заставка с карты не сохранена, поэтому на карту ничего не записано: %1.</source>
        <translation>The card&apos;s previous logo was not kept, so nothing was written onto the card: %1.</translation>
    </message>
    <message>
        <source>Модель и заставки</source>
        <translation>Model and logos</translation>
    </message>
    <message>
        <source>Картинка</source>
        <translation>Picture</translation>
    </message>
    <message>
        <source>Тон и сглаживание</source>
        <translation>Tone and dithering</translation>
    </message>
    <message>
        <source>Карта</source>
        <translation>Card</translation>
    </message>
    <message>
        <source>Инструкция</source>
        <translation>Instructions</translation>
    </message>
    <message>
        <source>Как сделать заставку</source>
        <translation>How to make a logo</translation>
    </message>
    <message>
        <source>Свернуть инструкцию</source>
        <translation>Fold the instructions away</translation>
    </message>
    <message>
        <source>Закрыть сообщение</source>
        <translation>Dismiss the message</translation>
    </message>
    <message>
        <source>Откройте картинку кнопкой %1 или перетащите её сюда.</source>
        <translation>Open a picture with %1, or drop one here.</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1 байт</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>%1 байта</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>1 байт</source>
        <translation>1 byte</translation>
    </message>
    <message>
        <source>Выберите модель своей книги в списке %1. Если её там нет, откройте файл с её описанием кнопкой %2.</source>
        <translation>Choose your reader&apos;s model in the %1 list. If it is not there, open a file that describes it with %2.</translation>
    </message>
    <message>
        <source>Нажмите %1 и выберите картинку для заставки при включении. Её можно и перетащить на экран книги или вставить из буфера обмена.</source>
        <translation>Press %1 and choose the picture for the startup logo. You can also drop it onto the reader&apos;s screen or paste it.</translation>
    </message>
    <message>
        <source>Нажмите %1 и выберите подготовленную картинку. Её можно и перетащить на экран книги или вставить из буфера обмена.</source>
        <translation>Press %1 and choose the prepared picture. You can also drop it onto the reader&apos;s screen or paste it.</translation>
    </message>
    <message>
        <source>Передвиньте картинку мышью, пальцем или стрелками и настройте её: %1. Часть экрана, обведённая как %2, должна остаться чистой.</source>
        <translation>Move the picture with the mouse, a finger or the arrow keys, and adjust it: %1. Keep the part of the screen outlined as %2 clear.</translation>
    </message>
    <message>
        <source>Выберите %1 и сделайте то же для неё.</source>
        <translation>Choose %1 and do the same for it.</translation>
    </message>
    <message>
        <source>Вставьте SD-карту книги в кард-ридер. Нажмите %1 и выберите SD-карту: в её папке jinke/logo появятся файлы logo.bin и logo.md5.</source>
        <translation>Put the reader&apos;s SD card into the card reader. Press %1 and choose the SD card: the files logo.bin and logo.md5 appear in its folder jinke/logo.</translation>
    </message>
    <message>
        <source>Вставьте SD-карту книги в кард-ридер. Нажмите %1 и выберите SD-карту: в её корневой папке появится файл ZOVIDERE.PAK.</source>
        <translation>Put the reader&apos;s SD card into the card reader. Press %1 and choose the SD card: the file ZOVIDERE.PAK appears in its root folder.</translation>
    </message>
    <message>
        <source>Или нажмите %1 и скопируйте файлы на карту сами.</source>
        <translation>Or press %1 and copy the files onto the card yourself.</translation>
    </message>
    <message>
        <source>Нажмите %1 и скопируйте файлы logo.bin и logo.md5 в папку jinke/logo на SD-карте книги (создайте её, если её нет).</source>
        <translation>Press %1 and copy the files logo.bin and logo.md5 into the folder jinke/logo on the reader&apos;s SD card (make the folder if it is not there).</translation>
    </message>
    <message>
        <source>Нажмите %1 и скопируйте файл ZOVIDERE.PAK в корневую папку SD-карты книги; удалите оттуда ZOVIDERE.LST, если он есть.</source>
        <translation>Press %1 and copy the file ZOVIDERE.PAK into the root folder of the reader&apos;s SD card; delete ZOVIDERE.LST from there, if it is there.</translation>
    </message>
</context>
</TS>
