#pragma once

// The hotspot tool's panel: inserts bitmap hotspots (built-in static and
// animated icons, picture files, the four files used last) and lens flares,
// changes the form of the current one, edits its link or info texts, its
// opening effect and display, opens its transparency and animation popup
// and deletes it. Every edit goes straight into the document's live hotspot
// set; showing the panel keeps a copy of the set, which Cancel puts back
// with the three defaults for new hotspots.
//
// The list of the picture files given to hotspots last is kept in [Applet]
// HotspotsLastUsedData1 to 4 (newest first). Each entry is the compact JSON
// array [path, anchor x, anchor y]; built-in pictures (paths beginning with
// ":") never enter it.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include <QColor>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QMenu>
#include <QString>

#include "ui/tools/ToolboxBase.h"

class AccordionButton;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QShortcut;
class QStackedWidget;
class QTimer;

namespace vdr {

struct HotspotEntry;
class HotspotsMouseHandler;
class HsConfigWidget;
class MyIconStyle;
class PopupMenu;

// A menu that shows the tool tips of its entries, which plain menus do not.
class TooltipMenu : public QMenu {
    Q_OBJECT
public:
    using QMenu::QMenu;

protected:
    bool event(QEvent* event) override;
};

// The opening effect stored for an entry of the effect box and the entry
// that shows a stored effect: the box lists none, zoom in, cross-fade and
// both, the codes are 0, 2, 1 and 3; an unknown code shows "Keiner".
int32_t hotspotEffectOfIndex(int index);
int hotspotIndexOfEffect(int32_t effect);

class ToolboxHotspots : public ToolboxBase {
    Q_OBJECT
public:
    // Without a host the panel widget is a window of its own (tests).
    explicit ToolboxHotspots(ToolboxDialog* host);
    ~ToolboxHotspots() override;

    // Rebuilds the lens-flare menus' icon style when the design changed
    // since it was built; the argument is not used.
    void updateStyle(bool dark) override;
    QWidget* panelWidget() override;
    // The enabled and visible states, and the controls from the current
    // item, filled without writing anything back.
    void loadFromCurrent(ProjectDocument* document) override;
    void onShow() override;
    void onHide() override;
    void cancelClicked(MDIChildWin* window) override;

    // Arms the hotspot tool with a new item of the action's form, or gives
    // the current item that form.
    void placeItem(QAction* action);

    // One action per static (buildIconActions) or animated
    // (buildIconActions2) built-in icon, in menu order, appended to the
    // list; the panel's widget is their parent.
    void buildIconActions(QList<QAction*>& list);
    void buildIconActions2(QList<QAction*>& list);

    // Puts the item's picture file in front, unless the item has no bitmap,
    // the path is empty or built in, or the file is in the list already
    // (which keeps its place). The fourth entry drops out.
    static void addLastUsed(const HotspotEntry* item);
    // Empties every entry of the path; the others move up in their order.
    static void removeLastUsed(const std::wstring& path);
    // The entry's array: a path and two 32-bit integers, else empty. Line
    // breaks inside the text are ignored.
    static QJsonArray parseLastUsedEntry(const QString& text);
    // Element 0 of the entry's array; the string "" for an empty one.
    static QJsonValue lastUsedEntryPath(const QString& text);

    // Fills a menu action from a parsed entry: a built-in picture takes the
    // text, tool tip and icon of its icon action; a file its name, a tool
    // tip with the picture and its icon (only when the path names a regular
    // file). An empty entry empties the action.
    void updatePopupMenu(QAction* action, const QJsonArray& entry);
    // The four actions of "Zuletzt verwendete Dateien:" from the list: each
    // filled, its data the parsed entry, shown only with a text.
    void fillLastUsedActions(const std::array<QAction*, 4>& actions);

    // The colour dialog of the two colour buttons (an invalid colour:
    // cancelled); tests put their own in.
    static std::function<QColor(const QColor& initial, QWidget* parent)> chooseColour;

    QList<QAction*> staticIconActions;
    QList<QAction*> animatedIconActions;
    QList<QAction*> lensFlareActions;

    QWidget* widget = nullptr;
    AccordionButton* hotspotsAccordion = nullptr;
    QWidget* hotspotsContentWidget = nullptr;
    QGroupBox* hotspotsBox = nullptr;
    QPushButton* newHSButton = nullptr;
    QPushButton* hsFormButton = nullptr;
    QPushButton* hsConfigButton = nullptr;
    QPushButton* newLFButton = nullptr;
    QPushButton* lfFormButton = nullptr;
    QPushButton* delHSButton = nullptr;
    QGroupBox* hotspotPropBox = nullptr;
    QRadioButton* hsTypeLink = nullptr;
    QRadioButton* hsTypeInfo = nullptr;
    QStackedWidget* stackedHsTypes = nullptr;
    QWidget* page = nullptr;
    QWidget* page_2 = nullptr;
    QLabel* hsUrlLabel = nullptr;
    QLineEdit* hsUrlEdit = nullptr;
    QLabel* hsTargetLabel = nullptr;
    QComboBox* hsTargetEdit = nullptr;
    QLabel* hsEffectLabel = nullptr;
    QComboBox* hsEffectBox = nullptr;
    QLabel* hsInfoBoxLabel = nullptr;
    QPlainTextEdit* hsInfoBoxEdit = nullptr;
    QWidget* widget_2 = nullptr;
    QLabel* hsTooltipLabel = nullptr;
    QPlainTextEdit* hsTooltipEdit = nullptr;
    QLabel* hsProjectionLabel = nullptr;
    QComboBox* hsProjectionBox = nullptr;
    QLabel* hsColorLabel = nullptr;
    QPushButton* hsColorButton = nullptr;
    QLabel* hsBorderLabel = nullptr;
    QPushButton* hsBorderButton = nullptr;
    QShortcut* configShortcut = nullptr;

    QMenu* newLfPopup = nullptr;
    QMenu* editLfPopup = nullptr;
    TooltipMenu* hotspotsPopupMenu = nullptr;
    TooltipMenu* staticIconsMenu = nullptr;
    TooltipMenu* animatedIconsMenu = nullptr;
    TooltipMenu* lastUsedMenu = nullptr;
    QAction* actionHotspotFromFile = nullptr;
    std::array<QAction*, 4> actionLastUsed{};
    HsConfigWidget* configPopup = nullptr;
    PopupMenu* configMenu = nullptr;
    QTimer* animationTimer = nullptr;

    MyIconStyle* iconStyle = nullptr;
    bool iconStyleDark = false;
    // The defaults for new hotspots as they were when the panel was shown.
    int32_t savedBlendFX = 3;
    int32_t savedColor = 0xFFA040;
    int32_t savedBorderColor = 0xFFFF00;

public slots:
    void hsEffectBoxIndexChanged(int index);
    void newLFButtonClicked();
    void newGraphicHotspotClicked();
    void delHSButtonClicked();
    void hsUrlEditChanged(const QString& text);
    void hsTooltipEditChanged();
    void hsTargetEditChanged(const QString& text);
    void hsInfoBoxEditChanged();
    void lensFlareItemClicked();
    void lastUsedClicked();
    void defaultIconClicked();
    void lfFormButtonClicked();
    void hsFormButtonClicked();
    void hsConfigButtonClicked();
    void hsColorButtonClicked();
    void hsProjectionTypeChanged(int index);
    void hotspotsPopupMenu_aboutToShow();
    void newLfPopup_aboutToShow();
    void editLfPopup_aboutToShow();
    void hsTypeLink_toggled(bool checked);
    void hsTypeInfo_toggled(bool checked);
    void hsTypesCurrentChanged(int index);
    void animationTimerTimer();

protected:
    // On newHSButton: a press arms the hotspot tool for a new item before
    // the button opens its menu. On the link page: its size, see
    // fitLinkPage. Never consumes the event.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    // The link page's captions take a second line where the panel is
    // narrower than their texts: the stack, its box and the section grow by
    // what the page then needs beyond their heights, so that no line is cut.
    void fitLinkPage();
    void buildMenus();
    void connectForm();
    // The current item of the current document, or null.
    HotspotEntry* currentItem() const;
    // The current document window's hotspot tool, or null.
    HotspotsMouseHandler* hotspotTool() const;
    // Ends an interaction of the current window's tool.
    void focusOutTool() const;
    void repaintView() const;
    // Marks the tool's next item as new and drops a pending one.
    void armNewItem(HotspotsMouseHandler* tool) const;
    void setTypePage(bool info);
    // Shows the page (0 link, 1 info) and stores it as the hotspot's flag.
    void storeTypePage(int pageNumber);
    void showItemIcon(const HotspotEntry* item);
};

} // namespace vdr
