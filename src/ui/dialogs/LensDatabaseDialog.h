#pragma once

// The lens database dialog "Objektiv-Datenbank": lists the lenses of
// "lensdb.dat", stores the opener's lens under a name, overwrites and
// deletes entries, and ends accepted with the entry to load selected.
// Every change is written to the file at once.

#include <string>
#include <vector>

#include <QDialog>

#include "ui/dialogs/LensEntry.h"
#include "ui_LensDatabaseDialog.h"

class QListWidgetItem;

namespace vdr {

class LensDatabaseDialog : public QDialog, public Ui::LensDatabaseDialog {
    Q_OBJECT
public:
    // Reads the file at `path` (the settings folder's "lensdb.dat" unless
    // given) and shows `current` as the new entry.
    LensDatabaseDialog(QWidget* parent, const LensEntry& current, std::wstring path = {});

    // False when the file could not be read (a missing file gives an empty
    // list). A file that exists but could not be read is never written
    // over, so its lenses are not lost by a save.
    bool loadDatabase();
    // False when the file could not be written; the old file stays as it
    // was and the failure goes to the job log. Nothing is shown.
    bool saveDatabase();
    // Buttons, description and, with `refill`, the list.
    void updateView(bool refill);

    // The entry selected in the list, -1 for none (the working entry shows).
    int selectedIndex = -1;
    // The opener's lens; its name follows the name field.
    LensEntry workingEntry;
    std::vector<LensEntry> entries;
    bool filling = false;
    std::wstring databasePath;

public slots:
    void on_closeButton_clicked();
    void on_loadButton_clicked();
    void on_saveButton_clicked();
    void on_deleteButton_clicked();
    void on_settingsList_itemDoubleClicked(QListWidgetItem* item);
    void on_settingName_textEdited(const QString& text);
    void on_settingsList_currentRowChanged(int row);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QString describe(const LensEntry& entry, bool stored) const;

    // Set when the file exists but could not be read.
    bool unreadable = false;
};

} // namespace vdr
