// The control-point editor's operations on whole links.

#include "matching/ControlPointModel.h"
#include "ui/cpeditor/KeypointEditorDialog.h"
#include "view/renderers/EditorRenderer.h"

namespace vdr {

void KeypointEditorDialog::on_delLinkButton_clicked()
{
    if (!copy || selectedPair < 0 || size_t(selectedPair) >= copy->pairs.size())
        return;
    copy->pairs.remove(copy->pairs[size_t(selectedPair)]);
    copy->modified = true;
    selectedPair = -1;
    openedLink = -1;
    selectedLink = -1;
    leftRenderer->pairIndex = rightRenderer->pairIndex = -1;
    linkView->selectionModel()->clearSelection();
    buildLinkList();
    fillLinkTable();
    kpView->selectionModel()->clearSelection();
    // The images stay shown; a pair of the same two images would be found
    // again here.
    buildPointList();
    fillPointTable();
    delLinkButton->setEnabled(selectedPair >= 0);
    leftRenderer->pairIndex = rightRenderer->pairIndex = selectedPair;
    repaintViews();
}

} // namespace vdr
