#include "ui/control_factory.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "ui/skin/level_bar.h"
#include "ui/skin/skin_button.h"
#include "ui/skin/skin_edit.h"
#include "ui/skin/skin_label.h"
#include "ui/skin/skin_picture_view.h"
#include "ui/skin/skin_slider.h"

namespace {

// A button without faces shows its caption without "cmd".
QString PlainFace(const QString& caption) {
    return caption.startsWith(QStringLiteral("cmd"), Qt::CaseInsensitive) ? caption.mid(3)
                                                                          : caption;
}

SkinLabel* CreateLabel(const ControlSpec& entry, bool notify, QWidget* parent) {
    auto* label = new SkinLabel(entry.caption, notify, parent);
    label->SetTextColor(HasWhiteText(entry.id) ? Qt::white : Qt::black);
    return label;
}

QWidget* CreateWidget(const ControlSpec& entry, QWidget* parent) {
    switch (entry.kind) {
        case ControlKind::Label:
            return CreateLabel(entry, false, parent);
        case ControlKind::NotifyLabel:
            return CreateLabel(entry, true, parent);
        case ControlKind::Edit:
            return new SkinEdit(parent);
        case ControlKind::CentredEdit: {
            auto* edit = new SkinEdit(parent);
            edit->setAlignment(Qt::AlignCenter);
            return edit;
        }
        case ControlKind::PasswordEdit: {
            auto* edit = new SkinEdit(parent);
            edit->setEchoMode(QLineEdit::Password);
            return edit;
        }
        case ControlKind::BitmapButton:
            // Its faces come later, in the window's own order.
            return new SkinButton(entry.caption, ButtonFaceOf(entry.id), parent);
        case ControlKind::PlainButton: {
            auto* button = new QPushButton(PlainFace(entry.caption), parent);
            button->setAutoDefault(false);
            button->setFocusPolicy(Qt::NoFocus);
            return button;
        }
        case ControlKind::Slider:
            return new SkinSlider(parent);
        case ControlKind::LevelBar:
            return new LevelBar(parent);
        case ControlKind::Browser:
            return new QFrame(parent);
        case ControlKind::Picture:
            // Drawn under everything.
            return new SkinPictureView(PictureOf(entry.id), parent);
    }
    return new QWidget(parent);
}

// The skin's fonts are given by the height of a whole line (ascent and descent) and an average
// character width, as the labels under them were measured; a face's size names only its em.
// Shrinks the em until a line fits the height, so no label cuts its descenders.
void FitCellHeight(QFont& font, int cellHeight) {
    font.setPixelSize(std::max(1, cellHeight));
    while (font.pixelSize() > 1 && QFontMetricsF(font).height() > cellHeight) {
        font.setPixelSize(font.pixelSize() - 1);
    }
}

// Narrows or widens the face to the average character width asked for.
void FitAverageWidth(QFont& font, int averageWidth) {
    const qreal natural = QFontMetricsF(font).averageCharWidth();
    if (averageWidth > 0 && natural > 0) {
        font.setStretch(std::clamp(qRound(100 * averageWidth / natural), 1, 4000));
    }
}

}  // namespace

QWidget* CreateControl(const ControlSpec& entry, QWidget* parent) {
    QWidget* control = CreateWidget(entry, parent);
    control->setObjectName(QLatin1StringView(entry.name));
    control->setProperty("caption", entry.caption);
    control->setGeometry(entry.rect);
    control->setVisible(entry.visible);
    return control;
}

QString ControlText(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        return edit->text();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        return button->text();
    }
    return {};
}

void SetControlText(QWidget* control, const QString& text) {
    if (auto* line = qobject_cast<SkinLabel*>(control)) {
        line->ShowText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        button->setText(text);
    }
}

void SetSpokenText(QWidget* control, const QString& name, const QString& description) {
    control->setAccessibleName(name);
    control->setAccessibleDescription(description);
}

QFont MakeSkinFont(const QString& face, int pixelHeight, int averageWidth, bool antialiased) {
    QFont font(face);
    // Asked for with the lightest weight, the skin's faces were drawn in their regular cut, the
    // lightest they had; a face with a lighter cut here (DejaVu Sans ExtraLight, say) would
    // leave the white status lines faint on the dark screen.
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setStyleStrategy(antialiased ? QFont::PreferAntialias : QFont::PreferDefault);
    FitCellHeight(font, pixelHeight);
    FitAverageWidth(font, averageWidth);
    return font;
}
