/*
 * Reads memory, thread, descriptor and CPU figures of a running program from /proc, taking the
 * program to be a root process and its descendants. ProgramProcesses rebuilds that family on each
 * call by reading every /proc entry's parent and walking children breadth-first. ReadMemoryUse
 * sums status fields over the family, while ReadPerThread gathers one number per thread for the
 * CPU and context-switch readings. Two per-thread readings are compared by PerThreadBetween, and
 * CpuBetween and SwitchesBetween add up its differences. ReadProcessorShare reads only the given
 * process's own stat and schedstat.
 */
#include "process_probe.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>

namespace {

// A file that cannot be opened yields an empty array; each caller here treats that as nothing to
// read.
QByteArray ReadProcFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The parent of a process: the field after the command name in /proc/<pid>/stat (the name may
// hold spaces and parentheses, so the fields are counted from its closing one).
qint64 ParentOf(qint64 pid) {
    const QByteArray stat = ReadProcFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype nameEnd = stat.lastIndexOf(')');
    // An unreadable stat gives -1, which matches no pid, so that process joins no family.
    if (nameEnd < 0) {
        return -1;
    }
    // nameEnd + 2 skips the ')' and the space after it, so field 0 is the state and field 1 the
    // parent; e.g. "12 (a b) S 1 ..." gives 1.
    const QList<QByteArray> fields = stat.mid(nameEnd + 2).split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() : -1;
}

// members starts with the root alone, and parents maps every other listed pid to its parent, read
// once per call.
std::vector<qint64> ProgramProcesses(qint64 root) {
    std::vector<qint64> members{root};
    std::map<qint64, qint64> parents;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        // The root is kept out of the map, so it is listed once, at the front.
        if (numeric && pid != root) {
            parents[pid] = ParentOf(pid);
        }
    }
    // Descendants of descendants too, whatever order /proc lists them in.
    for (std::size_t next = 0; next < members.size(); ++next) {
        for (const auto& [pid, parent] : parents) {
            if (parent == members[next]) {
                members.push_back(pid);
            }
        }
    }
    return members;
}

// Returns the first number after "field:" on the line starting with it, e.g. "VmRSS:    5120 kB"
// gives 5120; a field the file lacks gives 0.
qint64 StatusNumber(const QByteArray& status, const QByteArray& field) {
    for (const QByteArray& line : status.split('\n')) {
        if (line.startsWith(field + ':')) {
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return 0;
}

}  // namespace

// A process that ended between listing and reading is skipped and not counted in processes.
// peakKiB is a sum of each process's own peak, so it can exceed what the family held at any one
// moment.
MemoryUse ReadMemoryUse(qint64 pid) {
    MemoryUse use;
    for (const qint64 member : ProgramProcesses(pid)) {
        const QByteArray status = ReadProcFile(QStringLiteral("/proc/%1/status").arg(member));
        if (status.isEmpty()) {
            continue;
        }
        use.residentKiB += StatusNumber(status, "VmRSS");
        use.anonymousKiB += StatusNumber(status, "RssAnon");
        use.peakKiB += StatusNumber(status, "VmHWM");
        use.threads += static_cast<int>(StatusNumber(status, "Threads"));
        // QDir::System is needed so that fd entries pointing at sockets, pipes and devices are
        // counted too.
        use.descriptors +=
            static_cast<int>(QDir(QStringLiteral("/proc/%1/fd").arg(member))
                                 .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)
                                 .size());
        ++use.processes;
    }
    return use;
}

namespace {

// One figure per thread of the program's processes, read from each thread's `file` under
// /proc/<pid>/task/<tid>/; threads whose file cannot be read are left out.
std::map<qint64, qint64> ReadPerThread(qint64 pid, const QString& file,
                                       const std::function<qint64(const QByteArray&)>& figure) {
    // Keyed by thread id alone, which Linux keeps unique across processes, so threads of different
    // processes do not collide.
    std::map<qint64, qint64> threads;
    for (const qint64 member : ProgramProcesses(pid)) {
        const QString tasks = QStringLiteral("/proc/%1/task").arg(member);
        for (const QString& tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QByteArray content = ReadProcFile(tasks + '/' + tid + '/' + file);
            if (!content.isEmpty()) {
                threads[tid.toLongLong()] = figure(content);
            }
        }
    }
    return threads;
}

}  // namespace

ThreadSwitches ReadThreadSwitches(qint64 pid) {
    return ReadPerThread(pid, QStringLiteral("status"), [](const QByteArray& status) {
        return StatusNumber(status, "voluntary_ctxt_switches") +
               StatusNumber(status, "nonvoluntary_ctxt_switches");
    });
}

// Works on switch counts as on CPU time: each thread alive at the second reading adds its
// increase, a new thread its whole count.
qint64 SwitchesBetween(const ThreadSwitches& before, const ThreadSwitches& after) {
    return CpuBetween(before, after);
}

ThreadCpu ReadThreadCpu(qint64 pid) {
    return ReadPerThread(pid, QStringLiteral("schedstat"), [](const QByteArray& schedstat) {
        // The first schedstat field is the thread's time on a processor in nanoseconds.
        return schedstat.split(' ').value(0).toLongLong();
    });
}

// A thread missing from before counts from zero; one missing from after is absent from the result.
// E.g. before {5:100}, after {5:160, 9:40} gives {5:60, 9:40}.
std::map<qint64, qint64> PerThreadBetween(const std::map<qint64, qint64>& before,
                                          const std::map<qint64, qint64>& after) {
    std::map<qint64, qint64> grown;
    for (const auto& [tid, count] : after) {
        const auto earlier = before.find(tid);
        grown[tid] = count - (earlier == before.end() ? 0 : earlier->second);
    }
    return grown;
}

qint64 CpuBetween(const ThreadCpu& before, const ThreadCpu& after) {
    qint64 used = 0;
    for (const auto& [tid, nanos] : PerThreadBetween(before, after)) {
        used += nanos;
    }
    return used;
}

QString ThreadName(qint64 tid) {
    return QString::fromUtf8(ReadProcFile(QStringLiteral("/proc/%1/comm").arg(tid)).trimmed());
}

ProcessorShare ReadProcessorShare(qint64 pid) {
    ProcessorShare share;
    const QByteArray stat = ReadProcFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd >= 0) {
        // After the name: state, ppid, ... utime is the 12th field, stime the 13th.
        const QList<QByteArray> fields = stat.mid(nameEnd + 2).split(' ');
        // utime and stime are clock ticks; times 1000 over ticks per second gives ms, e.g. 25
        // ticks at 100 per second is 250 ms. A failed sysconf leaves cpuMs at 0.
        const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
        if (fields.size() > 12 && ticks > 0) {
            share.cpuMs = static_cast<double>(fields[11].toLongLong() + fields[12].toLongLong()) *
                          1000.0 / ticks;
        }
    }
    const QList<QByteArray> schedstat =
        ReadProcFile(QStringLiteral("/proc/%1/schedstat").arg(pid)).trimmed().split(' ');
    // The second schedstat field is run-queue wait in nanoseconds; a missing file gives an empty
    // list and so 0.
    share.waitedMs = static_cast<double>(schedstat.value(1).toLongLong()) / 1e6;
    return share;
}
