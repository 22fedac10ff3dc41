#include "ui/dialogs/BatchRenderDialog.h"

namespace vdr {

BatchRenderDialog::BatchRenderDialog(QWidget* parent) : QDialog(parent) {}

void BatchRenderDialog::addProject(const std::wstring& path)
{
    projects.push_back(path);
}

} // namespace vdr
