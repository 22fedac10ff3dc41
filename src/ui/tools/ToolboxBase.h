#pragma once

// The base of every tool panel of the tool window. A panel owns a content
// widget (a child of the tool window, hidden until the window shows the
// panel) and answers the window's twelve operations; every default is
// harmless, so a panel overrides only what it takes part in.

#include <QObject>

class QWidget;

namespace vdr {

class MDIChildWin;
class ProjectDocument;
class ToolboxDialog;

class ToolboxBase : public QObject {
    Q_OBJECT
public:
    // Created without a QObject parent; the tool window owns the panel.
    explicit ToolboxBase(ToolboxDialog* host);
    ~ToolboxBase() override;

    // A style or palette change; panels decide dark or light themselves.
    virtual void updateStyle(bool dark);
    virtual QWidget* panelWidget();
    // The host's updateNavigation.
    virtual void updateHostNavigation();
    // Fills the panel's controls from the document.
    virtual void loadFromCurrent(ProjectDocument* document);
    virtual void onShow();
    virtual void onHide();
    // The panel has just become the current one (focal and grid panels).
    virtual void onPanelSet();
    virtual void okClicked(MDIChildWin* window);
    virtual void readyClicked();
    virtual void resetClicked(MDIChildWin* window);
    virtual void cancelClicked(MDIChildWin* window);
    virtual void selectItem(int index, bool scroll);

    ToolboxDialog* host = nullptr;
};

} // namespace vdr
