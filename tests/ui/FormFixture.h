#pragma once
// A shown calculator window with a report that records instead of showing a box.
#include "ErrorReport.h"
#include "Unit1.h"

#include <QAccessible>
#include <QAccessibleTextInterface>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

class RecordingReport final : public calc::ErrorReport
{
public:
    void Show(QWidget* window, const QString& message, const QString& spokenMessage) override
    {
        titles << (window ? window->windowTitle() : QString());
        messages << message;
        spoken << spokenMessage;
    }
    QStringList titles;
    QStringList messages;
    QStringList spoken;
};

// A client size and the grid it must give. The layout and the captions are in logical
// pixels, so every row holds at every device pixel ratio the suites run at.
struct GridResizeCase {
    QSize client;
    QSize grid;
    int caption;
};
// 600 - 57 = 543 -> items 100 x 135.75, captions 67.875 -> 68 px.
// 201 - 57 = 144 -> items 36 high, captions 18 px.
inline const GridResizeCase kGridResizeCases[] = {{{400, 600}, {400, 543}, 68},
                                                  {{320, 201}, {320, 144}, 18}};

// The hidden notification a window tells results with, as assistive technology finds it
// in the status bar among the window's children, and what a reader takes from it as Orca
// 43 does: it speaks the notification's name and its labels' names, and brailles the
// labels, each by its name or else by its text.
inline QAccessibleInterface* Notification(QWidget* window)
{
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    for (int i = 0; root && i < root->childCount(); ++i) {
        QAccessibleInterface* bar = root->child(i);
        if (bar->role() != QAccessible::StatusBar) continue;
        for (int j = 0; j < bar->childCount(); ++j)
            if (bar->child(j)->role() == QAccessible::Notification) return bar->child(j);
    }
    return nullptr;
}
inline QList<QAccessibleInterface*> NoticeLabels(QAccessibleInterface* notice)
{
    QList<QAccessibleInterface*> labels;
    for (int i = 0; notice && i < notice->childCount(); ++i)
        if (notice->child(i)->role() == QAccessible::StaticText) labels << notice->child(i);
    return labels;
}
inline QString Told(QWidget* window)
{
    QAccessibleInterface* notice = Notification(window);
    QStringList words;
    if (notice) words << notice->text(QAccessible::Name);
    for (QAccessibleInterface* label : NoticeLabels(notice))
        words << label->text(QAccessible::Name);
    words.removeAll(QString());
    return words.join(QLatin1Char(' '));
}
inline QString Brailled(QWidget* window)
{
    QString shown;
    for (QAccessibleInterface* label : NoticeLabels(Notification(window))) {
        QAccessibleTextInterface* text = label->textInterface();
        const QString name = label->text(QAccessible::Name);
        shown += !name.isEmpty() || !text ? name : text->text(0, text->characterCount());
    }
    return shown;
}

class FormTest : public testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>(TForm1::Environment{report, separator(), std::string()});
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    virtual std::string separator() const { return "."; }

    QPushButton* ButtonAt(int i) const
    {
        return form->findChild<QPushButton*>(QStringLiteral("Button%1").arg(i));
    }
    QLineEdit* edit() const { return form->findChild<QLineEdit*>(QStringLiteral("Edit1")); }
    QLabel* label() const { return form->findChild<QLabel*>(QStringLiteral("Label1")); }
    QWidget* grid() const { return form->findChild<QWidget*>(QStringLiteral("GridLayout1")); }

    // Keys through the window, so they take the focus route a real key press takes.
    void Type(const QString& keys)
    {
        for (QChar c : keys) QTest::keyClick(form->windowHandle(), c.toLatin1());
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(form->windowHandle(), key, modifiers);
    }
    // Buttons by caption, clicked with the mouse.
    void Click(const QString& captions)
    {
        for (QChar c : captions) {
            QPushButton* target = nullptr;
            for (int i = 1; i <= 16; ++i)
                if (ButtonAt(i)->text() == QString(c)) target = ButtonAt(i);
            ASSERT_NE(target, nullptr) << "no button " << QString(c).toStdString();
            QTest::mouseClick(target, Qt::LeftButton);
        }
    }
    // Resizes the client area, then checks that the sixteen buttons split the grid into
    // quarters and that their captions are half a button high.
    void ExpectButtonsFillTheGrid(const GridResizeCase& c)
    {
        SCOPED_TRACE(c.client.height());
        form->resize(c.client);
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid()->size() == c.grid; }, 2000))
            << grid()->width() << "x" << grid()->height();
        const double itemWidth = c.grid.width() / 4.0;
        const double itemHeight = c.grid.height() / 4.0;
        for (int i = 1; i <= 16; ++i) {
            const QRect g = ButtonAt(i)->geometry();
            EXPECT_NEAR(g.width(), itemWidth, 1) << "Button" << i;
            EXPECT_NEAR(g.height(), itemHeight, 1) << "Button" << i;
            EXPECT_NEAR(g.x(), ((i - 1) % 4) * itemWidth, 0.5) << "Button" << i;
            EXPECT_NEAR(g.y(), ((i - 1) / 4) * itemHeight, 0.5) << "Button" << i;
            EXPECT_EQ(ButtonAt(i)->font().pixelSize(), c.caption) << "Button" << i;
        }
        EXPECT_EQ(ButtonAt(16)->geometry().bottomRight(),
                  QPoint(c.grid.width() - 1, c.grid.height() - 1));
        EXPECT_EQ(label()->font().pixelSize(), 16) << "the history font does not scale";
        EXPECT_EQ(edit()->font().pixelSize(), 24) << "the display font does not scale";
    }

    std::string display() const { return edit()->text().toStdString(); }
    std::string history() const { return label()->text().toStdString(); }

    RecordingReport report;
    std::unique_ptr<TForm1> form;
};
