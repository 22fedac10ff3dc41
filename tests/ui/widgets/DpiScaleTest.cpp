// The DPI factor, the scaling of widget trees, action and button icons, the
// tool-bar fonts and the label button. The plain run is at 96 dpi; the cases
// named At120Dpi / At144Dpi run in processes with that screen resolution.

#include <memory>

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>

#include "ui/widgets/DpiScale.h"
#include "ui/widgets/QLabelButton.h"

namespace {

using vdr::dpiScaleFactor;
using vdr::scaleWidgetForDpi;

QPixmap filled(QSize size, QColor colour)
{
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return pixmap;
}

QIcon iconOfSizes(std::initializer_list<int> sides)
{
    QIcon icon;
    for (int side : sides)
        icon.addPixmap(filled(QSize(side, side), Qt::red));
    return icon;
}

// A 96-dpi form: a 400 × 300 dialog (minimum width 0, unlimited height) with
// a child of each kind the scaling treats in its own way.
struct DpiForm {
    std::unique_ptr<QDialog> dialog = std::make_unique<QDialog>();
    QWidget* panel = new QWidget(dialog.get());
    QLabel* limited = new QLabel(panel);
    QPushButton* button = new QPushButton(dialog.get());
    QToolBar* bar = new QToolBar(dialog.get());
    QTableWidget* table = new QTableWidget(3, 3, dialog.get());
    QTabWidget* tabs = new QTabWidget(dialog.get());
    QComboBox* combo = new QComboBox(dialog.get());
    vdr::QLabelButton* labelButton = new vdr::QLabelButton(dialog.get());

    DpiForm()
    {
        dialog->resize(400, 300);
        dialog->setMinimumWidth(0);
        panel->setGeometry(10, 20, 100, 60);
        limited->setMinimumSize(30, 10);
        limited->setMaximumWidth(80);
        limited->setGeometry(4, 6, 50, 20);
        button->setIconSize(QSize(16, 16));
        bar->setIconSize(QSize(16, 16));
        bar->addAction(iconOfSizes({16}), QStringLiteral("a"));
        table->setIconSize(QSize(16, 16));
        table->horizontalHeader()->setDefaultSectionSize(100);
        table->horizontalHeader()->setMinimumSectionSize(20);
        table->verticalHeader()->setDefaultSectionSize(40);
        tabs->setIconSize(QSize(16, 16));
        combo->setIconSize(QSize(16, 16));
    }
};

TEST(DpiScale, AtFactorOneNothingChangesAnywhereInTheTree)
{
    DpiForm form;
    ASSERT_EQ(dpiScaleFactor(form.dialog.get()), 1.0);
    scaleWidgetForDpi(form.dialog.get(), false);
    EXPECT_EQ(form.dialog->size(), QSize(400, 300));
    EXPECT_EQ(form.panel->geometry(), QRect(10, 20, 100, 60));
    EXPECT_EQ(form.limited->geometry(), QRect(4, 6, 50, 20));
    EXPECT_EQ(form.limited->minimumSize(), QSize(30, 10));
    EXPECT_EQ(form.button->iconSize(), QSize(16, 16));
    EXPECT_EQ(form.table->horizontalHeader()->defaultSectionSize(), 100);
    EXPECT_EQ(form.bar->actions().front()->icon().availableSizes().size(), 1);
    // The label button is not told a factor of 1.
    EXPECT_FALSE(form.labelButton->font().bold());
}

TEST(DpiScaleAt144Dpi, ADialogGrowsByOneAndAHalfAndKeepsItsOpenLimits)
{
    DpiForm form;
    ASSERT_EQ(dpiScaleFactor(form.dialog.get()), 1.5);
    scaleWidgetForDpi(form.dialog.get(), false);
    EXPECT_EQ(form.dialog->size(), QSize(600, 450));
    EXPECT_EQ(form.dialog->minimumWidth(), 0);
    EXPECT_EQ(form.dialog->maximumHeight(), 16777215);
    // Children move and grow, their limits too (truncated products).
    EXPECT_EQ(form.panel->geometry(), QRect(15, 30, 150, 90));
    EXPECT_EQ(form.limited->minimumSize(), QSize(45, 15));
    EXPECT_EQ(form.limited->maximumWidth(), 120);
    EXPECT_EQ(form.limited->geometry(), QRect(6, 9, 75, 30));
    EXPECT_EQ(form.button->iconSize(), QSize(24, 24));
    EXPECT_EQ(form.bar->iconSize(), QSize(24, 24));
    EXPECT_TRUE(form.bar->actions().front()->icon().availableSizes().contains(QSize(24, 24)));
    EXPECT_EQ(form.table->iconSize(), QSize(24, 24));
    EXPECT_EQ(form.table->horizontalHeader()->defaultSectionSize(), 150);
    EXPECT_EQ(form.table->horizontalHeader()->minimumSectionSize(), 30);
    EXPECT_EQ(form.table->verticalHeader()->defaultSectionSize(), 60);
    EXPECT_EQ(form.tabs->iconSize(), QSize(24, 24));
    EXPECT_EQ(form.combo->iconSize(), QSize(24, 24));
    EXPECT_EQ(form.labelButton->font().pixelSize(), 19);
    EXPECT_TRUE(form.labelButton->font().bold());
}

// Scaled with its position, a window keeps being unplaced until someone
// places it, so that it still opens centred over its parent; one already
// placed moves with the factor.
TEST(DpiScaleAt144Dpi, AnUnplacedWindowStaysUnplacedAndAPlacedOneMoves)
{
    QWidget parent;
    parent.setGeometry(200, 100, 800, 600);
    QDialog unplaced(&parent);
    unplaced.resize(200, 100);
    scaleWidgetForDpi(&unplaced, true);
    EXPECT_EQ(unplaced.size(), QSize(300, 150));
    EXPECT_FALSE(unplaced.testAttribute(Qt::WA_Moved));
    unplaced.show();
    EXPECT_EQ(unplaced.geometry().center(), parent.geometry().center());

    QDialog placed(&parent);
    placed.setGeometry(100, 60, 200, 100);
    scaleWidgetForDpi(&placed, true);
    EXPECT_EQ(placed.geometry(), QRect(150, 90, 300, 150));
}

TEST(DpiScaleAt120Dpi, AWidgetWithoutANativeWindowUsesItsOwnDpi)
{
    QWidget parent;
    QWidget child(&parent);
    EXPECT_FALSE(parent.internalWinId());
    EXPECT_EQ(dpiScaleFactor(&child), 1.25);
    EXPECT_EQ(dpiScaleFactor(&parent), 1.25);
}

TEST(DpiScaleAt144Dpi, AWidgetWithoutANativeWindowUsesItsOwnDpi)
{
    QWidget parent;
    QWidget child(&parent);
    EXPECT_EQ(dpiScaleFactor(&child), 1.5);
    parent.show();
    EXPECT_TRUE(parent.internalWinId());
    EXPECT_EQ(dpiScaleFactor(&child), 1.5);
}

TEST(DpiScale, ActionIconsGainAPixmapScaledToTheFactor)
{
    struct Case {
        std::initializer_list<int> sides;
        QList<QSize> expected;
    };
    const Case cases[] = {
        {{16}, {QSize(16, 16), QSize(24, 24)}},
        {{32, 16}, {QSize(24, 24), QSize(32, 32), QSize(16, 16)}},
        {{16, 32}, {QSize(12, 12), QSize(16, 16), QSize(32, 32)}},
        {{16, 24, 32}, {QSize(16, 16), QSize(24, 24), QSize(32, 32)}},
        {{16, 20}, {QSize(16, 16), QSize(20, 20)}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        QAction action(nullptr);
        action.setIcon(iconOfSizes(c.sides));
        vdr::scaleActionIcon(&action, 1.5);
        EXPECT_EQ(action.icon().availableSizes(QIcon::Normal, QIcon::Off), c.expected) << c.sides.size();
    }
}

TEST(DpiScale, TheHighResolutionVariantGoesBeforeThePathsLastDot)
{
    const struct {
        const char* path;
        const char* variant;
    } cases[] = {
        {"a/b.png", "a/b@2x.png"},
        {"a/b", "a/b@2x"},
        {"a.d/b", "a@2x.d/b"},
        {":/projectWizard/inkscape/multirow_small.png", ":/projectWizard/inkscape/multirow_small@2x.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vdr::highResolutionVariant(QString::fromLatin1(c.path)), QString::fromLatin1(c.variant));
}

TEST(DpiScale, AButtonIconFileTakesItsVariantOnlyAboveFactorOne)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("b.png"));
    ASSERT_TRUE(filled(QSize(16, 16), Qt::blue).save(path));
    ASSERT_TRUE(filled(QSize(32, 32), Qt::blue).save(folder.filePath(QStringLiteral("b@2x.png"))));
    const struct {
        double factor;
        int sizes;
    } cases[] = {{1.0, 1}, {0.5, 1}, {1.25, 2}, {2.0, 2}};
    for (const auto& c : cases) {
        QPushButton button;
        vdr::setButtonIconFile(&button, path, c.factor, QSize());
        EXPECT_EQ(button.iconSize(), QSize(16, 16)) << c.factor;
        EXPECT_EQ(button.icon().availableSizes().size(), c.sizes) << c.factor;
    }
}

TEST(DpiScale, AnInvertedButtonIconKeepsItsAlpha)
{
    QPushButton button;
    QPixmap pixmap = filled(QSize(16, 16), QColor(255, 0, 0, 128));
    button.setIcon(QIcon(pixmap));
    vdr::invertButtonIcon(&button);
    const QImage image = button.icon().pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
    const QColor pixel = image.pixelColor(3, 3);
    EXPECT_EQ(pixel.alpha(), 128);
    EXPECT_EQ(pixel.red(), 0);
    EXPECT_GE(pixel.green(), 254);
    EXPECT_GE(pixel.blue(), 254);
}

TEST(DpiScale, ToolBarLabelsAndActionsTakeTheToolBarsFont)
{
    QWidget root;
    auto* bar = new QToolBar(new QWidget(&root));
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSizeF(11.5);
    bar->setFont(font);
    auto* label = new QLabel(bar);
    QFont bold(QStringLiteral("Arial"), 8);
    bold.setBold(true);
    label->setFont(bold);
    QAction* action = bar->addAction(QStringLiteral("a"));
    vdr::syncToolBarFonts(&root);
    EXPECT_EQ(label->font().family(), font.family());
    EXPECT_EQ(label->font().pointSizeF(), 11.5);
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(action->font().family(), font.family());
    EXPECT_EQ(action->font().pointSizeF(), 11.5);
}

TEST(DpiScale, ALabelButtonScalesItsStatePixmapsAndShowsTheFirst)
{
    vdr::QLabelButton button;
    button.setText(QStringLiteral("OK"));
    button.setStatePixmaps(filled(QSize(40, 20), Qt::darkGray), filled(QSize(40, 20), Qt::gray),
                           filled(QSize(40, 20), Qt::lightGray));
    button.applyDpiScale(1.5);
    EXPECT_EQ(button.font().pixelSize(), 19);
    EXPECT_TRUE(button.font().bold());
    for (int state = 0; state < 3; ++state)
        EXPECT_EQ(button.statePixmap(state).size(), QSize(60, 30)) << state;
    EXPECT_EQ(button.pixmap(Qt::ReturnByValue).toImage(), button.statePixmap(0).toImage());
    // The text is drawn into the pixmaps.
    EXPECT_NE(button.statePixmap(0).toImage(), filled(QSize(60, 30), Qt::darkGray).toImage());
}

} // namespace
