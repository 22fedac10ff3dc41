#include "ui/dialogs/LensDatabaseDialog.h"

#include <algorithm>

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QShowEvent>

#include "app/AppSettings.h"
#include "image/Helpers.h"
#include "ui/Prompt.h"
#include "ui/dialogs/LensDatabase.h"
#include "ui/widgets/DpiScale.h"

namespace vdr {

namespace {

QString message(const char* source)
{
    return QCoreApplication::translate("QObject", source);
}

QString number(double value, int decimals)
{
    return QLocale().toString(value, 'f', decimals);
}

QString joined(std::initializer_list<double> values)
{
    QStringList parts;
    for (double v : values)
        parts << number(v, 4);
    return parts.join(QStringLiteral(", "));
}

void setPointSize(QWidget* widget, int points)
{
    QFont font = widget->font();
    font.setPointSize(points);
    widget->setFont(font);
}

} // namespace

LensDatabaseDialog::LensDatabaseDialog(QWidget* parent, const LensEntry& current, std::wstring path)
    : QDialog(parent), databasePath(path.empty() ? lensDatabasePath() : std::move(path))
{
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setPointSize(infoLabel, 8);
    setPointSize(parametersLabel, 8);
    scaleWidgetForDpi(this, false);
    filling = false;
    loadDatabase();
    selectedIndex = -1;
    workingEntry = current;
    settingName->installEventFilter(this);
}

bool LensDatabaseDialog::loadDatabase()
{
    const LensDatabaseRead status = readLensDatabase(databasePath, entries);
    unreadable = status == LensDatabaseRead::Unreadable || status == LensDatabaseRead::TooLarge;
    if (unreadable)
        jobLog("lens database %ls: %s", databasePath.c_str(),
               status == LensDatabaseRead::TooLarge ? "file too large, not read" : "file could not be read");
    return status == LensDatabaseRead::Ok;
}

bool LensDatabaseDialog::saveDatabase()
{
    if (unreadable) {
        jobLog("lens database %ls: not written, the file could not be read", databasePath.c_str());
        return false;
    }
    std::string reason;
    if (writeLensDatabase(databasePath, entries, &reason))
        return true;
    jobLog("lens database %ls: could not be written: %s", databasePath.c_str(), reason.c_str());
    return false;
}

void LensDatabaseDialog::showEvent(QShowEvent* event)
{
    activateWindow();
    updateView(true);
    QDialog::showEvent(event);
}

bool LensDatabaseDialog::eventFilter(QObject* object, QEvent* event)
{
    // Clicking into the name field shows the opener's lens again.
    if (object == settingName && event->type() == QEvent::FocusIn) {
        selectedIndex = -1;
        updateView(true);
    }
    return QDialog::eventFilter(object, event);
}

void LensDatabaseDialog::on_closeButton_clicked()
{
    reject();
}

void LensDatabaseDialog::on_loadButton_clicked()
{
    accept();
}

void LensDatabaseDialog::on_saveButton_clicked()
{
    workingEntry.name = settingName->text().toStdWString();
    if (workingEntry.name.empty())
        return;
    const auto same = [&](const LensEntry& e) { return e.name == workingEntry.name; };
    auto existing = std::find_if(entries.begin(), entries.end(), same);
    if (existing != entries.end()) {
        if (askYesNo(this, QMessageBox::Question, message(QT_TRANSLATE_NOOP("QObject", "Eintrag vorhanden")),
                     message(QT_TRANSLATE_NOOP("QObject",
                                               "Ein gleichnamiger Eintrag ist bereits vorhanden. Überschreiben?"))) !=
            QMessageBox::Yes)
            return;
        // Overwritten in place: the list keeps its order.
        *existing = workingEntry;
    } else {
        entries.push_back(workingEntry);
        std::stable_sort(entries.begin(), entries.end(), lensEntryLess);
    }
    saveDatabase();
    selectedIndex = int(std::find_if(entries.begin(), entries.end(), same) - entries.begin());
    updateView(true);
}

void LensDatabaseDialog::on_deleteButton_clicked()
{
    if (selectedIndex < 0 || size_t(selectedIndex) >= entries.size())
        return;
    if (askYesNo(this, QMessageBox::Question, message(QT_TRANSLATE_NOOP("QObject", "Eintrag löschen")),
                 message(QT_TRANSLATE_NOOP("QObject", "Möchten Sie diesen Eintrag wirklich löschen?"))) !=
        QMessageBox::Yes)
        return;
    entries.erase(entries.begin() + selectedIndex);
    selectedIndex = -1;
    saveDatabase();
    updateView(true);
}

void LensDatabaseDialog::on_settingsList_itemDoubleClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    selectedIndex = settingsList->row(item);
    accept();
}

void LensDatabaseDialog::on_settingName_textEdited(const QString& text)
{
    selectedIndex = -1;
    workingEntry.name = text.toStdWString();
    updateView(true);
}

void LensDatabaseDialog::on_settingsList_currentRowChanged(int row)
{
    if (filling)
        return;
    selectedIndex = row;
    updateView(false);
}

void LensDatabaseDialog::updateView(bool refill)
{
    filling = true;
    const bool stored = selectedIndex >= 0 && size_t(selectedIndex) < entries.size();
    loadButton->setEnabled(selectedIndex >= 0);
    deleteButton->setEnabled(selectedIndex >= 0);
    saveButton->setEnabled(selectedIndex == -1 && !settingName->text().isEmpty());
    if (refill) {
        settingsList->clear();
        for (const LensEntry& e : entries)
            settingsList->addItem(QString::fromStdWString(e.name));
        settingsList->setCurrentRow(stored ? selectedIndex : -1);
    }
    filling = false;
    parametersLabel->setText(describe(stored ? entries[size_t(selectedIndex)] : workingEntry, stored));
}

QString LensDatabaseDialog::describe(const LensEntry& e, bool stored) const
{
    const bool dark = appSettings.form.winDarkMode4;
    const QString value = dark ? QStringLiteral("#d0d0d0") : QStringLiteral("#303030");
    const QString title = dark ? QStringLiteral("#bbbbbb") : QStringLiteral("#444444");
    const QString indent = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");
    const QString name =
        e.name.empty() ? message(QT_TRANSLATE_NOOP("QObject", "<unbenannt>")) : QString::fromStdWString(e.name);
    const char* type = e.lensType == 1   ? QT_TRANSLATE_NOOP("QObject", "Vollbild-Fischauge")
                       : e.lensType == 2 ? QT_TRANSLATE_NOOP("QObject", "Rundbild-Fischauge")
                                         : QT_TRANSLATE_NOOP("QObject", "reguläres Objektiv");
    QString html = QStringLiteral("<table>");
    html += QStringLiteral("<tr><td style=\"color:%1\"><b>%2%3</b></td></tr>")
                .arg(value,
                     stored ? message(QT_TRANSLATE_NOOP("QObject", "Datenbank-Eintrag: "))
                            : message(QT_TRANSLATE_NOOP("QObject", "Neuer Eintrag: ")),
                     name.toHtmlEscaped());
    html += QStringLiteral("<tr><td><span style=\"color:%1\">%2</span>"
                           "<span style=\"color:%3\">%4<b>%5%6%7)</span></td></tr>")
                .arg(title, message(QT_TRANSLATE_NOOP("QObject", "Brennweite:")), value, indent,
                     number(e.focalLength, 3), message(QT_TRANSLATE_NOOP("QObject", " mm</b>,  (")), message(type));
    html +=
        QStringLiteral("<tr><td style=\"color:%1\">%2</td></tr>")
            .arg(title, message(QT_TRANSLATE_NOOP("QObject", "Objektiv-Parameter [a, b, c, d, x-Shift, y-Shift]:")));
    html += QStringLiteral("<tr><td style=\"color:%1\">%2%3</td></tr>")
                .arg(value, indent, joined({e.a, e.b, e.c, e.d, e.shiftX, e.shiftY}));
    html += QStringLiteral("<tr><td><span style=\"color:%1\">%2</span><span style=\"color:%3\">%4%5</span></td></tr>")
                .arg(title, message(QT_TRANSLATE_NOOP("QObject", "Vignettierung [v1, v2, v3]:")), value, indent,
                     joined({e.v1, e.v2, e.v3}));
    html += QStringLiteral("</table>");
    return html;
}

} // namespace vdr
