#include "ui/PendingMainWindowMembers.h"

#include <QStringList>

#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/dialogs/PanoImportDialog.h"

namespace vdr {

std::vector<QString> pendingMemberCalls;

namespace {

QString argumentText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString argumentText(int value)
{
    return QString::number(value);
}

QString argumentText(const std::wstring& value)
{
    return QString::fromStdWString(value);
}

template <class... Args>
void record(const char* name, const Args&... args)
{
    QStringList texts;
    (texts.append(argumentText(args)), ...);
    QString call = QLatin1String(name);
    if (!texts.isEmpty())
        call += QStringLiteral(" (") + texts.join(QStringLiteral(", ")) + QLatin1Char(')');
    recordPendingCall(call);
}

} // namespace

void recordPendingCall(const QString& call)
{
    pendingMemberCalls.push_back(call);
}

void KorvaneQT::editControlPoints(MDIChildWin* window, int imageA, int imageB)
{
    record("editControlPoints", window ? window->windowTitle().toStdWString() : std::wstring(), imageA, imageB);
}

void KorvaneQT::editImageAlignment(MDIChildWin* window, int image, int flag)
{
    record("editImageAlignment", window ? window->windowTitle().toStdWString() : std::wstring(), image, flag);
}

void KorvaneQT::showPreferences(int page)
{
    record("showPreferences", page);
}

void KorvaneQT::on_actionRender_triggered()
{
    record("on_actionRender_triggered");
}

void KorvaneQT::on_actionEditFocal_triggered()
{
    record("on_actionEditFocal_triggered");
}

void KorvaneQT::on_actionStitchPartial_triggered()
{
    record("on_actionStitchPartial_triggered");
}

void KorvaneQT::on_actionZoomIn_triggered()
{
    record("on_actionZoomIn_triggered");
}

void KorvaneQT::on_actionZoomOut_triggered()
{
    record("on_actionZoomOut_triggered");
}

void KorvaneQT::on_actionImageProperties2_triggered()
{
    record("on_actionImageProperties2_triggered");
}

void KorvaneQT::stitchTBAction_triggered()
{
    record("stitchTBAction_triggered");
}

void KorvaneQT::effect_triggered()
{
    record("effect_triggered");
}

void KorvaneQT::viewBoxIndexChanged(int index)
{
    record("viewBoxIndexChanged", index);
}

void KorvaneQT::viewSliderValueChanged(int value)
{
    // Values the window sets itself are not the user's.
    if (ignoreSliderValue)
        return;
    record("viewSliderValueChanged", value);
}

void PanoImportDialog::updateControls(QAbstractSpinBox*)
{
    record("PanoImportDialog::updateControls");
}

} // namespace vdr
