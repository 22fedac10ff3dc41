#include "ui/dialogs/ToolboxDialog.h"

#include <QPushButton>

#include "ui/KorvaneQT.h"
#include "ui/MDIChildWin.h"
#include "ui/PendingMainWindowMembers.h"
#include "ui/panels/ToolboxPanels.h"
#include "io/ProjectDocument.h"

namespace vdr {

namespace {

QPushButton* recordingButton(ToolboxDialog* window, const char* name)
{
    auto* button = new QPushButton(QString::fromLatin1(name), window);
    button->setObjectName(QString::fromLatin1(name));
    QObject::connect(button, &QPushButton::clicked, window,
                     [name] { recordPendingCall(QStringLiteral("ToolboxDialog::%1").arg(QLatin1String(name))); });
    return button;
}

} // namespace

ToolboxDialog::ToolboxDialog(QWidget* mainWindow)
    : QDialog(mainWindow), ReadyButton(recordingButton(this, "ReadyButton")),
      OkButton(recordingButton(this, "OkButton")), CancelButton(recordingButton(this, "CancelButton")),
      ResetButton(new QPushButton(QStringLiteral("ResetButton"), this)), details(new ToolboxDetails(this)),
      hotspots(new ToolboxHotspots(this)), exposure(new ToolboxExposure(this))
{
    ResetButton->setObjectName(QStringLiteral("ResetButton"));
    connect(ResetButton, &QPushButton::clicked, this, [this] { on_ResetButton_clicked(); });
    // The ready button belongs to panels that end a tool without OK.
    ReadyButton->hide();
}

void ToolboxDialog::showTool(int mode, int toolContext)
{
    recordPendingCall(QStringLiteral("ToolboxDialog::showTool (%1, %2)").arg(mode).arg(toolContext));
    toolMode = mode;
    context = toolContext;
    show();
}

void ToolboxDialog::setPanel(QWidget* panel)
{
    currentPanel = panel;
}

void ToolboxDialog::on_ResetButton_clicked()
{
    MDIChildWin* window = mainWindow ? mainWindow->currentDocumentWindow() : nullptr;
    if (window && window->document() && window->document()->modeController)
        window->document()->modeController->snapshot.restore();
}

ToolboxDialog* toolWindow = nullptr;

} // namespace vdr
