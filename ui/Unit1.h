#pragma once
// The calculator window: its controls, the wiring of buttons and keys to the engine, the
// fitting of the buttons to the window, and its placement. It wires and delegates; the
// arithmetic and the number text live in the engine.
#include "Announcement.h"
#include "CalculatorEngine.h"
#include "PlacementRules.h"
#include "WidgetTexts.h"
#include "WindowFrame.h"
#include "ui_Unit1.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <exception>
#include <optional>
#include <string>

namespace calc
{
class ErrorReport;
}
class QPushButton;

class TForm1 : public QWidget
{
    Q_OBJECT

public:
    struct Environment {
        calc::ErrorReport& report;
        std::string decimalSeparator = ".";
        std::string placementFile; // empty: the placement is neither loaded nor saved
    };

    explicit TForm1(const Environment& environment, QWidget* parent = nullptr);
    ~TForm1() override;

    const calc::CalculatorEngine& engine() const { return engine_; }
    // Saves the placement now and keeps the window open, for a session manager that asks
    // the program to save before the session ends.
    void KeepPlacement();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The design's controls. They are the window's first member, so that every later member
    // is given them when it is made.
    struct Controls : Ui::TForm1 {
        explicit Controls(::TForm1* form);
    };

    void FormCreate();
    void FormClose();
    bool FormKeyDown(const QKeyEvent& key);
    void FormResize();

    void Button1Click(QPushButton* sender);
    void Button4Click();
    void Button8Click();
    void Button12Click();
    void Button14Click();
    void Button15Click();
    void Button16Click();
    void Edit1Edited();
    void CopyDisplay();

    void LoadWindowPos();
    // outer: the window's outer bounds in the normal state, taken before it was hidden.
    void SaveWindowPos(const QRect& outer);

    std::array<QPushButton*, 10> digitButtons() const;
    void ConnectHandlers();
    // Re-aligns the controls to the window's current size now, then fits the buttons.
    void RelayoutAndResize();
    template <class Handler> void Guarded(Handler&& handler);
    static QString SpokenError(const std::exception& error);

    Controls ui;
    calc::ErrorReport& report_;
    std::string placementFile_;
    calc::WindowFrame frame_;
    calc::Announcement announcement_;
    // The four values the file holds as far as this run knows: read at load (defaults for
    // missing keys), then what the last save wrote.
    std::optional<calc::SavedBounds> filePlacement_;
    WidgetTexts texts_;
    calc::CalculatorEngine engine_;
};
