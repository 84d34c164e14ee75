<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>TForm1</name>
    <message>
        <source>Calculator</source>
        <translation>Calculatrice</translation>
    </message>
    <message>
        <source>Calculation history</source>
        <translation>Historique du calcul</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Divided by</source>
        <translation>Divisé par</translation>
    </message>
    <message>
        <source>Times</source>
        <translation>Multiplié par</translation>
    </message>
    <message>
        <source>Minus</source>
        <translation>Moins</translation>
    </message>
    <message>
        <source>Decimal point</source>
        <translation>Point décimal</translation>
    </message>
    <message>
        <source>Equals</source>
        <translation>Égal</translation>
    </message>
    <message>
        <source>Plus</source>
        <translation>Plus</translation>
    </message>
    <message>
        <source>Decimal comma</source>
        <translation>Virgule</translation>
    </message>
    <message>
        <source>Floating point overflow.</source>
        <translation>Dépassement de capacité en virgule flottante.</translation>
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
        <translation>virgule</translation>
    </message>
    <message>
        <source>.</source>
        <comment>the decimal point between digits as the voice should say it: the point itself where the voice reads it, else a word</comment>
        <translation>.</translation>
    </message>
</context>
</TS>
