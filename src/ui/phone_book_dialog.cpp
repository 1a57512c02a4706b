/*
 * A modal phone book dialog that lists saved rows under a fixed first row, kNewItemRow, copies a
 * selected row into the name and number boxes, and writes the whole list back through
 * SavePhoneBook after every Add, Edit and Delete and on closing. selectedRow_ records which list
 * row the boxes came from; -1 means the new-item row or nothing, and it decides whether Add
 * inserts and whether Edit replaces. Each list change made by code runs under a QSignalBlocker, so
 * pickEntry does not fire and overwrite the boxes or selectedRow_. Call stores number_ and
 * accepts; every other way out rejects.
 */
#include "ui/phone_book_dialog.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

#include "data/list_order.h"
#include "data/phone_book.h"
#include "platform/platform_services.h"
#include "platform/ui/message_boxes.h"
#include "ui/control_factory.h"
#include "ui/dialog_ids.h"
#include "ui/skin/dialog_skin_layout.h"
#include "ui/skin/skin_edit.h"
#include "ui/skin/skin_label.h"
#include "ui/skin/skin_resources.h"
#include "ui/sorted_list_widget.h"

namespace {

// The fixed size handed to SkinnedDialog; the lowest controls, the buttons at y 416 with height
// 30, end at 446, inside its 468.
constexpr QSize kPhoneBookSkinSize(288, 468);
const QString kBlankEntryMessage = QStringLiteral("Name and Phone Number Should  Not be blank");
const QString kSeparatorInNameMessage =
    QStringLiteral("The name cannot contain \"--\": it separates the name from the number.");

// A caption that ignores the mouse, because notify is false, with white text over the skin.
SkinLabel* AddCaption(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* caption = new SkinLabel(text, false, parent);
    caption->setObjectName(QLatin1StringView(name));
    caption->setGeometry(place);
    caption->SetTextColor(Qt::white);
    return caption;
}

SkinEdit* AddBox(QWidget* parent, const char* name, const QRect& place) {
    auto* box = new SkinEdit(parent);
    box->setObjectName(QLatin1StringView(name));
    box->setGeometry(place);
    return box;
}

}  // namespace

PhoneBookDialog::PhoneBookDialog(const PlatformServices& services, QWidget* parent)
    : SkinnedDialog(SkinPicture::PhoneBookDialog, kPhoneBookSkinSize, parent),
      dataDirectory_(services.dataDirectory),
      messages_(*services.messages) {
    setWindowTitle(QStringLiteral("Phone Book"));
    AddControls();
    // LoadRows fills list_, which AddControls creates, so it must come second.
    LoadRows();
}

void PhoneBookDialog::AddControls() {
    AddCaption(this, phonebook_ctl::kNameCaption, QStringLiteral("Name"),
               phone_book_skin::kNameCaption);
    AddCaption(this, phonebook_ctl::kNumberCaption, QStringLiteral("Phone No."),
               phone_book_skin::kNumberCaption);
    name_ = AddBox(this, phonebook_ctl::kNameBox, phone_book_skin::kNameField);
    phoneNumber_ = AddBox(this, phonebook_ctl::kNumberBox, phone_book_skin::kNumberField);
    list_ = new QListWidget(this);
    list_->setObjectName(QLatin1StringView(phonebook_ctl::kList));
    list_->setGeometry(phone_book_skin::kList);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Selection, not the current row: the list makes a row current on gaining focus alone.
    connect(list_, &QListWidget::itemSelectionChanged, this, &PhoneBookDialog::pickEntry);

    // Indices 0 to 3 follow the order of kButtons: Add, Edit, Delete, Call.
    const auto& buttons = phone_book_skin::kButtons;
    connect(AddSkinButton(buttons[0], phonebook_ctl::kAddButton), &QPushButton::clicked, this,
            &PhoneBookDialog::addEntry);
    connect(AddSkinButton(buttons[1], phonebook_ctl::kEditButton), &QPushButton::clicked, this,
            &PhoneBookDialog::editEntry);
    connect(AddSkinButton(buttons[2], phonebook_ctl::kDeleteButton), &QPushButton::clicked, this,
            &PhoneBookDialog::deleteEntry);
    connect(AddSkinButton(buttons[3], phonebook_ctl::kCallButton), &QPushButton::clicked, this,
            &PhoneBookDialog::callNumber);

    // notify is true here so the label takes clicks; the "X" shows only when the cross picture
    // cannot be loaded and setPixmap is skipped.
    auto* closePicture = new SkinLabel(QStringLiteral("X"), true, this);
    closePicture->setObjectName(QLatin1StringView(phonebook_ctl::kClosePicture));
    closePicture->setGeometry(phone_book_skin::kClosePicture);
    closePicture->setAlignment(Qt::AlignCenter);
    closePicture->SetTextColor(Qt::white);
    // The cross is read at the density of the label's own screen ratio.
    const QImage cross = LoadSkinPicture(SkinPicture::PhoneBookClose,
                                         DensityForRatio(closePicture->devicePixelRatioF()));
    if (!cross.isNull()) {
        closePicture->setPixmap(QPixmap::fromImage(cross));
    }
    connect(closePicture, &SkinLabel::clicked, this, &PhoneBookDialog::saveAndClose);

    SetSpokenText(name_, QStringLiteral("Name"), QStringLiteral("The name of the entry"));
    SetSpokenText(phoneNumber_, QStringLiteral("Phone number"),
                  QStringLiteral("The number of the entry"));
    SetSpokenText(list_, QStringLiteral("Entries"),
                  QStringLiteral("Your phone book: pick an entry to edit or call it"));
    SetSpokenText(closePicture, QStringLiteral("Close"),
                  QStringLiteral("Save the phone book and close"));
}

void PhoneBookDialog::LoadRows() {
    // Signals from the list are held while it is filled.
    const QSignalBlocker quiet(list_);
    // Added before the book's rows so it sits at row 0, where SelectNewItemQuietly puts the
    // selection.
    list_->addItem(kNewItemRow);
    const LineFileRead read = LoadPhoneBook(dataDirectory_);
    // Set once here; every later SaveRows returns early while it is true.
    unreadable_ = !read.SafeToReplace();
    if (unreadable_) {
        messages_.ShowMessage(
            QStringLiteral("The phone book could not be read. Changes made now cannot be saved."),
            IMessageBoxes::Icon::Warning);
    }
    // Sorted whole, then listed: put in a row at a time, a big book took seconds to open.
    QStringList rows = read.lines;
    // A stable sort keeps rows that compare equal in their file order.
    std::stable_sort(rows.begin(), rows.end(), &PhoneBookRowLess);
    list_->addItems(rows);
}

void PhoneBookDialog::pickEntry() {
    // An empty selection leaves the boxes and selectedRow_ as they were.
    const QList<QListWidgetItem*> picked = list_->selectedItems();
    if (picked.isEmpty()) {
        return;
    }
    selectedRow_ = list_->row(picked.first());
    const QString row = picked.first()->text();
    // The new-item row empties the boxes and sets selectedRow_ to -1, so Add inserts and Edit does
    // nothing.
    if (row == kNewItemRow) {
        selectedRow_ = -1;
        ClearBoxes();
        return;
    }
    const PhoneBookEntry entry = SplitPhoneBookRow(row);
    name_->setText(entry.name);
    phoneNumber_->setText(entry.number);
}

// Add still saves when it inserted nothing.
void PhoneBookDialog::addEntry() {
    // With an entry picked the boxes show that entry: adding it again would only duplicate it.
    if (selectedRow_ == -1) {
        const std::optional<QString> row = RowFromBoxes();
        if (!row) {
            return;
        }
        const QSignalBlocker quiet(list_);
        // Inserting with the same comparator used at load keeps the list sorted.
        InsertSorted(*list_, *row, &PhoneBookRowLess);
        ClearBoxes();
    }
    SaveRows();
}

// The edited row may sort to a different index, so selectedRow_ would point at the wrong row
// afterwards; SelectNewItemQuietly resets it to -1.
void PhoneBookDialog::editEntry() {
    if (selectedRow_ != -1) {
        const std::optional<QString> row = RowFromBoxes();
        if (!row) {
            return;
        }
        const QSignalBlocker quiet(list_);
        // takeItem only detaches the item from the list, so it is deleted here.
        delete list_->takeItem(selectedRow_);
        InsertSorted(*list_, *row, &PhoneBookRowLess);
        ClearBoxes();
        SelectNewItemQuietly();
    }
    SaveRows();
}

// With nothing picked it still clears the boxes, moves the focus and saves.
void PhoneBookDialog::deleteEntry() {
    if (selectedRow_ != -1) {
        const QSignalBlocker quiet(list_);
        delete list_->takeItem(selectedRow_);
    }
    ClearBoxes();
    // Focus returns to the name box, ready for the next entry.
    name_->setFocus(Qt::OtherFocusReason);
    SelectNewItemQuietly();
    SaveRows();
}

// With no entry picked, number_ keeps its earlier value, so Call does nothing until a picked entry
// supplied a number.
void PhoneBookDialog::callNumber() {
    if (selectedRow_ != -1) {
        // What the number box holds now: the user may have changed the stored number.
        number_ = phoneNumber_->text();
    }
    // An empty number leaves the dialog open.
    if (!number_.isEmpty()) {
        // Accepted is what openPhoneBook checks before it reads Number().
        accept();
    }
}

void PhoneBookDialog::saveAndClose() {
    SaveRows();
    // Rejected, so the caller dials nothing.
    reject();
}

// Closing from the window frame saves as well.
void PhoneBookDialog::closeEvent(QCloseEvent* event) {
    SaveRows();
    SkinnedDialog::closeEvent(event);
}

std::optional<QString> PhoneBookDialog::RowFromBoxes() {
    // Both boxes are trimmed first, so " Ann " is stored as "Ann" and a box holding only spaces
    // counts as blank.
    const QString name = name_->text().trimmed();
    const QString number = phoneNumber_->text().trimmed();
    if (name.isEmpty() || number.isEmpty()) {
        messages_.ShowMessage(kBlankEntryMessage, IMessageBoxes::Icon::None);
        return std::nullopt;
    }
    // The row is split at its first "--" when read back: such a name would lose its tail.
    if (name.contains(kPhoneBookSeparator)) {
        messages_.ShowMessage(kSeparatorInNameMessage, IMessageBoxes::Icon::None);
        return std::nullopt;
    }
    return MakePhoneBookRow(name, number);
}

void PhoneBookDialog::ClearBoxes() {
    name_->clear();
    phoneNumber_->clear();
}

// Row 0 is the new-item row; since the blocker stops pickEntry, selectedRow_ is set by hand.
void PhoneBookDialog::SelectNewItemQuietly() {
    const QSignalBlocker quiet(list_);
    list_->setCurrentRow(0);
    selectedRow_ = -1;
}

// Collects the list's texts in the order shown and hands them all to SavePhoneBook.
void PhoneBookDialog::SaveRows() {
    if (unreadable_) {
        return;  // the user was told when the dialog opened
    }
    QStringList rows;
    for (int row = 0; row < list_->count(); ++row) {
        rows.append(list_->item(row)->text());
    }
    // On failure the user is warned and the list stays as it is.
    if (!SavePhoneBook(dataDirectory_, rows)) {
        messages_.ShowMessage(QStringLiteral("The phone book could not be saved."),
                              IMessageBoxes::Icon::Warning);
    }
}
