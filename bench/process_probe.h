#pragma once

#include <QString>
#include <QtGlobal>
#include <map>
#include <vector>

// What the kernel says of a running program, read from /proc. A program is its process and
// every process it started (an embedded browser's helpers belong to the dialer).

struct MemoryUse {
    qint64 residentKiB = 0;   // VmRSS
    qint64 anonymousKiB = 0;  // RssAnon: the private memory that is the program's own
    qint64 peakKiB = 0;       // VmHWM: the most it has held resident so far
    int threads = 0;
    int descriptors = 0;  // open file descriptors (/proc/<pid>/fd)
    int processes = 0;
};

MemoryUse ReadMemoryUse(qint64 pid);

// CPU time used so far by each thread of the program, in nanoseconds, by thread id
// (/proc/<pid>/task/<tid>/schedstat: exact, where /proc/<pid>/stat counts in clock ticks).
using ThreadCpu = std::map<qint64, qint64>;
ThreadCpu ReadThreadCpu(qint64 pid);

// The CPU the program used between two readings, in nanoseconds: what each thread alive at the
// second used since the first (threads born in between count whole; threads gone are lost, so
// a window is best taken where the program starts and ends no thread).
qint64 CpuBetween(const ThreadCpu& before, const ThreadCpu& after);
// What each thread alive at the second reading added since the first (CPU or switches).
std::map<qint64, qint64> PerThreadBetween(const std::map<qint64, qint64>& before,
                                          const std::map<qint64, qint64>& after);

// The times each thread of the program has been switched out so far, by thread id: voluntary
// (it waited) and nonvoluntary (it was preempted) context switches of
// /proc/<pid>/task/<tid>/status. A thread that sleeps and wakes is switched out once per wake-up.
using ThreadSwitches = std::map<qint64, qint64>;
ThreadSwitches ReadThreadSwitches(qint64 pid);
// What the threads alive at the second reading did since the first, as CpuBetween counts.
qint64 SwitchesBetween(const ThreadSwitches& before, const ThreadSwitches& after);

// The name a thread of this machine gave itself (/proc/<tid>/comm).
QString ThreadName(qint64 tid);

// What a process has had of the processors so far: the CPU time of all its threads, ended ones
// too (/proc/<pid>/stat, in clock ticks), and the time its main thread waited, ready to run, for
// a processor (/proc/<pid>/schedstat), in milliseconds.
struct ProcessorShare {
    double cpuMs = 0;
    double waitedMs = 0;
};
ProcessorShare ReadProcessorShare(qint64 pid);
