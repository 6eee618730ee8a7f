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
        <source>%1 must be a whole number from 0 to 30, not %2</source>
        <translation>%1: нужно целое число от 0 до 30, а не %2</translation>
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
        <source>picture of the startup logo: BMP if the name ends in .bmp, else read by its content (JPEG, PNG, GIF, WebP, TIFF, ...); turned upright as its EXIF orientation says</source>
        <translation>картинка заставки при включении: BMP, если имя оканчивается на .bmp, иначе формат определяется по содержимому (JPEG, PNG, GIF, WebP, TIFF, ...); картинка поворачивается так, как велит её ориентация EXIF</translation>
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
        <source>how the picture is scaled to the screen: one picture pixel per screen
pixel (nearest, default), or the average of the area each covers, in
linear light (smooth: no false patterns from fine detail)</source>
        <translation>как картинка масштабируется под экран: одна точка картинки на точку экрана (nearest, по умолчанию) или среднее по площади, которую покрывает точка экрана, в линейной яркости (smooth: без ложных узоров от мелких деталей)</translation>
    </message>
    <message>
        <source>how grays become the reader&apos;s levels: the reader&apos;s own rule (classic,
default), or the level whose gray is nearest (accurate: the picture
keeps its brightness, with or without dithering)</source>
        <translation>как оттенки серого становятся уровнями серого устройства: по правилу самого устройства (classic, по умолчанию) или ближайший по яркости уровень (accurate: картинка сохраняет свою яркость, со сглаживанием цветов или без)</translation>
    </message>
    <message>
        <source>down to the screen width, cut at the bottom, never enlarged (width,
default); all of it on the screen, up or down, on white (whole); or
covering the screen, up or down, cut evenly on both sides (fill)</source>
        <translation>уменьшить до ширины экрана и обрезать снизу, никогда не увеличивая (width, по умолчанию); целиком на экране, с увеличением или уменьшением, на белом фоне (whole); или на весь экран, с увеличением или уменьшением, обрезав поровну с обеих сторон (fill)</translation>
    </message>
    <message>
        <source>move the picture&apos;s top left corner there, as dragging it would:
it stays on the screen (default: centred)</source>
        <translation>передвинуть левый верхний угол картинки в эту точку, как при перетаскивании: картинка остаётся на экране (по умолчанию — по центру)</translation>
    </message>
    <message>
        <source>also write DIR/startup.png (and shutdown.png): the whole screen as
the reader will show it, read back from the files written</source>
        <translation>ещё записать DIR/startup.png (и shutdown.png): весь экран так, как его покажет устройство, по записанным файлам, прочитанным обратно</translation>
    </message>
    <message>
        <source>do everything but write: list each file with its size (a package as
N of LIMIT bytes); fails with the create command&apos;s text when it would</source>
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
        <source>List the models of the catalogue: number, name, screen size, bits per
pixel and what is written for them.</source>
        <translation>Перечислить модели каталога: номер, название, размер экрана, число бит на точку и что для них записывается.</translation>
    </message>
    <message>
        <source>Write the logo for one model into the card folder DIR: DIR/jinke/logo/logo.bin
and logo.md5 (card logo files: a startup and a shutdown logo), or
DIR/ZOVIDERE.PAK (firmware package: the startup logo only).</source>
        <translation>Записать заставку для одной модели в папку карты DIR: DIR/jinke/logo/logo.bin и logo.md5 (файлы заставок на карте: заставки при включении и при выключении) или DIR/ZOVIDERE.PAK (пакет прошивки: только заставка при включении).</translation>
    </message>
    <message>
        <source>Check card files and tell what they hold. PATH is a card folder, a logo.bin
or a ZOVIDERE.PAK. With a model, also check the sizes and frames against it.</source>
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
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>Справка: &apos;%1 --help&apos;.</translation>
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
        <source>makes the boot logo of an e-book reader from a picture (BMP, JPEG, PNG, GIF, WebP, TIFF, ...) and writes it to the reader&apos;s SD card, as the Tavolet window does.</source>
        <translation>делает из картинки (BMP, JPEG, PNG, GIF, WebP, TIFF, ...) заставку для электронной книги и записывает её на SD-карту устройства, как это делает окно Tavolet.</translation>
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
        <source>the job failed, or inspect found a problem (the reason is on standard error)</source>
        <translation>задание не выполнено или inspect нашёл ошибку (причина — в стандартном потоке ошибок)</translation>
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
</context>
</TS>
