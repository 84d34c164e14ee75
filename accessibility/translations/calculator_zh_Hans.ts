<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_Hans">
<context>
    <name>TForm1</name>
    <message>
        <source>Calculator</source>
        <translation>计算器</translation>
    </message>
    <message>
        <source>Calculation history</source>
        <translation>计算历史</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Divided by</source>
        <translation>除以</translation>
    </message>
    <message>
        <source>Times</source>
        <translation>乘以</translation>
    </message>
    <message>
        <source>Minus</source>
        <translation>减</translation>
    </message>
    <message>
        <source>Decimal point</source>
        <translation>小数点</translation>
    </message>
    <message>
        <source>Equals</source>
        <translation>等于</translation>
    </message>
    <message>
        <source>Plus</source>
        <translation>加</translation>
    </message>
    <message>
        <source>Decimal comma</source>
        <translation>逗号</translation>
    </message>
    <message>
        <source>Floating point overflow.</source>
        <translation>浮点数溢出</translation>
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
        <translation>点</translation>
    </message>
    <message>
        <source>.</source>
        <comment>the decimal point between digits as the voice should say it: the point itself where the voice reads it, else a word</comment>
        <translation>点</translation>
    </message>
</context>
</TS>
