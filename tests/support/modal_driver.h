#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>

// Answers real modal dialogs as a user would: while it runs, each dialog of a class it knows
// that becomes the active modal widget is handed once to that class's handler.
class ModalDriver {
  public:
    ModalDriver();

    void On(const QString& className, std::function<void(QDialog&)> handler);
    int Handled(const QString& className) const;

  private:
    void Poll();

    QTimer timer_;
    std::map<QString, std::function<void(QDialog&)>> handlers_;
    std::map<QString, int> handled_;
    QPointer<QDialog> current_;  // cleared when the dialog goes away
};
