#include "KdeGlobalsWatch.h"

#include "KdeColors.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace calc
{
namespace
{

// Far above any colour scheme's; a larger file is not read.
constexpr qint64 kMaxBytes = 1 << 20;

} // namespace

KdeGlobalsWatch::KdeGlobalsWatch(std::function<void()> changed) : changed_(std::move(changed))
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty()) return;
    file_ = folder + QStringLiteral("/kdeglobals");
    watcher_.addPath(folder);
    if (QFileInfo::exists(file_)) watcher_.addPath(file_);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &KdeGlobalsWatch::Changed);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &KdeGlobalsWatch::Changed);
    Read();
}

bool KdeGlobalsWatch::Read()
{
    std::optional<DesktopColors> colors;
    QFile file(file_);
    if (file.size() <= kMaxBytes && file.open(QIODevice::ReadOnly)) {
        const QByteArray text = file.read(kMaxBytes);
        colors = KdeColors(std::string_view(text.constData(), std::size_t(text.size())));
    }
    if (colors == colors_) return false;
    colors_ = colors;
    return true;
}

void KdeGlobalsWatch::Changed()
{
    // A file renamed into place is a new file: the watch on the old one ended with it.
    if (QFileInfo::exists(file_) && !watcher_.files().contains(file_)) watcher_.addPath(file_);
    if (Read()) changed_();
}

} // namespace calc
