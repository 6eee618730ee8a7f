<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_US">
<context>
    <name>core</name>
    <message>
        <source> or </source>
        <translation> или </translation>
    </message>
    <message>
        <source>%1 is given twice</source>
        <translation>%1 указан дважды</translation>
    </message>
    <message>
        <source>%1 must be %2, not %3</source>
        <translation>%1: нужно %2, а не %3</translation>
    </message>
    <message>
        <source>%1 must be LEFT,TOP in whole pixels, not %2</source>
        <translation>%1: нужно LEFT,TOP в целых точках, а не %2</translation>
    </message>
    <message>
        <source>%1 must be 0, 90, 180 or 270, not %2</source>
        <translation>%1: нужно 0, 90, 180 или 270, а не %2</translation>
    </message>
    <message>
        <source>%1 must be a model number from 1 on, not %2</source>
        <translation>%1: нужен номер модели от 1, а не %2</translation>
    </message>
    <message>
        <source>model catalogue (default: the first devices.ini of: the current folder, $XDG_CONFIG_HOME/tavolet, the program&apos;s folder, &lt;prefix&gt;/share/tavolet)</source>
        <translation>каталог моделей (по умолчанию первый найденный devices.ini: в текущей папке, в $XDG_CONFIG_HOME/tavolet, в папке программы, в &lt;prefix&gt;/share/tavolet)</translation>
    </message>
    <message>
        <source>the model with exactly this name (the first, if several share it)</source>
        <translation>модель именно с этим названием (первая, если таких несколько)</translation>
    </message>
    <message>
        <source>the N-th model of the list, as `models` numbers them (1 = first)</source>
        <translation>N-я модель списка в нумерации команды `models` (1 — первая)</translation>
    </message>
    <message>
        <source>the card&apos;s root folder; it must exist</source>
        <translation>корневая папка карты; она должна существовать</translation>
    </message>
    <message>
        <source>picture of the shutdown logo (card logo file models only)</source>
        <translation>картинка заставки при выключении (только для моделей с файлами заставок на карте)</translation>
    </message>
    <message>
        <source>brightness 0 to 30 (default 15)</source>
        <translation>яркость от 0 до 30 (по умолчанию 15)</translation>
    </message>
    <message>
        <source>contrast 0 to 30 (default 15)</source>
        <translation>контрастность от 0 до 30 (по умолчанию 15)</translation>
    </message>
    <message>
        <source>spread each pixel&apos;s rounding error to its neighbours (default off)</source>
        <translation>сглаживание цветов: ошибка округления каждой точки переносится на соседние (по умолчанию выключено)</translation>
    </message>
    <message>
        <source>turn the picture clockwise by so many degrees, after its EXIF orientation (default 0)</source>
        <translation>повернуть картинку по часовой стрелке на столько градусов, после поворота по её ориентации EXIF (по умолчанию 0)</translation>
    </message>
    <message>
        <source>how the picture is scaled to the screen: one picture pixel per screen pixel (nearest, default), or the average of the area each covers, in linear light (smooth: no false patterns from fine detail)</source>
        <translation>как картинка масштабируется под экран: одна точка картинки на точку экрана (nearest, по умолчанию) или среднее по площади, которую покрывает точка экрана, в линейной яркости (smooth: без ложных узоров от мелких деталей)</translation>
    </message>
    <message>
        <source>how grays become the reader&apos;s levels: the reader&apos;s own rule (classic, default), or the level whose gray is nearest (accurate: the picture keeps its brightness, with or without dithering)</source>
        <translation>как оттенки серого становятся уровнями серого устройства: по правилу самого устройства (classic, по умолчанию) или ближайший по яркости уровень (accurate: картинка сохраняет свою яркость, со сглаживанием цветов или без)</translation>
    </message>
    <message>
        <source>down to the screen width, cut at the bottom, never enlarged (width, default); all of it on the screen, up or down, on white (whole); or covering the screen, up or down, cut evenly on both sides (fill)</source>
        <translation>уменьшить до ширины экрана и обрезать снизу, никогда не увеличивая (width, по умолчанию); целиком на экране, с увеличением или уменьшением, на белом фоне (whole); или на весь экран, с увеличением или уменьшением, обрезав поровну с обеих сторон (fill)</translation>
    </message>
    <message>
        <source>move the picture&apos;s top left corner there, as dragging it would: it stays on the screen (default: centred)</source>
        <translation>передвинуть левый верхний угол картинки в эту точку, как при перетаскивании: картинка остаётся на экране (по умолчанию — по центру)</translation>
    </message>
    <message>
        <source>also write DIR/startup.png (and shutdown.png): the whole screen as the reader will show it, read back from the files written</source>
        <translation>ещё записать DIR/startup.png (и shutdown.png): весь экран так, как его покажет устройство, по записанным файлам, прочитанным обратно</translation>
    </message>
    <message>
        <source>do everything but write: list each file with its size (a package as N of LIMIT bytes); fails with the create command&apos;s text when it would</source>
        <translation>сделать всё, кроме записи: перечислить файлы с их размерами (пакет — как N из LIMIT байт); если запись не удалась бы, завершиться ошибкой с тем же текстом, что и при создании</translation>
    </message>
    <message>
        <source>write the frames found as DIR/startup.png (and shutdown.png)</source>
        <translation>записать найденные кадры в DIR/startup.png (и shutdown.png)</translation>
    </message>
    <message>
        <source>this text; the version</source>
        <translation>эта справка; версия программы</translation>
    </message>
    <message>
        <source>List the models of the catalogue: number, name, screen size, bits per pixel and what is written for them.</source>
        <translation>Перечислить модели каталога: номер, название, размер экрана, число бит на точку и что для них записывается.</translation>
    </message>
    <message>
        <source>Write the logo for one model into the card folder DIR: DIR/jinke/logo/logo.bin and logo.md5 (card logo files: a startup and a shutdown logo), or DIR/ZOVIDERE.PAK (firmware package: the startup logo only).</source>
        <translation>Записать заставку для одной модели в папку карты DIR: DIR/jinke/logo/logo.bin и logo.md5 (файлы заставок на карте: заставки при включении и при выключении) или DIR/ZOVIDERE.PAK (пакет прошивки: только заставка при включении).</translation>
    </message>
    <message>
        <source>Check card files and tell what they hold. PATH is a card folder, a logo.bin or a ZOVIDERE.PAK. With a model, also check the sizes and frames against it.</source>
        <translation>Проверить файлы на карте и рассказать, что в них. PATH — папка карты, файл logo.bin или ZOVIDERE.PAK. Если указана модель, проверить по ней ещё и размеры и кадры.</translation>
    </message>
    <message>
        <source>give either --model or --model-index, not both</source>
        <translation>укажите --model или --model-index, но не оба сразу</translation>
    </message>
    <message>
        <source>make needs --model NAME or --model-index N</source>
        <translation>команде make нужен --model NAME или --model-index N</translation>
    </message>
    <message>
        <source>make needs --card DIR, the card&apos;s root folder</source>
        <translation>команде make нужен --card DIR, корневая папка карты</translation>
    </message>
    <message>
        <source>--preview shows the files written: not with --dry-run</source>
        <translation>--preview показывает записанные файлы: не вместе с --dry-run</translation>
    </message>
    <message>
        <source>make needs a picture: --startup or --shutdown</source>
        <translation>команде make нужна картинка: --startup или --shutdown</translation>
    </message>
    <message>
        <source>the --startup-* settings need --startup PICTURE</source>
        <translation>настройкам --startup-* нужен --startup PICTURE</translation>
    </message>
    <message>
        <source>the --shutdown-* settings need --shutdown PICTURE</source>
        <translation>настройкам --shutdown-* нужен --shutdown PICTURE</translation>
    </message>
    <message>
        <source>inspect needs a PATH: a card folder, a logo.bin or a ZOVIDERE.PAK</source>
        <translation>команде inspect нужен PATH: папка карты, logo.bin или ZOVIDERE.PAK</translation>
    </message>
    <message>
        <source>--catalogue is only read for --model or --model-index</source>
        <translation>--catalogue читается только вместе с --model или --model-index</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>не указана команда</translation>
    </message>
    <message>
        <source>unknown option %1; a command comes first</source>
        <translation>неизвестный параметр %1; сначала указывается команда</translation>
    </message>
    <message>
        <source>unknown command %1 (%2)</source>
        <translation>неизвестная команда %1 (%2)</translation>
    </message>
    <message>
        <source>%1 takes no argument %2</source>
        <translation>команда %1 не принимает аргумент %2</translation>
    </message>
    <message>
        <source>inspect takes one PATH, %1 is a second one</source>
        <translation>команда inspect принимает один PATH, а %1 — уже второй</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>неизвестный параметр %1</translation>
    </message>
    <message>
        <source>%1 is not an option of %2</source>
        <translation>%1 не является параметром команды %2</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>параметру %1 нужно значение</translation>
    </message>
    <message>
        <source>%1 takes no value</source>
        <translation>параметр %1 не принимает значения</translation>
    </message>
    <message>
        <source>there is no model %1: %2 lists %3 (see &apos;%4 models&apos;)</source>
        <translation>нет модели %1: в %2 их %3 (см. &apos;%4 models&apos;)</translation>
    </message>
    <message>
        <source>there is no model named &quot;%1&quot; in %2 (see &apos;%3 models&apos;)</source>
        <translation>в %2 нет модели с названием &quot;%1&quot; (см. &apos;%3 models&apos;)</translation>
    </message>
    <message>
        <source>, no framebuffer layout: cannot be made</source>
        <translation>, раскладка кадра неизвестна: заставку не создать</translation>
    </message>
    <message>
        <source>%1 bpp</source>
        <translation>%1 бит</translation>
    </message>
    <message>
        <source>ZOVIDERE.PAK: %1 of %2 bytes</source>
        <translation>ZOVIDERE.PAK: %1 из %2 байт</translation>
    </message>
    <message>
        <source>%1: %2 bytes</source>
        <translation>%1: %2 байт</translation>
    </message>
    <message>
        <source>cannot create the folder %1</source>
        <translation>не могу создать папку %1</translation>
    </message>
    <message>
        <source>Wrote %1</source>
        <translation>Записан файл %1</translation>
    </message>
    <message>
        <source>model &quot;%1&quot; takes %2 with the startup logo only: no --shutdown options</source>
        <translation>для модели &quot;%1&quot; записывается %2 только с заставкой при включении: параметры --shutdown не нужны</translation>
    </message>
    <message>
        <source>the card folder %1 does not exist</source>
        <translation>папки карты %1 не существует</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 — не папка</translation>
    </message>
    <message>
        <source>model &quot;%1&quot;: %2 × %3 at %4 bits per pixel has no framebuffer layout</source>
        <translation>модель &quot;%1&quot;: для экрана %2 × %3 с %4 бит на точку нет раскладки кадра</translation>
    </message>
    <message>
        <source>preview: %1</source>
        <translation>просмотр: %1</translation>
    </message>
    <message>
        <source>All checks passed.</source>
        <translation>Все проверки пройдены.</translation>
    </message>
    <message>
        <source>Some checks failed.</source>
        <translation>Не все проверки пройдены.</translation>
    </message>
    <message>
        <source>--png: no complete frame to write</source>
        <translation>--png: нет ни одного полного кадра для записи</translation>
    </message>
    <message>
        <source>--png: no complete frame to write (logo.bin&apos;s frames are known once the model is given)</source>
        <translation>--png: нет ни одного полного кадра для записи (кадры logo.bin известны, только когда указана модель)</translation>
    </message>
    <message>
        <source>makes the boot logo of an e-book reader from a picture (BMP, JPEG, PNG, GIF, WebP, TIFF, HEIC, AVIF, JPEG XL, SVG, ...) and writes it to the reader&apos;s SD card, as the Tavolet window does.</source>
        <translation>делает из картинки (BMP, JPEG, PNG, GIF, WebP, TIFF, HEIC, AVIF, JPEG XL, SVG, ...) заставку для электронной книги и записывает её на SD-карту устройства, как это делает окно Tavolet.</translation>
    </message>
    <message>
        <source>A picture is fitted to the screen (scaled down to its width, cut at the bottom) and centred, as when it is opened in the window. A slot without a picture is written white.</source>
        <translation>Картинка вписывается в экран (уменьшается до его ширины, обрезается снизу) и ставится по центру, как при открытии в окне. Заставка без картинки записывается белой.</translation>
    </message>
    <message>
        <source>done</source>
        <translation>готово</translation>
    </message>
    <message>
        <source>the command line is wrong</source>
        <translation>неверная командная строка</translation>
    </message>
    <message>
        <source>Exit status: %1.</source>
        <translation>Код завершения: %1.</translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation>Использование:</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>Команды:</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Параметры:</translation>
    </message>
    <message>
        <source>not enough memory</source>
        <translation>не хватает памяти</translation>
    </message>
    <message>
        <source>card logo files</source>
        <translation>файлы заставок на карте</translation>
    </message>
    <message>
        <source>card logo files (jinke/logo/logo.bin)</source>
        <translation>файлы заставок на карте (jinke/logo/logo.bin)</translation>
    </message>
    <message>
        <source>a firmware package</source>
        <translation>пакет прошивки</translation>
    </message>
    <message>
        <source>firmware package (ZOVIDERE.PAK)</source>
        <translation>пакет прошивки (ZOVIDERE.PAK)</translation>
    </message>
    <message>
        <source>startup frame</source>
        <translation>кадр заставки при включении</translation>
    </message>
    <message>
        <source>shutdown frame</source>
        <translation>кадр заставки при выключении</translation>
    </message>
    <message>
        <source>%1 frame</source>
        <translation>кадр %1</translation>
    </message>
    <message>
        <source>%1: blank (every pixel is the white fill)</source>
        <translation>%1: пустой (все точки — белая заливка)</translation>
    </message>
    <message>
        <source>%1: pixels other than the white fill span %2 × %3 at %4,%5 of the %6 × %7 screen</source>
        <translation>%1: точки, отличные от белой заливки, занимают область %2 × %3 с началом в %4,%5 на экране %6 × %7</translation>
    </message>
    <message>
        <source>%1: %2 pixels hold an odd nibble other than the fill (3-bit levels are stored doubled)</source>
        <translation>%1: точек с нечётным полубайтом, отличным от заливки: %2 (3-битные уровни хранятся удвоенными)</translation>
    </message>
    <message>
        <source>Package %1 (%2 bytes)</source>
        <translation>Пакет %1 (%2 байт)</translation>
    </message>
    <message>
        <source>Card logo file %1 (%2 bytes)</source>
        <translation>Файл заставок на карте %1 (%2 байт)</translation>
    </message>
    <message>
        <source>%1 does not exist</source>
        <translation>%1 не существует</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 — не обычный файл</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>не удаётся прочитать %1: %2</translation>
    </message>
    <message>
        <source>%1 is %2 bytes, larger than the %3 bytes a card file can have: not read</source>
        <translation>%1 занимает %2 байт, больше допустимых для файла на карте %3 байт: файл не прочитан</translation>
    </message>
    <message>
        <source>cannot open %1</source>
        <translation>не удаётся открыть %1</translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>не удаётся прочитать %1</translation>
    </message>
    <message>
        <source>no %1 in %2 (model %3)</source>
        <translation>в %2 нет %1 (модель %3)</translation>
    </message>
    <message>
        <source>no %1 and no %2 in %3</source>
        <translation>в %3 нет ни %1, ни %2</translation>
    </message>
    <message>
        <source>%1 × %2 at %3 bits per pixel</source>
        <translation>%1 × %2, %3 бит на точку</translation>
    </message>
    <message>
        <source>logo.md5 is missing</source>
        <translation>нет файла logo.md5</translation>
    </message>
    <message>
        <source>logo.md5 must be 32 lower-case hexadecimal characters without a line end, it holds %1 bytes (the digest of logo.bin, then more)</source>
        <translation>в logo.md5 должно быть ровно 32 шестнадцатеричных символа в нижнем регистре без конца строки, а в нём %1 байт (MD5 файла logo.bin и что-то после него)</translation>
    </message>
    <message>
        <source>logo.md5 must be 32 lower-case hexadecimal characters without a line end, it holds %1 bytes</source>
        <translation>в logo.md5 должно быть ровно 32 шестнадцатеричных символа в нижнем регистре без конца строки, а в нём %1 байт</translation>
    </message>
    <message>
        <source>MD5 %1 in logo.md5 matches logo.bin</source>
        <translation>MD5 %1 в logo.md5 совпадает с logo.bin</translation>
    </message>
    <message>
        <source>MD5 mismatch: logo.md5 holds %1, logo.bin gives %2</source>
        <translation>MD5 не совпадает: в logo.md5 записано %1, а у logo.bin получается %2</translation>
    </message>
    <message>
        <source>model %1 takes %2, not card logo files</source>
        <translation>для модели %1 записывается %2, а не файлы заставок на карте</translation>
    </message>
    <message>
        <source>model %1 (%2) has no framebuffer layout</source>
        <translation>для модели %1 (%2) нет раскладки кадра</translation>
    </message>
    <message>
        <source>logo.bin is %1 bytes, model %2 needs 2 × %3 = %4</source>
        <translation>logo.bin занимает %1 байт, а модели %2 нужно 2 × %3 = %4</translation>
    </message>
    <message>
        <source>length %1 = 2 × frame size %2 of model %3</source>
        <translation>длина %1 = 2 × размер кадра %2 модели %3</translation>
    </message>
    <message>
        <source>give the model (--model or --model-index) to check the length and the two frames</source>
        <translation>укажите модель (--model или --model-index), чтобы проверить длину и оба кадра</translation>
    </message>
    <message>
        <source>payload name %1 has no zero byte within its 14 bytes</source>
        <translation>в имени содержимого %1 нет нулевого байта среди его 14 байт</translation>
    </message>
    <message>
        <source>payload name is %1, expected %2</source>
        <translation>имя содержимого %1, а должно быть %2</translation>
    </message>
    <message>
        <source>payload name %1</source>
        <translation>имя содержимого %1</translation>
    </message>
    <message>
        <source>magic %1 at offset %2</source>
        <translation>сигнатура %1 по смещению %2</translation>
    </message>
    <message>
        <source>wrong magic at offset %1: %2 instead of %3</source>
        <translation>неверная сигнатура по смещению %1: %2 вместо %3</translation>
    </message>
    <message>
        <source>payload address %1</source>
        <translation>адрес содержимого %1</translation>
    </message>
    <message>
        <source>payload address is %1, expected %2</source>
        <translation>адрес содержимого %1, а должен быть %2</translation>
    </message>
    <message>
        <source>unused header bytes are not zero</source>
        <translation>неиспользуемые байты заголовка не нулевые</translation>
    </message>
    <message>
        <source>padded length %1 is not a positive multiple of 256</source>
        <translation>дополненная длина %1 не является положительным числом, кратным 256</translation>
    </message>
    <message>
        <source>file length %1 = 1024 + padded length %2</source>
        <translation>длина файла %1 = 1024 + дополненная длина %2</translation>
    </message>
    <message>
        <source>file is truncated: %1 bytes, the header announces 1024 + %2 = %3</source>
        <translation>файл обрезан: в нём %1 байт, а по заголовку должно быть 1024 + %2 = %3</translation>
    </message>
    <message>
        <source>file is %1 bytes longer than 1024 + padded length %2</source>
        <translation>файл длиннее, чем 1024 + дополненная длина %2, на %1 байт</translation>
    </message>
    <message>
        <source>checksum %1 matches the payload</source>
        <translation>контрольная сумма %1 совпадает с содержимым</translation>
    </message>
    <message>
        <source>checksum mismatch: the header holds %1, the payload gives %2</source>
        <translation>контрольная сумма не совпадает: в заголовке %1, а по содержимому получается %2</translation>
    </message>
    <message>
        <source>checksum %1 not checked: the payload is incomplete</source>
        <translation>контрольная сумма %1 не проверена: содержимое неполное</translation>
    </message>
    <message>
        <source>payload ends after %1 bytes, inside the %2 block</source>
        <translation>содержимое обрывается после %1 байт, внутри блока %2</translation>
    </message>
    <message>
        <source>%1 block</source>
        <translation>блок %1</translation>
    </message>
    <message>
        <source>%1 block differs at payload offset %2</source>
        <translation>блок %1 отличается по смещению %2 в содержимом</translation>
    </message>
    <message>
        <source>payload ends after %1 bytes, inside the picture header</source>
        <translation>содержимое обрывается после %1 байт, внутри заголовка картинки</translation>
    </message>
    <message>
        <source>picture header: %1, width %2, %3 bits per pixel, %4 bytes per row, height %5, packed length %6</source>
        <translation>заголовок картинки: %1, ширина %2, %3 бит на точку, %4 байт в строке, высота %5, сжатая длина %6</translation>
    </message>
    <message>
        <source>picture header begins with %1, expected 1</source>
        <translation>заголовок картинки начинается с %1, а должен с 1</translation>
    </message>
    <message>
        <source>tag %1</source>
        <translation>метка %1</translation>
    </message>
    <message>
        <source>the picture header&apos;s tag is not %1 followed by zero bytes</source>
        <translation>метка в заголовке картинки — не %1 с нулевыми байтами после неё</translation>
    </message>
    <message>
        <source>picture header bytes 12 to 15 are not zero</source>
        <translation>байты с 12 по 15 заголовка картинки не нулевые</translation>
    </message>
    <message>
        <source>%1 bits per pixel has no framebuffer layout</source>
        <translation>для %1 бит на точку нет раскладки кадра</translation>
    </message>
    <message>
        <source>bytes per row is %1, width %2 at %3 bits per pixel gives %4</source>
        <translation>байт в строке %1, а ширина %2 при %3 бит на точку даёт %4</translation>
    </message>
    <message>
        <source>stream length %1 (the header holds its low 16 bits)</source>
        <translation>длина потока %1 (в заголовке хранятся её младшие 16 бит)</translation>
    </message>
    <message>
        <source>payload of %1 bytes, filled with %2 bytes 0xFF</source>
        <translation>содержимое длиной %1 байт, дополнено байтами 0xFF: %2</translation>
    </message>
    <message>
        <source>the fill after the stream is not all 0xFF</source>
        <translation>дополнение после потока состоит не только из 0xFF</translation>
    </message>
    <message>
        <source>payload of %1 bytes is not below the limit of %2, %3 bytes</source>
        <translation>содержимое длиной %1 байт не меньше предела модели %2 в %3 байт</translation>
    </message>
    <message>
        <source>packed length %1 does not agree with the padded length %2</source>
        <translation>сжатая длина %1 не согласуется с дополненной длиной %2</translation>
    </message>
    <message>
        <source>model %1 takes %2, not a package</source>
        <translation>для модели %1 записывается %2, а не пакет</translation>
    </message>
    <message>
        <source>screen %1 as model %2</source>
        <translation>экран %1, как у модели %2</translation>
    </message>
    <message>
        <source>the picture is %1, model %2 has %3</source>
        <translation>картинка %1, а у модели %2 экран %3</translation>
    </message>
    <message>
        <source>a screen of %1 has no framebuffer</source>
        <translation>для экрана %1 нет раскладки кадра</translation>
    </message>
    <message>
        <source>the LZSS stream of %1 bytes cannot hold a framebuffer of %2 bytes</source>
        <translation>поток LZSS длиной %1 байт не может содержать кадр из %2 байт</translation>
    </message>
    <message>
        <source>the LZSS stream of %1 bytes decodes to exactly one framebuffer of %2 bytes</source>
        <translation>поток LZSS длиной %1 байт распаковывается ровно в один кадр из %2 байт</translation>
    </message>
    <message>
        <source>the LZSS stream holds more than one framebuffer: %1 bytes came from %2 of its %3 bytes</source>
        <translation>поток LZSS содержит больше одного кадра: %1 байт получено уже из %2 байт потока длиной %3</translation>
    </message>
    <message>
        <source>the LZSS stream ends inside an item, after %1 of %2 bytes</source>
        <translation>поток LZSS обрывается посреди элемента, после %1 байт из %2</translation>
    </message>
    <message>
        <source>the LZSS stream decodes to %1 bytes, one framebuffer is %2</source>
        <translation>поток LZSS распаковывается в %1 байт, а кадр занимает %2</translation>
    </message>
    <message>
        <source>file is truncated: %1 bytes, shorter than the 1024-byte package header</source>
        <translation>файл обрезан: в нём %1 байт, меньше 1024-байтного заголовка пакета</translation>
    </message>
    <message>
        <source>card logo file models: after the logo is written, delete an old ZOVIDERE.PAK and ZOVIDERE.LST from the card (the reader may install that package instead)</source>
        <translation>для моделей с файлами заставок на карте: после записи заставки удалить с карты старые ZOVIDERE.PAK и ZOVIDERE.LST (иначе книга может установить этот пакет вместо заставки)</translation>
    </message>
    <message>
        <source>--remove-package deletes files: not with --dry-run</source>
        <translation>--remove-package удаляет файлы: не вместе с --dry-run</translation>
    </message>
    <message>
        <source>%1; see &apos;%2 --help&apos;</source>
        <translation>%1; справка: &apos;%2 --help&apos;</translation>
    </message>
    <message>
        <source>model &quot;%1&quot; takes %2: --remove-package is for card logo file models</source>
        <translation>для модели &quot;%1&quot; записывается %2: --remove-package — только для моделей с файлами заставок на карте</translation>
    </message>
    <message>
        <source>%1 is on the card too; model %2 takes %3</source>
        <translation>на карте есть и %1; для модели %2 записывается %3</translation>
    </message>
    <message>
        <source>an old %1 is on the card too: model %2 may install it instead of the logo files (delete it, or make with --remove-package)</source>
        <translation>на карте остался старый %1: модель %2 может установить его вместо файлов заставок (удалите его или запустите make с --remove-package)</translation>
    </message>
    <message>
        <source>the card holds both kinds: a card logo file model may install %1 instead of %2</source>
        <translation>на карте оба вида файлов: модель с файлами заставок может установить %1 вместо %2</translation>
    </message>
    <message>
        <source>%1 must be a whole number of pixels from %2 to %3, not %4</source>
        <translation>%1: нужно целое число точек от %2 до %3, а не %4</translation>
    </message>
    <message>
        <source>%1 needs a text, not an empty one</source>
        <translation>%1: нужен текст, а не пустая строка</translation>
    </message>
    <message>
        <source>%1 is not UTF-8 text</source>
        <translation>%1: текст не в кодировке UTF-8</translation>
    </message>
    <message>
        <source>a text over the picture, such as the owner&apos;s name and phone, drawn crisp at the screen&apos;s resolution, never dithered; newlines in TEXT break lines</source>
        <translation>текст поверх картинки, например имя и телефон владельца: рисуется чётко, в разрешении экрана, без растрирования; переводы строки в TEXT начинают новую строку</translation>
    </message>
    <message>
        <source>the text from a UTF-8 file instead</source>
        <translation>текст из файла в кодировке UTF-8</translation>
    </message>
    <message>
        <source>the text&apos;s font family (default DejaVu Sans; a missing one is replaced by it, with a warning)</source>
        <translation>семейство шрифта текста (по умолчанию DejaVu Sans; отсутствующее заменяется им, с предупреждением)</translation>
    </message>
    <message>
        <source>the font&apos;s size in screen pixels, 6 to 400 (default 32)</source>
        <translation>размер шрифта в точках экрана, от 6 до 400 (по умолчанию 32)</translation>
    </message>
    <message>
        <source>bold text</source>
        <translation>полужирный текст</translation>
    </message>
    <message>
        <source>how the text&apos;s lines are aligned with each other (default center)</source>
        <translation>выравнивание строк текста (по умолчанию center — по центру)</translation>
    </message>
    <message>
        <source>the text centred across the screen at its top, middle or bottom (default: just above the model&apos;s message area, else at the bottom)</source>
        <translation>текст по центру экрана вверху, посередине или внизу (по умолчанию — сразу над областью сообщений модели, а без неё — внизу)</translation>
    </message>
    <message>
        <source>the top left corner of the text&apos;s box (with its padding) there instead, kept on the screen</source>
        <translation>вместо этого левый верхний угол рамки текста (с полями) в этой точке, в пределах экрана</translation>
    </message>
    <message>
        <source>the text&apos;s colour (default black)</source>
        <translation>цвет текста (по умолчанию чёрный)</translation>
    </message>
    <message>
        <source>a plate behind the text with a small padding, so that it stays readable over a photo (default none)</source>
        <translation>подложка под текстом с небольшими полями, чтобы он читался поверх фотографии (по умолчанию нет)</translation>
    </message>
    <message>
        <source>give either %1-text or %1-text-file, not both</source>
        <translation>укажите либо %1-text, либо %1-text-file, но не оба</translation>
    </message>
    <message>
        <source>the %1-text-* settings need %1-text TEXT or %1-text-file FILE</source>
        <translation>для настроек %1-text-* нужен %1-text ТЕКСТ или %1-text-file ФАЙЛ</translation>
    </message>
    <message>
        <source>give either %1-text-place or %1-text-pos, not both</source>
        <translation>укажите либо %1-text-place, либо %1-text-pos, но не оба</translation>
    </message>
    <message>
        <source>the text file %1 does not exist</source>
        <translation>файла текста %1 нет</translation>
    </message>
    <message>
        <source>the text file %1 is larger than %2 bytes: not a text to draw</source>
        <translation>файл текста %1 больше %2 байт: это не текст для заставки</translation>
    </message>
    <message>
        <source>cannot read the text file %1</source>
        <translation>не удаётся прочитать файл текста %1</translation>
    </message>
    <message>
        <source>the text file %1 is not UTF-8 text</source>
        <translation>файл текста %1 не в кодировке UTF-8</translation>
    </message>
    <message>
        <source>the text file %1 is empty</source>
        <translation>файл текста %1 пуст</translation>
    </message>
    <message>
        <source>font family &quot;%1&quot; is not installed: the text is drawn in %2</source>
        <translation>шрифт «%1» не установлен: текст нарисован шрифтом %2</translation>
    </message>
    <message>
        <source>instead of a picture, the model&apos;s test pattern, drawn in its own levels and written pixel for pixel: frame, grid, every gray level, fine lines, the message area and the catalogue line, to check a new model</source>
        <translation>вместо картинки — проверочная таблица модели, нарисованная в её собственных уровнях и записанная точка в точку: рамка, сетка, все уровни серого, тонкие линии, место для сообщений и строка каталога, чтобы проверить новую модель</translation>
    </message>
    <message>
        <source>write without first copying the card&apos;s old logo into the backups folder ($XDG_DATA_HOME/tavolet/backups, by default ~/.local/share/tavolet/backups)</source>
        <translation>записать, не копируя прежде старую заставку с карты в папку копий ($XDG_DATA_HOME/tavolet/backups, по умолчанию ~/.local/share/tavolet/backups)</translation>
    </message>
    <message>
        <source>List the card logos kept before each write, newest first: number, date, model, and each file with its size and whether its SHA-256 still matches.</source>
        <translation>Показать заставки, сохранённые с карты перед каждой записью, новые сверху: номер, дату, модель и каждый файл с размером и отметкой, совпадает ли ещё его SHA-256.</translation>
    </message>
    <message>
        <source>Write backup N of the list (or the backup in FOLDER) back onto the card folder DIR, as make writes, with read-back; the card&apos;s present logo is backed up first. A damaged backup is refused.</source>
        <translation>Записать копию номер N из списка (или копию из папки FOLDER) обратно в папку карты DIR так же, как пишет make, с проверочным чтением; заставка, которая сейчас на карте, сначала сохраняется. Повреждённая копия не записывается.</translation>
    </message>
    <message>
        <source>a test pattern takes the place of a picture: give one of them</source>
        <translation>проверочная таблица заменяет картинку: укажите что-то одно</translation>
    </message>
    <message>
        <source>restore needs a backup: its number in &apos;tavolet-cli backups&apos;, or its folder</source>
        <translation>restore нужна копия: её номер в &apos;tavolet-cli backups&apos; или её папка</translation>
    </message>
    <message>
        <source>restore needs --card DIR, the card&apos;s root folder</source>
        <translation>restore нужен --card DIR, корневая папка карты</translation>
    </message>
    <message>
        <source>restore takes one backup, %1 is a second one</source>
        <translation>restore принимает одну копию, %1 — уже вторая</translation>
    </message>
    <message>
        <source>no test pattern can be drawn for this model&apos;s screen</source>
        <translation>для экрана этой модели проверочную таблицу не нарисовать</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>в порядке</translation>
    </message>
    <message>
        <source>CHANGED: its SHA-256 does not match</source>
        <translation>ИЗМЕНЁН: SHA-256 не совпадает</translation>
    </message>
    <message>
        <source>MISSING</source>
        <translation>НЕТ ФАЙЛА</translation>
    </message>
    <message>
        <source>%1 (%2 × %3, %4 bpp)</source>
        <translation>%1 (%2 × %3, %4 бит)</translation>
    </message>
    <message>
        <source>No backups in %1</source>
        <translation>В %1 нет копий</translation>
    </message>
    <message>
        <source>DAMAGED</source>
        <translation>ПОВРЕЖДЕНА</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 байт</translation>
    </message>
    <message>
        <source>there is no backup %1: %2 lists %3 (see &apos;%4 backups&apos;)</source>
        <translation>копии %1 нет: в %2 их %3 (см. &apos;%4 backups&apos;)</translation>
    </message>
    <message>
        <source>%1 is neither a backup number nor a backup folder</source>
        <translation>%1 — не номер копии и не папка копии</translation>
    </message>
    <message>
        <source>dither by this method (and turn dithering on): error diffusion by floyd-steinberg (default), atkinson, jarvis, stucki, burkes, sierra, sierra-2 or sierra-lite; or an ordered screen, bayer-2, bayer-4, bayer-8 or blue-noise (smaller firmware packages). With the accurate tone it works in linear light</source>
        <translation>сглаживать этим способом (и включить сглаживание): рассеиванием ошибки floyd-steinberg (по умолчанию), atkinson, jarvis, stucki, burkes, sierra, sierra-2 или sierra-lite; или упорядоченным растром bayer-2, bayer-4, bayer-8 или blue-noise (пакеты прошивки меньше). С точными оттенками работает в линейном свете</translation>
    </message>
    <message>
        <source>error diffusion runs every other row right to left (default: every row left to right)</source>
        <translation>рассеивание ошибки идёт через строку справа налево (по умолчанию: каждая строка слева направо)</translation>
    </message>
    <message>
        <source>Tell which models of the catalogue the logo on the card folder DIR was made for: those whose frames are half of jinke/logo/logo.bin, those of the screen in ZOVIDERE.PAK&apos;s picture. When none fits, propose catalogue lines that would, with what their test pattern will confirm.</source>
        <translation>Сказать, для каких моделей каталога сделана заставка в папке карты DIR: для тех, чей кадр — половина jinke/logo/logo.bin, и тех, у кого экран картинки в ZOVIDERE.PAK. Если не подходит ни одна, предложить строки каталога, которые подойдут, и сказать, что подтвердит их проверочная таблица.</translation>
    </message>
    <message>
        <source>identify needs --card DIR, the card&apos;s root folder</source>
        <translation>identify нужен --card DIR, корневая папка карты</translation>
    </message>
    <message>
        <source>the job failed, inspect found a problem or identify found nothing (the reason is on standard error)</source>
        <translation>задание не выполнено, inspect нашёл ошибку или identify ничего не нашёл (причина — в стандартном потоке ошибок)</translation>
    </message>
    <message>
        <source>could not be read (the reason is below)</source>
        <translation>не прочитан (причина ниже)</translation>
    </message>
    <message>
        <source>Models that fit:</source>
        <translation>Подходящие модели:</translation>
    </message>
    <message>
        <source>No catalogue was read.</source>
        <translation>Каталог не прочитан.</translation>
    </message>
    <message>
        <source>No model of %1 fits.</source>
        <translation>Ни одна модель из %1 не подходит.</translation>
    </message>
    <message>
        <source>To try a line: put it into the catalogue, write its test pattern with &apos;%1 make --model NAME --card DIR --startup-pattern&apos; and look at the reader.</source>
        <translation>Чтобы проверить строку, добавьте её в каталог, запишите проверочную таблицу командой &apos;%1 make --model NAME --card DIR --startup-pattern&apos; и посмотрите на книгу.</translation>
    </message>
    <message>
        <source>screens tried: %1, each also turned (the panels of common 6&quot; to 10.3&quot; e-ink readers), at %2 bits per pixel</source>
        <translation>проверены экраны %1, каждый и повёрнутым (панели распространённых книг с электронной бумагой от 6&quot; до 10,3&quot;), при %2 бит на точку</translation>
    </message>
    <message>
        <source>its test pattern confirms it: a whole frame on the outermost pixels with the arrow at the top shows %1, clean numbered gray bands, lines and checkers show %2 bits per pixel</source>
        <translation>проверочная таблица подтвердит: целая рамка по крайним точкам со стрелкой вверху — это %1, чистые пронумерованные полосы серого, линии и шахматка — %2 бит на точку</translation>
    </message>
    <message>
        <source>%1 bytes, an odd length: not two frames of one size</source>
        <translation>%1 байт, нечётная длина: это не два кадра одного размера</translation>
    </message>
    <message>
        <source>no screen explains it: no line is proposed</source>
        <translation>такой длины не даёт ни один экран: строка не предложена</translation>
    </message>
    <message>
        <source>%1 bytes: two frames of %2 bytes</source>
        <translation>%1 байт: два кадра по %2 байт</translation>
    </message>
    <message>
        <source>no common screen has frames of %1 bytes: no line is proposed</source>
        <translation>ни у одного распространённого экрана нет кадра в %1 байт: строка не предложена</translation>
    </message>
    <message>
        <source>no picture header can be read</source>
        <translation>заголовок картинки не читается</translation>
    </message>
    <message>
        <source>a picture of %1 at %2 bits per pixel, a payload of %3 bytes</source>
        <translation>картинка %1, %2 бит на точку, полезная нагрузка %3 байт</translation>
    </message>
    <message>
        <source>check the limit: %1 bytes is this package&apos;s payload of %2 bytes rounded up to a power of two, not the reader&apos;s own limit (and a test pattern that does not stay below it is refused)</source>
        <translation>проверьте предел: %1 байт — это нагрузка этого пакета, %2 байт, округлённая вверх до степени двойки, а не предел самой книги (и проверочная таблица, которая не меньше его, не будет записана)</translation>
    </message>
    <message>
        <source>%1 at %2 bits per pixel is no screen a catalogue takes: no line is proposed</source>
        <translation>%1 при %2 бит на точку — не экран, который примет каталог: строка не предложена</translation>
    </message>
    <message>
        <source>no logo on the card %1: looked for %2 (card logo files) and %3 (a firmware package)</source>
        <translation>на карте %1 нет заставки: искал %2 (файлы заставок на карте) и %3 (пакет прошивки)</translation>
    </message>
    <message>
        <source>Catalogue lines that would fit, ready to paste:</source>
        <translation>Строки каталога, которые подойдут, — их можно вставить:</translation>
    </message>
    <message>
        <source>also put the measured line into the user&apos;s catalogue ($XDG_CONFIG_HOME/tavolet/devices.ini, a copy of the catalogue in use when that is another file), in the place of the model&apos;s line</source>
        <translation>также записать измеренную строку в каталог пользователя ($XDG_CONFIG_HOME/tavolet/devices.ini; если используется другой каталог, сначала туда копируется он) на место строки модели</translation>
    </message>
    <message>
        <source>calibrate needs a PHOTO of the reader showing the model&apos;s test pattern</source>
        <translation>команде calibrate нужен PHOTO: снимок книги с проверочной таблицей модели на экране</translation>
    </message>
    <message>
        <source>calibrate needs --model NAME or --model-index N</source>
        <translation>команде calibrate нужен --model NAME или --model-index N</translation>
    </message>
    <message>
        <source>calibrate takes one PHOTO, %1 is a second one</source>
        <translation>команда calibrate принимает один PHOTO, а %1 — уже второй</translation>
    </message>
    <message>
        <source>model &quot;%1&quot; shows black and white only: there are no grays to measure</source>
        <translation>модель &quot;%1&quot; показывает только чёрный и белый: измерять нечего</translation>
    </message>
    <message>
        <source>the test pattern of model &quot;%1&quot; has no room for the patches that are measured: its screen is too small</source>
        <translation>в проверочной таблице модели &quot;%1&quot; нет места для измеряемых полей: экран слишком мал</translation>
    </message>
    <message>
        <source>%1 shows the test pattern of another model than &quot;%2&quot; (the catalogue line printed on it says which)</source>
        <translation>на %1 проверочная таблица другой модели, не &quot;%2&quot; (какой — говорит напечатанная на ней строка каталога)</translation>
    </message>
    <message>
        <source>%1 shows the test pattern of model &quot;%2&quot;, not of &quot;%3&quot;</source>
        <translation>на %1 проверочная таблица модели &quot;%2&quot;, а не &quot;%3&quot;</translation>
    </message>
    <message>
        <source>%1 is too dark to measure: light the reader&apos;s screen better or let the camera take in more light</source>
        <translation>%1 слишком тёмный для измерения: осветите экран книги лучше или дайте камере больше света</translation>
    </message>
    <message>
        <source>%1 is burnt out: the screen&apos;s white is at the top of the photo&apos;s range; take it with less light or a shorter exposure</source>
        <translation>%1 пересвечен: белый экрана упирается в предел снимка; снимите при меньшем свете или с меньшей выдержкой</translation>
    </message>
    <message>
        <source>%1 shows no test pattern of model &quot;%2&quot;: photograph the reader with the pattern on its screen (&apos;%3 make --model NAME --card DIR --startup-pattern&apos;), the whole screen in the photo and in focus</source>
        <translation>на %1 нет проверочной таблицы модели &quot;%2&quot;: сфотографируйте книгу с таблицей на экране (&apos;%3 make --model NAME --card DIR --startup-pattern&apos;), весь экран в кадре и в фокусе</translation>
    </message>
    <message>
        <source>Hard to tell apart (within 2 L* of a neighbour): %1</source>
        <translation>Трудно различить (в пределах 2 L* от соседа): %1</translation>
    </message>
    <message>
        <source>Written into %1</source>
        <translation>Записано в %1</translation>
    </message>
    <message>
        <source>grays measured</source>
        <translation>оттенки измерены</translation>
    </message>
    <message>
        <source>level</source>
        <translation>уровень</translation>
    </message>
    <message>
        <source>measured L*</source>
        <translation>измерено L*</translation>
    </message>
    <message>
        <source>preview L*</source>
        <translation>в просмотре L*</translation>
    </message>
    <message>
        <source>copies differ by</source>
        <translation>разброс копий</translation>
    </message>
    <message>
        <source>picture of the startup logo, known by its content whatever its name (BMP, JPEG, PNG, GIF, WebP, TIFF, HEIC, AVIF, JPEG XL, SVG, ...); turned upright as its own orientation says</source>
        <translation>картинка заставки при включении; формат определяется по содержимому, каким бы ни было имя (BMP, JPEG, PNG, GIF, WebP, TIFF, HEIC, AVIF, JPEG XL, SVG, ...); картинка поворачивается так, как велит её собственная ориентация</translation>
    </message>
    <message>
        <source>%1: the width fit cuts off %2% of the picture at the bottom; %3 shows all of it</source>
        <translation>%1: при вписывании по ширине снизу обрезано %2 % картинки; %3 покажет её всю</translation>
    </message>
    <message>
        <source>%1: the width fit leaves the picture %2 × %3 pixels on the %4 × %5 screen; %6 makes it larger</source>
        <translation>%1: при вписывании по ширине картинка занимает лишь %2 × %3 точек экрана %4 × %5; %6 её увеличит</translation>
    </message>
    <message>
        <source>%1 is a picture (%2), not a card file: give the card&apos;s folder, its %3 or its %4</source>
        <translation>%1 — изображение (%2), а не файл для карты: укажите папку карты, её %3 или её %4</translation>
    </message>
    <message>
        <source>%1 is too blurred to measure, or the screen too small in it: take the photo closer, in focus, with the phone held still</source>
        <translation>%1 слишком размыт для измерения, или экран на нём слишком мал: снимите ближе, в фокусе, держа телефон неподвижно</translation>
    </message>
    <message>
        <source>%1 must be a whole number from %2 to %3, not %4</source>
        <translation>%1: нужно целое число от %2 до %3, а не %4</translation>
    </message>
    <message>
        <source>%1 must be a number from %2 to %3 in steps of %4, not %5</source>
        <translation>%1: нужно число от %2 до %3 с шагом %4, а не %5</translation>
    </message>
    <message>
        <source>Measure the model&apos;s own grays from PHOTO, a photo of the reader showing the model&apos;s test pattern (any angle, the whole screen in it), and print the model&apos;s catalogue line with them (grays=) and a table of the levels. Refused, with nothing written, when the photo shows no pattern, another model&apos;s, or is too dark, burnt out or blurred.</source>
        <translation>Измерить собственные оттенки серого модели по PHOTO — снимку книги с проверочной таблицей этой модели на экране (под любым углом, весь экран в кадре) — и вывести строку каталога модели с ними (grays=) и таблицу уровней. Если на фото нет таблицы, таблица другой модели или снимок слишком тёмный, пересвечен или размыт, ничего не записывается.</translation>
    </message>
    <message>
        <source>stretch the picture&apos;s darkest and lightest 0.5 % to black and white, in linear light; white paper stays white (default off)</source>
        <translation>растянуть самые тёмные и самые светлые 0,5 % серого картинки до чёрного и белого, в линейном свете; белая бумага остаётся белой (по умолчанию выключено)</translation>
    </message>
    <message>
        <source>gamma 0.25 to 4 in steps of 0.05 on the picture&apos;s gray, out = in^(1/G): above 1 the mid-tones lighten, below 1 they darken (default 1)</source>
        <translation>гамма от 0.25 до 4 с шагом 0.05 на сером картинки, выход = вход^(1/G): больше 1 — средние тона светлее, меньше 1 — темнее (по умолчанию 1)</translation>
    </message>
    <message>
        <source>sharpen by AMOUNT 0 to 300 %, so that fine lines and text survive dithering: an unsharp mask of one screen pixel in linear light, no brighter or darker than each pixel&apos;s neighbours (no halo) (default 0)</source>
        <translation>повысить резкость на AMOUNT от 0 до 300 %, чтобы тонкие линии и текст пережили сглаживание: нерезкая маска радиусом в одну точку экрана, в линейном свете, не светлее и не темнее соседей каждой точки (без ореола) (по умолчанию 0)</translation>
    </message>
    <message>
        <source>the negative, for white-on-black logos (default off)</source>
        <translation>негатив, для логотипов белым по чёрному (по умолчанию выключено)</translation>
    </message>
</context>
</TS>
