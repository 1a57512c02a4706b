#pragma once

#include <QString>
#include <QStringList>

// One ordered record of what the fakes were asked to do, shared by all of them, so that a test
// can check the order of work across services.
class CallJournal {
  public:
    void Add(const QString& entry) { entries_.append(entry); }
    const QStringList& Entries() const { return entries_; }
    QStringList Matching(const QString& prefix) const;
    int IndexOf(const QString& entry) const { return entries_.indexOf(entry); }
    bool Contains(const QString& entry) const { return entries_.contains(entry); }
    void Clear() { entries_.clear(); }

  private:
    QStringList entries_;
};
