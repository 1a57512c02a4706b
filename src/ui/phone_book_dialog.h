#pragma once

#include <QString>
#include <optional>

#include "platform/data_directory.h"
#include "ui/skinned_dialog.h"

class QListWidget;
class SkinEdit;
class IMessageBoxes;
struct PlatformServices;

// The phone book: pick an entry into the name and number boxes, add, edit or delete entries
// (each change is saved at once), or call the number in the number box. Accepted when Call took a
// number; rejected after the close picture, Escape or closing the window.
class PhoneBookDialog : public SkinnedDialog {
    Q_OBJECT
  public:
    explicit PhoneBookDialog(const PlatformServices& services, QWidget* parent = nullptr);

    // The number to call; empty unless the dialog ended through Call.
    QString Number() const { return number_; }

  public slots:
    // Shows the entry selected in the list in the name and number boxes.
    void pickEntry();
    void addEntry();
    void editEntry();
    void deleteEntry();
    void callNumber();
    void saveAndClose();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void AddControls();
    void LoadRows();
    // The trimmed name and number of the boxes as a row, or nothing after telling the user why.
    std::optional<QString> RowFromBoxes();
    void ClearBoxes();
    void SelectNewItemQuietly();
    void SaveRows();

    DataDirectory dataDirectory_;
    IMessageBoxes& messages_;
    // A phone book that could not be read is never saved over: its list is incomplete.
    bool unreadable_ = false;
    int selectedRow_ = -1;  // the picked entry; -1 for none or the new-item row
    QString number_;

    SkinEdit* name_ = nullptr;
    SkinEdit* phoneNumber_ = nullptr;
    QListWidget* list_ = nullptr;
};
