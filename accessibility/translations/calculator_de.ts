<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>TForm1</name>
    <message>
        <source>Calculator</source>
        <translation>Rechner</translation>
    </message>
    <message>
        <source>Calculation history</source>
        <translation>Rechenverlauf</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Divided by</source>
        <translation>Geteilt durch</translation>
    </message>
    <message>
        <source>Times</source>
        <translation>Mal</translation>
    </message>
    <message>
        <source>Minus</source>
        <translation>Minus</translation>
    </message>
    <message>
        <source>Decimal point</source>
        <translation>Dezimalpunkt</translation>
    </message>
    <message>
        <source>Equals</source>
        <translation>Gleich</translation>
    </message>
    <message>
        <source>Plus</source>
        <translation>Plus</translation>
    </message>
    <message>
        <source>Decimal comma</source>
        <translation>Komma</translation>
    </message>
    <message>
        <source>Floating point overflow.</source>
        <translation>Gleitkommaüberlauf.</translation>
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
        <translation>,</translation>
    </message>
    <message>
        <source>.</source>
        <comment>the decimal point between digits as the voice should say it: the point itself where the voice reads it, else a word</comment>
        <translation>Punkt</translation>
    </message>
</context>
</TS>
