#pragma once

#include <QString>
#include <linphone++/linphone.hh>

// A sound card of the test's own, plugged into and pulled out of a running engine: the engine
// finds it whenever it reads its sound cards while the card is plugged in. It captures silence and
// plays into nothing. Its device node comes and goes in `deviceFolder`, which the test hands to
// the engine as the folder where sound device nodes appear. One card at a time.
class PluggableSoundCard {
  public:
    // Registers the card's driver with the core; the card is not plugged in yet.
    PluggableSoundCard(linphone::Core& core, const QString& name, const QString& deviceFolder);
    ~PluggableSoundCard();
    PluggableSoundCard(const PluggableSoundCard&) = delete;
    PluggableSoundCard& operator=(const PluggableSoundCard&) = delete;

    // The engine's id for the card.
    const QString& Id() const { return id_; }

    // Plugs it in: its device node appears.
    void Plug();
    // Plugs it in without a device node: a device the engine's watch cannot see.
    void PlugUnseen();
    // Pulls it out: its device node goes.
    void PullOut();

  private:
    QString deviceNode_;
    QString id_;
};
