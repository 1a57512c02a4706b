#pragma once

#include <QEvent>

// What a bitmap slider posts to its parent: the message number is the event's type, and it
// carries the slider's control id and a position. Posted, never sent, so the parent handles it
// after the slider has finished with the mouse or key that caused it.
class SliderPositionMessage : public QEvent {
  public:
    // During a drag, each time the thumb moves to another pixel.
    static constexpr QEvent::Type kChanging = static_cast<QEvent::Type>(0x28D1);
    // On every release of the mouse button and after every navigation key.
    static constexpr QEvent::Type kChanged = static_cast<QEvent::Type>(0x28D2);

    SliderPositionMessage(QEvent::Type type, int sliderId, int position)
        : QEvent(type), sliderId_(sliderId), position_(position) {}

    int SliderId() const { return sliderId_; }
    int Position() const { return position_; }

    static bool IsSliderMessage(const QEvent& event) {
        return event.type() == kChanging || event.type() == kChanged;
    }

  private:
    int sliderId_;
    int position_;
};
