<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>TForm1</name>
    <message>
        <source>Calculator</source>
        <translation>でんたく</translation>
    </message>
    <message>
        <source>Calculation history</source>
        <translation>けいさんの りれき</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>ひょうじ</translation>
    </message>
    <message>
        <source>Divided by</source>
        <translation>わる</translation>
    </message>
    <message>
        <source>Times</source>
        <translation>かける</translation>
    </message>
    <message>
        <source>Minus</source>
        <translation>ひく</translation>
    </message>
    <message>
        <source>Decimal point</source>
        <translation>しょうすうてん</translation>
    </message>
    <message>
        <source>Equals</source>
        <translation>イコール</translation>
    </message>
    <message>
        <source>Plus</source>
        <translation>たす</translation>
    </message>
    <message>
        <source>Decimal comma</source>
        <translation>コンマ</translation>
    </message>
    <message>
        <source>Floating point overflow.</source>
        <translation>ふどうしょうすうてんすうの オーバーフロー</translation>
    </message>
</context>
<context>
    <name>calc::SpokenText</name>
    <message>
        <source>−</source>
        <comment>minus as the voice should say it, before a number or between two</comment>
        <translation>−</translation>
    </message>
    <message>
        <source>comma</source>
        <comment>the decimal comma between digits as the voice should say it: the comma itself where the voice reads it, else a word</comment>
        <translation>てん</translation>
    </message>
    <message>
        <source>.</source>
        <comment>the decimal point between digits as the voice should say it: the point itself where the voice reads it, else a word</comment>
        <translation>てん</translation>
    </message>
</context>
</TS>
