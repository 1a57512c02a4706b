#pragma once

#include <QtGlobal>
#include <map>
#include <vector>

// What the kernel says of a running program, read from /proc. A program is its process and
// every process it started (an embedded browser's helpers belong to the dialer).

struct MemoryUse {
    qint64 residentKiB = 0;   // VmRSS
    qint64 anonymousKiB = 0;  // RssAnon: the private memory that is the program's own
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
