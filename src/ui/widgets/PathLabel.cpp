#include "ui/widgets/PathLabel.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

namespace vdr {

namespace {

// Kept by the label: its whole text and path, laid out again on each
// resize.
class PathElider : public QObject {
public:
    explicit PathElider(QLabel* label) : QObject(label), label_(label)
    {
        label->installEventFilter(this);
        QSizePolicy policy = label->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        label->setSizePolicy(policy);
        label->setTextFormat(Qt::PlainText);
    }

    const QString& text() const { return text_; }

    void show(const QString& text, const QString& path)
    {
        text_ = text;
        path_ = path;
        layOut();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == label_ && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
            layOut();
        return false;
    }

private:
    void layOut()
    {
        const int at = path_.isEmpty() ? -1 : text_.indexOf(path_);
        QString shown = text_;
        bool cut = false;
        if (at >= 0) {
            const int lineStart = text_.lastIndexOf(QLatin1Char('\n'), at) + 1;
            int lineEnd = text_.indexOf(QLatin1Char('\n'), at + path_.size());
            if (lineEnd < 0)
                lineEnd = text_.size();
            const QString before = text_.mid(lineStart, at - lineStart);
            const QString after = text_.mid(at + path_.size(), lineEnd - at - path_.size());
            const QFontMetrics metrics = label_->fontMetrics();
            const int room = label_->contentsRect().width() - 2 * label_->margin() - std::max(label_->indent(), 0);
            if (metrics.horizontalAdvance(before + path_ + after) > room) {
                const int pathRoom = room - metrics.horizontalAdvance(before) - metrics.horizontalAdvance(after);
                shown = text_.left(at) + metrics.elidedText(path_, Qt::ElideMiddle, std::max(pathRoom, 0)) +
                        text_.mid(at + path_.size());
                cut = true;
            }
        }
        label_->setToolTip(cut ? path_ : QString());
        if (label_->text() != shown)
            label_->setText(shown);
    }

    QLabel* label_;
    QString text_, path_;
};

PathElider* eliderOf(const QLabel* label)
{
    for (QObject* child : label->children())
        if (auto* elider = dynamic_cast<PathElider*>(child))
            return elider;
    return nullptr;
}

} // namespace

void showPathText(QLabel* label, const QString& text, const QString& path)
{
    PathElider* elider = eliderOf(label);
    if (!elider)
        elider = new PathElider(label);
    elider->show(text, path);
}

QString wholePathText(const QLabel* label)
{
    const PathElider* elider = eliderOf(label);
    return elider ? elider->text() : label->text();
}

} // namespace vdr
