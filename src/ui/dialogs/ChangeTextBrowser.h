#pragma once

// The text browser of text the program did not write (the update server's
// change list): it loads no resource and follows no link. Qt reads a local
// file itself when the browser answers a resource with nothing, and takes an
// image's source as a file name when no image comes back, so every request
// gets an empty answer of its kind: a transparent pixel for an image, an
// empty text for the rest.

#include <QTextBrowser>

namespace vdr {

class ChangeTextBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit ChangeTextBrowser(QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;

    // Resources asked for and refused so far.
    int refusedResources() const { return refused_; }

private:
    int refused_ = 0;
};

} // namespace vdr
