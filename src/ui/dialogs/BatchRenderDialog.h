#pragma once

// The batch renderer's window: a queue of prepared projects rendered one
// after the other. Missing: its queue view and controls (batch-window
// work); until then it shows empty and keeps the projects added to it.

#include <string>
#include <vector>

#include <QDialog>

namespace vdr {

class BatchRenderDialog : public QDialog {
    Q_OBJECT
public:
    explicit BatchRenderDialog(QWidget* parent);

    void addProject(const std::wstring& path);

    std::vector<std::wstring> projects;
};

} // namespace vdr
