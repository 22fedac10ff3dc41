#include "platform/WindowFrame.h"

#include <gtest/gtest.h>

namespace {

using vdr::platform::fixedDialogFrameWithoutSystemMenu;

TEST(WindowFrame, AFixedDialogWithATitleAndNoSystemMenuWhateverWasAsked)
{
    const Qt::WindowFlags frame =
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    struct Case {
        const char* name;
        Qt::WindowFlags given;
        Qt::WindowFlags expected;
    };
    const Case cases[] = {
        {"nothing", {}, frame},
        {"a dialog with its buttons",
         Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint |
             Qt::WindowContextHelpButtonHint,
         frame},
        {"a tool window stays a dialog", Qt::Tool, frame},
        {"other hints are kept", Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint,
         frame | Qt::WindowStaysOnTopHint},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixedDialogFrameWithoutSystemMenu(c.given), c.expected) << c.name;
}

} // namespace
