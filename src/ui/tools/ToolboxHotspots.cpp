#include "ui/tools/ToolboxHotspots.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QJsonDocument>

#include "app/AppSettings.h"
#include "io/HotspotEntry.h"
#include "ui/StandInCalls.h"
#include "ui/tools/HotspotIcons.h"

namespace vdr {

namespace {

constexpr size_t kEntries = 4;

bool isEntryInteger(const QJsonValue& value)
{
    if (!value.isDouble())
        return false;
    const double v = value.toDouble();
    return std::floor(v) == v && v >= -2147483648.0 && v <= 2147483647.0;
}

QString entryText(const QJsonArray& entry)
{
    return QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact));
}

QString pathOf(const std::wstring& entry)
{
    return ToolboxHotspots::lastUsedEntryPath(QString::fromStdWString(entry)).toString();
}

const std::wstring& emptyEntry()
{
    static const std::wstring text = entryText(QJsonArray{QString(), -1, -1}).toStdWString();
    return text;
}

// The built-in icon action whose picture is the path, or null.
QAction* builtInAction(const QList<QAction*>& actions, const QString& path)
{
    for (QAction* action : actions)
        if (action->data().toJsonArray().at(0).toString() == path)
            return action;
    return nullptr;
}

} // namespace

void ToolboxHotspots::delHSButtonClicked()
{
    recordStandInCall(QStringLiteral("ToolboxHotspots::delHSButtonClicked"));
}

void ToolboxHotspots::buildIconActions(QList<QAction*>& list)
{
    QObject* parent = panelWidget();
    appendHotspotIconActions(hotspotStaticIcons(), list, parent ? parent : this);
}

void ToolboxHotspots::buildIconActions2(QList<QAction*>& list)
{
    QObject* parent = panelWidget();
    appendHotspotIconActions(hotspotAnimatedIcons(), list, parent ? parent : this);
}

QJsonArray ToolboxHotspots::parseLastUsedEntry(const QString& text)
{
    // The entry comes from the user's settings file: anything but a path and
    // two integers of the anchor's range counts as no entry.
    QString oneLine = text;
    oneLine.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    const QJsonDocument document = QJsonDocument::fromJson(oneLine.toUtf8());
    if (!document.isArray())
        return {};
    const QJsonArray entry = document.array();
    if (entry.size() != 3 || !entry.at(0).isString() || !isEntryInteger(entry.at(1)) || !isEntryInteger(entry.at(2)))
        return {};
    return entry;
}

QJsonValue ToolboxHotspots::lastUsedEntryPath(const QString& text)
{
    const QJsonArray entry = parseLastUsedEntry(text);
    return entry.isEmpty() ? QJsonValue(QString()) : entry.at(0);
}

void ToolboxHotspots::addLastUsed(const HotspotEntry* item)
{
    if (!item || !item->bitmap || item->bitmapPath.empty() || item->bitmapPath[0] == L':')
        return;
    const QString path = QString::fromStdWString(item->bitmapPath);
    for (const std::wstring& entry : hotspotsLastUsed)
        if (pathOf(entry) == path)
            return;
    for (size_t i = kEntries - 1; i > 0; --i)
        hotspotsLastUsed[i] = hotspotsLastUsed[i - 1];
    hotspotsLastUsed[0] = entryText(QJsonArray{path, item->anchorX, item->anchorY}).toStdWString();
}

void ToolboxHotspots::removeLastUsed(const std::wstring& path)
{
    const QString removed = QString::fromStdWString(path);
    for (std::wstring& entry : hotspotsLastUsed)
        if (pathOf(entry) == removed)
            entry = emptyEntry();
    // Three passes move every empty entry behind the others.
    for (size_t pass = 0; pass < kEntries - 1; ++pass)
        for (size_t i = 0; i + 1 < kEntries; ++i)
            if (pathOf(hotspotsLastUsed[i]).isEmpty()) {
                hotspotsLastUsed[i] = hotspotsLastUsed[i + 1];
                hotspotsLastUsed[i + 1] = emptyEntry();
            }
}

void ToolboxHotspots::updatePopupMenu(QAction* action, const QJsonArray& entry)
{
    const QString path = entry.isEmpty() ? QString() : entry.at(0).toString();
    if (path.size() >= 2 && path.startsWith(QLatin1Char(':'))) {
        QAction* icon = builtInAction(staticIconActions, path);
        if (!icon)
            icon = builtInAction(animatedIconActions, path);
        if (icon) {
            action->setText(icon->text());
            action->setToolTip(hotspotIconToolTip(path));
            action->setIcon(QIcon(path));
            return;
        }
    }
    // Lists written on Windows may separate folders with backslashes.
    action->setText(path.mid(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1));
    // A picture is only read from a regular file: the tool tip would read
    // a device or a pipe of that name when it shows.
    const QFileInfo file(path);
    if (!path.isEmpty() && file.isFile()) {
        QString url = path;
        if (url.startsWith(QLatin1Char('/')))
            url.remove(0, 1);
        action->setToolTip(QStringLiteral("<html><head/><body><p><img src=\"file:///") + url.toHtmlEscaped()
                           + QStringLiteral("\"/></p></body></html>"));
        action->setIcon(QIcon(path));
    } else {
        action->setToolTip(QString());
        action->setIcon(QIcon());
    }
}

void ToolboxHotspots::fillLastUsedActions(const std::array<QAction*, 4>& actions)
{
    for (size_t i = 0; i < kEntries; ++i) {
        const QJsonArray entry = parseLastUsedEntry(QString::fromStdWString(hotspotsLastUsed[i]));
        updatePopupMenu(actions[i], entry);
        actions[i]->setData(entry);
        actions[i]->setVisible(!actions[i]->text().isEmpty());
    }
}

} // namespace vdr
