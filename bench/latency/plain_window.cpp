// A plain window of the calculator's shape, built from Qt's own widgets alone, that builds
// against Qt 5 and Qt 6 alike: a label, a line edit and a grid of sixteen buttons; a typed
// character goes to the end of the line edit. Built twice, it shows what one Qt costs
// beside the other on the same work.
#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace
{

class PlainWindow : public QWidget
{
public:
    PlainWindow()
    {
        resize(320, 240);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* label = new QLabel(QStringLiteral("Label1"), this);
        QFont labelFont = label->font();
        labelFont.setPixelSize(16);
        label->setFont(labelFont);
        column->addWidget(label);
        edit_ = new QLineEdit(this);
        QFont editFont = edit_->font();
        editFont.setPixelSize(24);
        edit_->setFont(editFont);
        column->addWidget(edit_);
        auto* grid = new QGridLayout;
        grid->setSpacing(0);
        const char* const captions[] = {"7", "8", "9", "\u00f7", "4", "5", "6",      "\u00d7",
                                        "1", "2", "3", "\uff0d", "0", ".", "\uff1d", "\uff0b"};
        for (int i = 0; i < 16; ++i) {
            auto* button = new QPushButton(QString::fromUtf8(captions[i]), this);
            button->setFocusPolicy(Qt::TabFocus);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            grid->addWidget(button, i / 4, i % 4);
        }
        column->addLayout(grid, 1);
        setFocusPolicy(Qt::StrongFocus);
        setFocus(Qt::OtherFocusReason);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->text().isEmpty()) return QWidget::keyPressEvent(event);
        edit_->setText(edit_->text() + event->text());
    }

private:
    QLineEdit* edit_ = nullptr;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    PlainWindow window;
    window.setWindowTitle(QStringLiteral("plain"));
    window.show();
    return application.exec();
}
