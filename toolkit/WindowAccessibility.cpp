/*
 * Registers an accessibility factory that gives widgets whose class name equals the stored one the
 * window role; returning nullptr leaves every other object to Qt.
 */
#include "WindowAccessibility.h"

#include <QAccessibleWidget>
#include <QByteArray>
#include <QWidget>

namespace calc
{
namespace
{

QByteArray g_windowClass;

QAccessibleInterface* WindowInterface(const QString& key, QObject* object)
{
    if (key.toLatin1() != g_windowClass || !object || !object->isWidgetType()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

} // namespace

void PresentAsWindow(const char* className)
{
    // Only the first name counts.
    if (!g_windowClass.isEmpty()) return;
    g_windowClass = className;
    QAccessible::installFactory(WindowInterface);
}

} // namespace calc
