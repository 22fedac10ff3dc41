// The web export's dialog lays its settings out whole: in German, English
// and French, at 96 and at 144 dpi, on every settings category of each
// export type and with each closed box of a page opened, no two visible
// neighbours overlap, no widget is smaller than
// what its layout owes it, and every row of a list shows its whole text. At
// 96 dpi the size the dialog asks for fits a 1366 x 768 screen. Each page
// of the interactive panorama is kept as a picture for a person to look at,
// the faulty widgets framed in red.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QFileInfo>
#include <QLayout>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/AppSettings.h"
#include "app/Language.h"
#include "io/ProjectDocument.h"
#include "support/TestScreens.h"
#include "ui/GuiTestSupport.h"
#include "ui/ProgramLanguage.h"
#include "ui/KorvaneQT.h"
#include "ui/export/WebExport.h"
#include "ui/widgets/DpiScale.h"

namespace {

using korvane::test::deliverPostedEvents;
using korvane::test::guiMainWindow;
using korvane::test::whenModal;

QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The least size a layout gives the widget when it has the room: its own
// minimum where set, else its minimum size hint (its size hint where its
// policy does not let it shrink), never above its maximum. A text whose
// height follows its width needs that height at its width.
int owedAlong(QSizePolicy::Policy policy, int hint, int minimumHint)
{
    if (policy == QSizePolicy::Ignored)
        return 0;
    return (int(policy) & int(QSizePolicy::ShrinkFlag)) ? minimumHint : std::max(hint, minimumHint);
}

QSize owedSize(const QWidget* w)
{
    const QSizePolicy policy = w->sizePolicy();
    const QSize hint = w->sizeHint();
    const QSize minimumHint = w->minimumSizeHint();
    QSize owed(owedAlong(policy.horizontalPolicy(), hint.width(), minimumHint.width()),
               owedAlong(policy.verticalPolicy(), hint.height(), minimumHint.height()));
    if (w->hasHeightForWidth() && !w->layout())
        owed.setHeight(w->heightForWidth(w->width()));
    owed = owed.boundedTo(w->maximumSize());
    if (w->minimumWidth() > 0)
        owed.setWidth(w->minimumWidth());
    if (w->minimumHeight() > 0)
        owed.setHeight(std::max(owed.height(), w->minimumHeight()));
    return owed.expandedTo(QSize(0, 0));
}

// The parts of a widget that it places itself, not a layout: Qt's own
// (a scroll area's viewport and bars), the edit of a combo or spin box.
bool isInternal(const QWidget* w)
{
    const auto qtOwn = [](const QWidget* v) { return v->objectName().startsWith(QLatin1String("qt_")); };
    const QWidget* parent = w->parentWidget();
    return qtOwn(w) || (parent && (qtOwn(parent) || qobject_cast<const QComboBox*>(parent) ||
                                   qobject_cast<const QAbstractSpinBox*>(parent)));
}

struct Fault {
    const QWidget* widget = nullptr;
    std::string text;
};

// What the visible widgets under `root` show wrongly.
std::vector<Fault> layoutFaults(QWidget& root)
{
    std::vector<Fault> faults;
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    const auto size = [](const QSize& s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); };
    for (QWidget* w : widgets) {
        if (!w->isVisible() || (w->isWindow() && w != &root))
            continue;
        const QString name = nameOf(w);
        if (!isInternal(w) && w != &root) {
            const QSize owed = owedSize(w);
            if (w->width() < owed.width() || w->height() < owed.height())
                faults.push_back({w, name.toStdString() + " is " + size(w->size()) + ", needs " + size(owed)});
        }
        std::vector<QWidget*> children;
        for (QObject* child : w->children())
            if (child->isWidgetType()) {
                auto* c = static_cast<QWidget*>(child);
                if (c->isVisible() && !c->isWindow() && !isInternal(c))
                    children.push_back(c);
            }
        for (size_t a = 0; a < children.size(); ++a)
            for (size_t b = a + 1; b < children.size(); ++b)
                if (children[a]->geometry().intersects(children[b]->geometry()))
                    faults.push_back({children[b], nameOf(children[a]).toStdString() + " and " +
                                                       nameOf(children[b]).toStdString() + " overlap in " +
                                                       name.toStdString()});
        if (auto* list = qobject_cast<QListView*>(w)) {
            QAbstractItemModel* model = list->model();
            for (int row = 0; model && row < model->rowCount(list->rootIndex()); ++row) {
                if (list->isRowHidden(row))
                    continue;
                const QModelIndex index = model->index(row, list->modelColumn(), list->rootIndex());
                const QRect rect = list->visualRect(index);
                const int shown = std::min(rect.width(), list->viewport()->width() - rect.x());
                const int needed = list->sizeHintForIndex(index).width();
                if (needed > shown)
                    faults.push_back({w, name.toStdString() + " cuts \"" + index.data().toString().toStdString() +
                                             "\": needs " + std::to_string(needed) + " px, shows " +
                                             std::to_string(shown)});
            }
        }
    }
    return faults;
}

// The language of a run: its code ("de" the source texts) and, for the
// others, the program's translation file.
class WebExportLayout : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        language_.install(GetParam());
        // The light design as the program's window applies it at its start,
        // whatever style an earlier case left.
        vdr::appSettings.form.winDarkMode4 = false;
        guiMainWindow().applyDesign(&vdr::appSettings.form.winDarkMode4);
    }
    void TearDown() override { language_.restore(); }

    // Opens the dialog as the window's command does and looks at each
    // category of each export type; `dialogSize` gets the size the dialog
    // asks for.
    void lookAtEveryPage(QSize& dialogSize)
    {
        const QTemporaryDir folder;
        const auto document = korvane::test::renderedSphereDocument(folder.path());
        const std::string run =
            std::string(GetParam()) + "-" + std::to_string(int(96 * vdr::dpiScaleFactor(&guiMainWindow())));
        bool shown = false;
        whenModal("MainDlg", [&](QWidget& dialog) {
            shown = true;
            dialogSize = dialog.sizeHint();
            lookAt(dialog, run);
            if (auto* modal = qobject_cast<QDialog*>(&dialog))
                modal->reject();
        });
        vdr::saveInteractivePanorama(*document);
        EXPECT_TRUE(shown) << "the web export's dialog never showed";
        deliverPostedEvents();
    }

    // Lays out what the change left: a box's new needs climb the nested
    // layouts one posted layout request after another, as the event loop
    // runs. A check box takes the style sheet of its box only when it first
    // shows, a size its layout may not hear of: every layout is asked again,
    // as a later change would. The passes between are laid out, not
    // painted: the dialog paints once, settled, in a last pass.
    static void settle(QWidget& dialog)
    {
        const bool painting = dialog.updatesEnabled();
        dialog.setUpdatesEnabled(false);
        QApplication::processEvents();
        for (QLayout* layout : dialog.findChildren<QLayout*>())
            layout->invalidate();
        for (int round = 0; round < 12; ++round)
            QApplication::processEvents();
        dialog.setUpdatesEnabled(painting);
        QApplication::processEvents();
    }

    static void lookAt(QWidget& dialog, const std::string& run)
    {
        auto* type = dialog.findChild<QComboBox*>(QStringLiteral("typeBox"));
        auto* categories = dialog.findChild<QListWidget*>(QStringLiteral("catList"));
        auto* pages = dialog.findChild<QStackedWidget*>(QStringLiteral("tabWidget"));
        ASSERT_NE(type, nullptr);
        ASSERT_NE(categories, nullptr);
        ASSERT_NE(pages, nullptr);
        std::string report;
        std::set<std::string> seen;
        const auto look = [&](const std::string& where, const std::string& picture) {
            settle(dialog);
            const std::vector<Fault> faults = layoutFaults(dialog);
            for (const Fault& f : faults)
                if (seen.insert(where + f.text).second)
                    report += "\n  " + where + ": " + f.text;
            if (!picture.empty() || !faults.empty())
                keepPicture(dialog, faults, run + "-" + (picture.empty() ? where : picture));
        };
        for (int kind = 0; kind < type->count(); ++kind) {
            type->setCurrentIndex(kind);
            for (int row = 0; row < categories->count(); ++row) {
                QListWidgetItem* item = categories->item(row);
                if (item->isHidden() || !(item->flags() & Qt::ItemIsEnabled))
                    continue;
                categories->setCurrentItem(item);
                const std::string where = type->currentText().toStdString() + " / " + item->text().toStdString();
                look(where, kind == 0 ? std::to_string(kind) + "-" + std::to_string(row) : std::string());
                // Every closed box the user can open (the fold-out boxes
                // and the options whose controls then become usable),
                // opened from the keyboard and closed again.
                for (QGroupBox* box : pages->currentWidget()->findChildren<QGroupBox*>()) {
                    if (!box->isVisible() || !box->isEnabled() || !box->isCheckable() || box->isChecked())
                        continue;
                    QTest::keyClick(box, Qt::Key_Space);
                    if (!box->isChecked())
                        continue;
                    look(where + " / " + box->title().toStdString(), std::string());
                    QTest::keyClick(box, Qt::Key_Space);
                }
            }
        }
        EXPECT_TRUE(report.empty()) << run << ":" << report;
    }

    static void keepPicture(QWidget& dialog, const std::vector<Fault>& faults, const std::string& page)
    {
        QImage picture = dialog.grab().toImage();
        QPainter painter(&picture);
        painter.setPen(QPen(Qt::red, 2));
        for (const Fault& f : faults)
            painter.drawRect(QRect(f.widget->mapTo(&dialog, QPoint(0, 0)), f.widget->size()).adjusted(1, 1, -1, -1));
        painter.end();
        std::string file = "webexport-layout-" + page + ".png";
        std::replace_if(file.begin(), file.end(), [](char c) { return c == ' ' || c == '/'; }, '_');
        korvane::test::saveTestScreen(picture, file.c_str());
    }

    korvane::test::ProgramLanguage language_;
};

TEST_P(WebExportLayout, EveryPageShowsItsWidgetsWholeAndTheDialogFitsASmallScreen)
{
    ASSERT_DOUBLE_EQ(vdr::dpiScaleFactor(&guiMainWindow()), 1.0);
    QSize wanted;
    lookAtEveryPage(wanted);
    // A 1366 x 768 screen less a task bar and the window's title bar.
    EXPECT_LE(wanted.width(), 1366);
    EXPECT_LE(wanted.height(), 768 - 40 - 32);
}

INSTANTIATE_TEST_SUITE_P(Languages, WebExportLayout, ::testing::Values("de", "en", "fr"));

// The same at 144 dpi, in a process of its own.
class WebExportLayoutAt144Dpi : public WebExportLayout {};

TEST_P(WebExportLayoutAt144Dpi, EveryPageShowsItsWidgetsWhole)
{
    ASSERT_DOUBLE_EQ(vdr::dpiScaleFactor(&guiMainWindow()), 1.5);
    QSize wanted;
    lookAtEveryPage(wanted);
}

INSTANTIATE_TEST_SUITE_P(Languages, WebExportLayoutAt144Dpi, ::testing::Values("de", "en", "fr"));

} // namespace
