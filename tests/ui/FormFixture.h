#pragma once
// A shown calculator window with a report that records instead of showing a box.
#include "ErrorReport.h"
#include "Unit1.h"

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
    void Show(QWidget* window, const QString& message) override
    {
        titles << (window ? window->windowTitle() : QString());
        messages << message;
    }
    QStringList titles;
    QStringList messages;
};

class FormTest : public testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>(TForm1::Environment{report, separator(), QString()});
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    virtual std::string separator() const { return "."; }

    QPushButton* button(int i) const
    {
        return form->findChild<QPushButton*>(QStringLiteral("Button%1").arg(i));
    }
    QLineEdit* edit() const { return form->findChild<QLineEdit*>(QStringLiteral("Edit1")); }
    QLabel* label() const { return form->findChild<QLabel*>(QStringLiteral("Label1")); }
    QWidget* grid() const { return form->findChild<QWidget*>(QStringLiteral("GridLayout1")); }

    // Keys through the window, so they take the focus route a real key press takes.
    void type(const QString& keys)
    {
        for (QChar c : keys) QTest::keyClick(form->windowHandle(), c.toLatin1());
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(form->windowHandle(), key, modifiers);
    }
    // Buttons by caption, clicked with the mouse.
    void click(const QString& captions)
    {
        for (QChar c : captions) {
            QPushButton* target = nullptr;
            for (int i = 1; i <= 16; ++i)
                if (button(i)->text() == QString(c)) target = button(i);
            ASSERT_NE(target, nullptr) << "no button " << QString(c).toStdString();
            QTest::mouseClick(target, Qt::LeftButton);
        }
    }
    std::string display() const { return edit()->text().toStdString(); }
    std::string history() const { return label()->text().toStdString(); }

    RecordingReport report;
    std::unique_ptr<TForm1> form;
};
