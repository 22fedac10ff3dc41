// The border layout's placement and sizes, and the hint box with its check
// box: placed in the message box's grid, and answered through the prompt
// layer's recorder.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QMessageBox>

#include "../GuiTestSupport.h"
#include "ui/Prompt.h"
#include "ui/widgets/CLayout.h"

namespace {

using vdr::CLayout;

// A widget with a fixed size hint.
struct Fixed : QWidget {
    QSize hint;
    Fixed(QWidget* parent, QSize hint) : QWidget(parent), hint(hint) {}
    QSize sizeHint() const override { return hint; }
    QSize minimumSizeHint() const override { return hint / 2; }
};

TEST(CLayout, PlacesTheRegionsAroundTheCentre)
{
    QWidget window;
    auto* layout = new CLayout(&window);
    auto* centre = new Fixed(&window, QSize(50, 50));
    layout->addWidget(centre, CLayout::Center);
    layout->setGeometry(QRect(0, 0, 400, 500));
    EXPECT_EQ(centre->geometry(), QRect(0, 0, 400, 500));

    auto* bottom = new Fixed(&window, QSize(20, 30));
    layout->addWidget(bottom, CLayout::South);
    layout->setGeometry(QRect(0, 0, 400, 500));
    EXPECT_EQ(bottom->geometry(), QRect(0, 470, 400, 30));
    EXPECT_EQ(centre->geometry(), QRect(0, 0, 400, 470));

    auto* top = new Fixed(&window, QSize(10, 40));
    auto* left = new Fixed(&window, QSize(60, 10));
    auto* right = new Fixed(&window, QSize(70, 10));
    layout->addWidget(top, CLayout::North);
    layout->addWidget(left, CLayout::West);
    layout->addWidget(right, CLayout::East);
    layout->setGeometry(QRect(0, 0, 400, 500));
    EXPECT_EQ(top->geometry(), QRect(0, 0, 400, 40));
    EXPECT_EQ(left->geometry(), QRect(0, 40, 60, 430));
    EXPECT_EQ(right->geometry(), QRect(330, 40, 70, 430));
    EXPECT_EQ(centre->geometry(), QRect(60, 40, 270, 430));
    EXPECT_EQ(layout->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(layout->spacing(), 0);
}

TEST(CLayout, TheLaterOfTwoCentresIsPlacedAndBothCount)
{
    QWidget window;
    auto* layout = new CLayout(&window);
    auto* first = new Fixed(&window, QSize(30, 20));
    auto* second = new Fixed(&window, QSize(50, 40));
    auto* bottom = new Fixed(&window, QSize(10, 5));
    layout->addWidget(first, CLayout::Center);
    layout->addWidget(second, CLayout::Center);
    layout->addWidget(bottom, CLayout::South);
    first->setGeometry(1, 2, 3, 4);
    layout->setGeometry(QRect(0, 0, 200, 100));
    EXPECT_EQ(second->geometry(), QRect(0, 0, 200, 95));
    EXPECT_EQ(first->geometry(), QRect(1, 2, 3, 4));
    EXPECT_EQ(layout->sizeHint(), QSize(80, 65));
    EXPECT_EQ(layout->minimumSize(), QSize(40, 33));

    // A hidden bottom widget takes no room.
    bottom->hide();
    layout->setGeometry(QRect(0, 0, 200, 100));
    EXPECT_EQ(second->geometry(), QRect(0, 0, 200, 100));
}

TEST(CLayout, ItemsOutOfRangeAreNull)
{
    QWidget window;
    auto* layout = new CLayout(&window);
    layout->addWidget(new QWidget(&window), CLayout::Center);
    layout->addItem(new QSpacerItem(5, 5));
    EXPECT_EQ(layout->count(), 2);
    EXPECT_EQ(layout->itemAt(-1), nullptr);
    EXPECT_EQ(layout->itemAt(layout->count()), nullptr);
    EXPECT_EQ(layout->takeAt(2), nullptr);
    delete layout->takeAt(1);
    EXPECT_EQ(layout->count(), 1);
    EXPECT_EQ(layout->expandingDirections(), Qt::Horizontal | Qt::Vertical);
}

TEST(HintBox, ReportsWhetherTheCheckBoxWasTicked)
{
    auto& recorder = korvane::test::guiRecorder();
    for (bool ticked : {false, true}) {
        recorder.clear();
        vdr::PromptAnswer answer;
        answer.button = QMessageBox::Ok;
        answer.hintTicked = ticked;
        recorder.promptAnswers.push_back(answer);
        EXPECT_EQ(vdr::showHintBox(nullptr, QStringLiteral("Hinweis"), QStringLiteral("Text")), ticked);
        ASSERT_EQ(recorder.prompts.size(), 1u);
        EXPECT_TRUE(recorder.prompts[0].hintCheckBox);
        EXPECT_EQ(recorder.prompts[0].icon, QMessageBox::Information);
        EXPECT_EQ(recorder.prompts[0].buttons, QMessageBox::Ok);
    }
    recorder.clear();
}

TEST(HintBox, TheCheckBoxTakesTheButtonsCellAndTheButtonsMoveDown)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Hinweis"), QStringLiteral("Text"), QMessageBox::Ok);
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* buttons = box.findChild<QDialogButtonBox*>();
    ASSERT_TRUE(grid && buttons);
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(buttons), &row, &column, &rowSpan, &columnSpan);

    QCheckBox* hint = vdr::addHintCheckBox(box);
    EXPECT_EQ(hint->text(), QStringLiteral("Diesen Hinweis nicht mehr anzeigen"));
    int r = 0, c = 0, rs = 0, cs = 0;
    grid->getItemPosition(grid->indexOf(hint), &r, &c, &rs, &cs);
    EXPECT_EQ(std::make_tuple(r, c, rs, cs), std::make_tuple(row, column, rowSpan, columnSpan));
    EXPECT_EQ(grid->itemAt(grid->indexOf(hint))->alignment(), Qt::AlignLeft | Qt::AlignTop);
    grid->getItemPosition(grid->indexOf(buttons), &r, &c, &rs, &cs);
    EXPECT_EQ(std::make_tuple(r, c, rs, cs), std::make_tuple(row + 1, column, rowSpan, columnSpan));

    // Without the grid the box is left as it is and nothing can be ticked.
    QMessageBox other;
    delete other.layout();
    QCheckBox* unplaced = vdr::addHintCheckBox(other);
    EXPECT_TRUE(unplaced->isHidden());
}

} // namespace
