#pragma once
// The program's application object: the toolkit's own, except that each key from the window
// system is offered to a screen reader before anything else sees it, Qt's own accessibility
// bridge included (application event filters come too late: one installed later runs
// first), and clicks wait behind a key the reader holds.
#include "ReaderKeys.h"

#include <QApplication>

namespace calc
{

class Application final : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;

private:
    ReaderKeys readerKeys_;
};

} // namespace calc
