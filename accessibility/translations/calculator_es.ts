<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>TForm1</name>
    <message>
        <source>Calculator</source>
        <translation>Calculadora</translation>
    </message>
    <message>
        <source>Calculation history</source>
        <translation>Historial del cálculo</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Pantalla</translation>
    </message>
    <message>
        <source>Divided by</source>
        <translation>Dividido por</translation>
    </message>
    <message>
        <source>Times</source>
        <translation>Multiplicado por</translation>
    </message>
    <message>
        <source>Minus</source>
        <translation>Menos</translation>
    </message>
    <message>
        <source>Decimal point</source>
        <translation>Punto decimal</translation>
    </message>
    <message>
        <source>Equals</source>
        <translation>Igual</translation>
    </message>
    <message>
        <source>Plus</source>
        <translation>Más</translation>
    </message>
    <message>
        <source>Decimal comma</source>
        <translation>Coma decimal</translation>
    </message>
    <message>
        <source>Floating point overflow.</source>
        <translation>Desbordamiento de coma flotante.</translation>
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
        <translation>.</translation>
    </message>
</context>
</TS>
