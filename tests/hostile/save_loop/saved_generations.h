#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include "data/call_log.h"
#include "data/saved_login.h"
#include "platform/settings/settings_store.h"

// What the save loop (save_loop.cpp) writes into each of the dialer's files at each generation,
// and what the kill tests expect to find there. Every generation's contents differ from the next
// in every line and in size (large and small by turns), so a file cut short, or a mix of two
// generations, never passes for a whole one.
namespace saved_generation {

inline bool IsLarge(qint64 generation) {
    return generation % 2 == 0;
}

// Untrimmed, as the history dialog hands them over; the save trims them.
inline QStringList CallLogEntries(CallLog log, qint64 generation) {
    const int count = IsLarge(generation) ? 6000 : 1500;
    QStringList entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        entries.append(QStringLiteral(" %1%2%3  09:05:07  3/4/2009 ")
                           .arg(static_cast<int>(log))
                           .arg(generation)
                           .arg(i, 5, 10, QLatin1Char('0')));
    }
    return entries;
}

// Years of missed calls, saved as the history dialog saves its lists.
inline QStringList LongCallLogEntries(qint64 generation) {
    const int count = IsLarge(generation) ? 100000 : 90000;
    QStringList entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        entries.append(QStringLiteral(" %1%2  09:05:07  3/4/2009 ")
                           .arg(generation)
                           .arg(i, 6, 10, QLatin1Char('0')));
    }
    return entries;
}

inline QStringList PhoneBookRows(qint64 generation) {
    const int count = IsLarge(generation) ? 4000 : 1000;
    QStringList rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        rows.append(QStringLiteral(" Zoë Ångström %1-%2--0049%1%2 ").arg(generation).arg(i));
    }
    return rows;
}

// The saved login and, beside it, a long setting the dialer does not own, whose length differs
// in every generation.
inline const QString kOtherSetting = QStringLiteral("Notes");

inline SettingsValues LoginValues(qint64 generation) {
    const QString tag = QString::number(generation);
    const qsizetype padding = (IsLarge(generation) ? 60000 : 20000) + generation;
    return {
        {login_value::kUserName, QStringLiteral("user") + tag},
        {login_value::kPassword, QStringLiteral("secret") + tag},
        {login_value::kSipDomain, QStringLiteral("sip%1.example.net").arg(tag)},
        {login_value::kAccountNumber, tag},
        {login_value::kAccountPassword, QStringLiteral("account") + tag},
        {login_value::kSave, generation % 2 == 0 ? QStringLiteral("Y") : QStringLiteral("N")},
        {kOtherSetting,
         tag + QString(padding, QLatin1Char(static_cast<char>('a' + generation % 26)))},
    };
}

// Appended records: a short number and a 64 KiB one by turns, the long ones taking long enough
// to write that a kill can land inside the write.
inline QString AppendedNumber(qint64 serial) {
    const QString tag = QString::number(serial);
    return serial % 2 == 0 ? QStringLiteral("555") + tag : tag + QString(64 * 1024, u'7') + tag;
}

inline QDateTime AppendedCallTime() {
    return QDateTime(QDate(2009, 4, 3), QTime(9, 5, 7));
}

}  // namespace saved_generation
