/*
 * Gives each SkinSlider an accessible slider that reads and sets its position through Qt's value
 * interface. The factory builds one only when both the class name and the cast match.
 */
#include "ui/skin/skin_slider_accessible.h"

#include <QAccessibleWidget>

#include "ui/skin/skin_slider.h"

namespace {

class SkinSliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit SkinSliderAccessible(SkinSlider* slider)
        : QAccessibleWidget(slider, QAccessible::Slider) {}

    // The value interface is this object itself; every other interface type is left to the widget
    // base.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return Slider().GetPos(); }
    // A screen reader that moves the slider moves it as a user would, so the volume follows.
    void setCurrentValue(const QVariant& value) override {
        Slider().SetPos(value.toInt());
        // Reports the stored value rather than the requested one, because SetPos has clamped it to
        // the range.
        emit Slider().positionChanged(Slider().GetPos());
    }
    QVariant maximumValue() const override { return Slider().GetRangeMax(); }
    QVariant minimumValue() const override { return Slider().GetRangeMin(); }
    QVariant minimumStepSize() const override { return 1; }

  private:
    // widget() is the slider handed to the constructor, so the static cast holds.
    SkinSlider& Slider() const { return *static_cast<SkinSlider*>(widget()); }
};

}  // namespace

QAccessibleInterface* SkinSliderAccessibleFactory(const QString& className, QObject* object) {
    auto* slider = qobject_cast<SkinSlider*>(object);
    if (className != QLatin1StringView("SkinSlider") || !slider) {
        return nullptr;
    }
    return new SkinSliderAccessible(slider);
}
