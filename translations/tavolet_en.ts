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
</context>
</TS>
