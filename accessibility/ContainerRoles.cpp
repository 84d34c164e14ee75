/*
 * Registers two accessible-interface factories. Widgets whose class key equals the name stored by
 * PresentAsWindow get the Window role. Instances of exactly QFrame that draw no frame get the
 * Grouping role.
 */
#include "ContainerRoles.h"

#include <QAccessibleWidget>
#include <QByteArray>
#include <QFrame>
#include <QWidget>

namespace calc
{
namespace
{

QByteArray g_windowClass;

QAccessibleInterface* WindowInterface(const QString& key, QObject* object)
{
    // The key is compared as Latin-1 bytes with the stored name, so PresentAsWindow must run
    // before such a widget first asks; nullptr leaves the choice to other factories.
    if (key.toLatin1() != g_windowClass || !object || !object->isWidgetType()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

// Only the QFrame class itself: its subclasses (labels, among others) have their own roles.
QAccessibleInterface* PlainFrameInterface(const QString& key, QObject* object)
{
    if (key != QLatin1String("QFrame") || !object) return nullptr;
    auto* frame = qobject_cast<QFrame*>(object);
    // Comparing the exact meta-object keeps subclasses, which can arrive under an ancestor's key,
    // with their own roles.
    if (!frame || frame->metaObject() != &QFrame::staticMetaObject ||
        frame->frameShape() != QFrame::NoFrame)
        return nullptr;
    return new QAccessibleWidget(frame, QAccessible::Grouping);
}

} // namespace

void PresentAsWindow(const char* className)
{
    g_windowClass = className;
    QAccessible::installFactory(WindowInterface);
}

void PresentPlainFramesAsGroupings()
{
    QAccessible::installFactory(PlainFrameInterface);
}

} // namespace calc
