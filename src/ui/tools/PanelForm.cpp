#include "ui/tools/PanelForm.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "ui/widgets/AccordionButton.h"

namespace vdr {

QWidget* makePanelWidget(QWidget* host, const char* name, int spacing)
{
    auto* widget = new QWidget(host);
    widget->setObjectName(QLatin1String(name));
    widget->setWindowTitle(QStringLiteral("Form"));
    widget->setFixedWidth(306);
    widget->hide();
    auto* layout = new QVBoxLayout(widget);
    layout->setSpacing(spacing);
    layout->setContentsMargins(4, 2, 4, 4);
    return widget;
}

QVBoxLayout* panelLayout(QWidget* panel)
{
    return static_cast<QVBoxLayout*>(panel->layout());
}

void setOpenHeight(QWidget* content, int height)
{
    content->setMinimumHeight(height);
    content->setMaximumHeight(height);
}

AccordionButton* makePanelHeading(QWidget* parent, const char* name, const QString& text, bool open)
{
    auto* heading = new AccordionButton(parent);
    heading->setObjectName(QLatin1String(name));
    heading->setCheckable(true);
    heading->setChecked(open);
    heading->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    hideToolButtonArrow(heading);
    heading->setText(text);
    heading->setFixedHeight(27);
    heading->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (QLayout* layout = parent->layout())
        layout->addWidget(heading);
    return heading;
}

void bindPanelSection(AccordionButton* heading, QWidget* content, QWidget* panel, QWidget* window)
{
    heading->setContentWidget(content, true, true, [panel, target = QPointer<QWidget>(window)](int) {
        panel->adjustSize();
        if (target)
            target->adjustSize();
    });
}

void makeBold(QLabel* label)
{
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
}

} // namespace vdr
