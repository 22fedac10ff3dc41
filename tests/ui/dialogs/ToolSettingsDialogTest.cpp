// The preset chooser over a preset folder of its own inside the test user's
// settings folder, driven by mouse clicks; message boxes answer through the
// prompt recorder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QPushButton>
#include <QTest>

#include "ui/GuiTestSupport.h"
#include "app/ProgramFolders.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"
#include "ui/dialogs/ToolSettingsDialog.h"

namespace {

namespace fs = std::filesystem;
using korvane::test::guiRecorder;

class ToolSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        guiRecorder().clear();
        name = L"presets-" + std::to_wstring(vdr::platform::processId());
        folder = fs::path(vdr::platform::toNativePath(vdr::settingsFolderPath())) / vdr::platform::toNativePath(name);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        guiRecorder().clear();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    void makeFiles(std::initializer_list<const char*> files)
    {
        for (const char* file : files)
            std::ofstream(folder / file) << "[Settings]\n";
    }

    static std::vector<QString> rows(const vdr::ToolSettingsDialog& dialog)
    {
        std::vector<QString> out;
        for (int i = 0; i < dialog.settings->count(); ++i)
            out.push_back(dialog.settings->item(i)->text());
        return out;
    }

    static bool choiceEnabled(vdr::ToolSettingsDialog& dialog)
    {
        const bool ok = dialog.buttonBox->button(QDialogButtonBox::Ok)->isEnabled();
        EXPECT_EQ(ok, dialog.deleteButton->isEnabled());
        return ok;
    }

    static void clickRow(vdr::ToolSettingsDialog& dialog, int row)
    {
        const QRect rect = dialog.settings->visualItemRect(dialog.settings->item(row));
        QTest::mouseClick(dialog.settings->viewport(), Qt::LeftButton, {}, rect.center());
    }

    std::wstring name;
    fs::path folder;
};

TEST_F(ToolSettings, ListsThePresetFilesByNameIgnoringCaseWithoutTheirSuffix)
{
    const struct {
        std::initializer_list<const char*> files;
        std::vector<QString> rows;
    } cases[] = {
        {{"b.ini", "A.ini", "c.txt"}, {QStringLiteral("A"), QStringLiteral("b")}},
        // A file that is only the suffix is an empty row.
        {{".ini"}, {QString()}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files.size() ? *c.files.begin() : "no file");
        fs::remove_all(folder);
        fs::create_directories(folder);
        makeFiles(c.files);
        vdr::ToolSettingsDialog dialog(nullptr, name);
        dialog.show();
        EXPECT_EQ(rows(dialog), c.rows);
        EXPECT_EQ(dialog.settings->currentRow(), -1);
        EXPECT_FALSE(choiceEnabled(dialog));
    }
}

TEST_F(ToolSettings, ARowEnablesTheChoiceAndADeletionAskedForRemovesThatFile)
{
    makeFiles({"A.ini", "b.ini"});
    vdr::ToolSettingsDialog dialog(nullptr, name);
    dialog.show();
    EXPECT_FALSE(choiceEnabled(dialog));
    clickRow(dialog, 0);
    EXPECT_EQ(dialog.settings->currentRow(), 0);
    EXPECT_TRUE(choiceEnabled(dialog));

    // No keeps the file.
    vdr::PromptAnswer no;
    no.button = QMessageBox::No;
    guiRecorder().promptAnswers.push_back(no);
    QTest::mouseClick(dialog.deleteButton, Qt::LeftButton);
    ASSERT_EQ(guiRecorder().prompts.size(), 1u);
    const vdr::PromptRequest& asked = guiRecorder().prompts[0];
    EXPECT_EQ(asked.title, QStringLiteral("Löschen?"));
    EXPECT_EQ(asked.text, QStringLiteral("Möchten Sie \"A\" wirklich löschen?"));
    EXPECT_EQ(asked.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(asked.defaultButton, QMessageBox::Yes);
    EXPECT_TRUE(fs::exists(folder / "A.ini"));
    EXPECT_TRUE(choiceEnabled(dialog));

    // Yes (the default) removes it; the refreshed list has no current row.
    QTest::mouseClick(dialog.deleteButton, Qt::LeftButton);
    EXPECT_FALSE(fs::exists(folder / "A.ini"));
    EXPECT_TRUE(fs::exists(folder / "b.ini"));
    EXPECT_EQ(rows(dialog), std::vector<QString>{QStringLiteral("b")});
    EXPECT_EQ(dialog.settings->currentRow(), -1);
    EXPECT_FALSE(choiceEnabled(dialog));
}

TEST_F(ToolSettings, ADoubleClickAcceptsWithTheRowCurrent)
{
    makeFiles({"A.ini", "b.ini"});
    vdr::ToolSettingsDialog dialog(nullptr, name);
    dialog.show();
    // A double-click's first press makes the row current; QTest's double
    // click on a widget sends only the double-click event itself.
    const QRect rect = dialog.settings->visualItemRect(dialog.settings->item(1));
    QTest::mouseClick(dialog.settings->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(dialog.settings->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_NE(dialog.settings->currentItem(), nullptr);
    EXPECT_EQ(dialog.settings->currentItem()->text(), QStringLiteral("b"));
}

TEST_F(ToolSettings, AnEmptyFolderNameListsNothingAndDeletesNothing)
{
    makeFiles({"A.ini"});
    vdr::ToolSettingsDialog dialog(nullptr, L"");
    dialog.show();
    EXPECT_EQ(dialog.settings->count(), 0);
    EXPECT_TRUE(dialog.presetFolder().empty());
    // Even with a row made current by hand nothing is asked or deleted.
    dialog.settings->addItem(QStringLiteral("A"));
    dialog.settings->setCurrentRow(0);
    dialog.on_deleteButton_clicked();
    EXPECT_TRUE(guiRecorder().prompts.empty());
    EXPECT_TRUE(fs::exists(folder / "A.ini"));
}

} // namespace
