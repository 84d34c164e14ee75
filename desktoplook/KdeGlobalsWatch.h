#pragma once
// KDE Plasma's window colours in the user's kdeglobals, read at start and read again each
// time the file changes. Plasma writes a new file and renames it over the old one, so the
// folder is watched as well as the file.
#include "WindowLook.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace calc
{

class KdeGlobalsWatch final : public QObject
{
public:
    explicit KdeGlobalsWatch(std::function<void()> changed);

    const std::optional<DesktopColors>& colors() const { return colors_; }

private:
    // Reads the file; true when its colours changed.
    bool Read();
    void Changed();

    std::function<void()> changed_;
    QString file_;
    QFileSystemWatcher watcher_;
    std::optional<DesktopColors> colors_;
};

} // namespace calc
