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
        <source>картинка слишком велика: %1 × %2 точек (наибольшая — %3 точек)</source>
        <translation>the picture is too large: %1 × %2 pixels (at most %3 pixels)</translation>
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
        <source>это не картинка JPEG</source>
        <translation>it is not a JPEG picture</translation>
    </message>
    <message>
        <source>это не картинка BMP</source>
        <translation>it is not a BMP picture</translation>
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
        <source>Выбранный диск «%s» (%s) не является сменным диском.
Всё равно записать заставку на него?</source>
        <translation>The chosen drive “%s” (%s) is not a removable disk.
Write the logo to it all the same?</translation>
    </message>
    <message>
        <source>У модели «%s» нет заставки при выключении: её картинка будет убрана.
Всё равно выбрать эту модель?</source>
        <translation>The model “%s” has no shutdown logo: its picture will be removed.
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
</context>
<context>
    <name>tavolet::TForm2</name>
    <message>
        <source>Пожалуйста подключите кард-ридер с SD-картой и укажите путь к ней</source>
        <translation>Please connect a card reader with the SD card and choose it below</translation>
    </message>
    <message>
        <source>SD-карта:</source>
        <translation>SD card:</translation>
    </message>
</context>
</TS>
