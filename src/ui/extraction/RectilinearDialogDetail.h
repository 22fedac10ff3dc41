#pragma once

// The dialog's module-level state and helpers, shared by its source files.

#include <QString>

namespace KvRenderer {
class ProjectionWrap360;
}

namespace vdr::extraction {

// The one wrap projection of the preview.
extern KvRenderer::ProjectionWrap360* wrapProjection;
// Set while the dialog writes its own controls: value-changed slots return.
extern bool updatingControls;
// The preview frame's colour (the preview sheet's shadow colour).
extern unsigned previewBackgroundRgb;

int interpolationCode(int index);
int interpolationIndexOf(int code);
// The map kinds whose band runs along the width.
bool isVerticalMapKind(int kind);
// The dialog's texts translate under its plain class name.
QString dialogText(const char* text);

// Sets the flag for the scope and puts the former state back.
class ControlsGuard {
public:
    ControlsGuard() : was_(updatingControls) { updatingControls = true; }
    ~ControlsGuard() { updatingControls = was_; }
    ControlsGuard(const ControlsGuard&) = delete;
    ControlsGuard& operator=(const ControlsGuard&) = delete;

private:
    bool was_;
};

} // namespace vdr::extraction
