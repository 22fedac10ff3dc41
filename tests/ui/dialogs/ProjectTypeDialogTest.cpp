// The new-project chooser over a parent that records the events posted to
// it: the enabling delay, the five choices, the single-row notice and the
// hover descriptions.

#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>

#include "app/AppSettings.h"
#include "ui/CustomEvents.h"
#include "ui/GuiTestSupport.h"
#include "ui/dialogs/ProjectTypeDialog.h"

namespace {

using korvane::test::guiRecorder;

// Stands in for the main window: keeps the types of the chooser's events.
class EventSink : public QWidget {
public:
    bool event(QEvent* e) override
    {
        if (e->type() >= 1704 && e->type() <= 1708)
            types.push_back(int(e->type()));
        return QWidget::event(e);
    }
    std::vector<int> types;
};

class ProjectChooser : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiRecorder().clear();
        message = vdr::appSettings.stitch.classicSingleRowMessage;
        vdr::appSettings.stitch.classicSingleRowMessage = true;
    }
    void TearDown() override
    {
        guiRecorder().clear();
        vdr::appSettings.stitch.classicSingleRowMessage = message;
    }
    // Shown, active and, unless told otherwise, past its delay.
    void show(vdr::ProjectTypeDialog& d, bool waitForTimer = true)
    {
        d.show();
        QApplication::setActiveWindow(&d);
        d.activateWindow();
        if (waitForTimer)
            d.onTimer();
    }
    std::vector<int> posted()
    {
        QCoreApplication::sendPostedEvents(&sink);
        return sink.types;
    }
    EventSink sink;
    bool message = true;
};

TEST_F(ProjectChooser, KeysDoNothingUntilTheDelayHasPassed)
{
    vdr::ProjectTypeDialog d(&sink);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Korvane 4.2.6"));
    show(d, false);
    auto* timer = d.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 300);
    EXPECT_FALSE(d.form.panoramaButton->isEnabled());
    QTest::keyClick(&d, Qt::Key_1);
    QTest::keyClick(&d, Qt::Key_Return);
    d.on_panoramaButton_clicked();
    EXPECT_TRUE(posted().empty());
    EXPECT_TRUE(d.isVisible());
    // The timer fires.
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_TRUE(d.isReady());
    EXPECT_TRUE(d.form.singleRowButton->isEnabled());
    EXPECT_EQ(QApplication::activeWindow(), &d);
    QTest::keyClick(&d, Qt::Key_1);
    // A shortcut clicks its button animated, a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); }, 60000));
    EXPECT_EQ(posted(), std::vector<int>{vdr::kPanoramaModeEvent});
    EXPECT_FALSE(d.isVisible());
}

TEST_F(ProjectChooser, EachButtonPostsItsEventOnce)
{
    vdr::appSettings.stitch.classicSingleRowMessage = false;
    struct Case {
        const char* name;
        QPushButton* Ui::ProjectTypeDialog::*button;
        int event;
    };
    const Case cases[] = {
        {"single row", &Ui::ProjectTypeDialog::singleRowButton, 1704},
        {"document", &Ui::ProjectTypeDialog::documentButton, 1705},
        {"panorama", &Ui::ProjectTypeDialog::panoramaButton, 1706},
        {"panorama image", &Ui::ProjectTypeDialog::importPanoImageButton, 1707},
        {"project", &Ui::ProjectTypeDialog::projectButton, 1708},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.types.clear();
        vdr::ProjectTypeDialog d(&sink);
        show(d);
        QTest::mouseClick(d.form.*c.button, Qt::LeftButton);
        EXPECT_EQ(posted(), std::vector<int>{c.event});
        EXPECT_FALSE(d.isVisible());
    }
    EXPECT_TRUE(guiRecorder().prompts.empty());
}

TEST_F(ProjectChooser, TheSingleRowNoticeCanBeSwitchedOffWithoutChoosing)
{
    vdr::ProjectTypeDialog d(&sink);
    show(d);
    guiRecorder().promptAnswers.push_back({QMessageBox::No, -1, true});
    QTest::mouseClick(d.form.singleRowButton, Qt::LeftButton);
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    const vdr::PromptRequest& notice = guiRecorder().prompts[0];
    EXPECT_EQ(notice.title, QStringLiteral("Hinweis"));
    EXPECT_EQ(notice.icon, QMessageBox::Information);
    EXPECT_EQ(notice.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(notice.checkBoxText, QStringLiteral("Nicht mehr anzeigen."));
    EXPECT_TRUE(notice.text.endsWith(QStringLiteral("\n\nFortfahren?")));
    EXPECT_TRUE(posted().empty());
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(vdr::appSettings.stitch.classicSingleRowMessage);
    QTest::mouseClick(d.form.singleRowButton, Qt::LeftButton);
    EXPECT_EQ(guiRecorder().prompts.size(), 1u) << "no second notice";
    EXPECT_EQ(posted(), std::vector<int>{vdr::kSingleRowModeEvent});
}

TEST_F(ProjectChooser, YesToTheNoticeChoosesTheSingleRowMode)
{
    vdr::ProjectTypeDialog d(&sink);
    show(d);
    guiRecorder().promptAnswers.push_back({QMessageBox::Yes, -1, false});
    QTest::mouseClick(d.form.singleRowButton, Qt::LeftButton);
    EXPECT_EQ(posted(), std::vector<int>{vdr::kSingleRowModeEvent});
    EXPECT_TRUE(vdr::appSettings.stitch.classicSingleRowMessage);
}

TEST_F(ProjectChooser, HoveringShowsADescriptionUntilAChoiceIsMade)
{
    vdr::ProjectTypeDialog d(&sink);
    show(d);
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(d.form.projectButton, &enter);
    EXPECT_EQ(d.form.Desc->text(), QStringLiteral("Ein bestehendes Korvane-Projekt zur weiteren Bearbeitung öffnen."));
    QApplication::sendEvent(d.form.projectButton, &leave);
    EXPECT_TRUE(d.form.Desc->text().isEmpty());
    QApplication::sendEvent(d.form.singleRowButton, &enter);
    EXPECT_TRUE(d.form.Desc->text().startsWith(QStringLiteral("Klassischer Modus aus Korvane 1.\n")));
    QTest::mouseClick(d.form.documentButton, Qt::LeftButton);
    QApplication::sendEvent(d.form.singleRowButton, &leave);
    QApplication::sendEvent(d.form.panoramaButton, &enter);
    EXPECT_TRUE(d.form.Desc->text().startsWith(QStringLiteral("Klassischer Modus"))) << "after a choice it stays";
}

TEST_F(ProjectChooser, ItsSizeIsFixedAlsoAfterAButtonTextWrapped)
{
    // A window whose size may change gets a resize handle from the window
    // manager, drawn as a light strip along the bottom edge.
    for (const bool longText : {false, true}) {
        SCOPED_TRACE(longText ? "a wrapped button text" : "the form's texts");
        vdr::ProjectTypeDialog d(&sink);
        if (longText)
            d.form.documentButton->setText(
                QStringLiteral("Die Teilbilder eines gescannten Dokuments oder einer Karte zu einem Bild zusammenfügen"));
        const int formHeight = d.sizeHint().height();
        show(d);
        QCoreApplication::processEvents();
        if (longText) {
            EXPECT_GT(d.height(), formHeight);
        }
        EXPECT_EQ(d.minimumSize(), d.size());
        EXPECT_EQ(d.maximumSize(), d.size());
    }
}

} // namespace
