/*
 * Stops a group-leading process: SIGTERM to the leader alone first, then SIGKILL to the whole
 * group by negative pid if it outlasts the bound.
 */
#include "support/process_group.h"

#include <sys/types.h>
#include <QProcess>
#include <csignal>

void StopProcessGroup(QProcess& leader, int boundMs) {
    if (leader.state() == QProcess::NotRunning) {
        return;
    }
    const auto pid = static_cast<pid_t>(leader.processId());
    ::kill(pid, SIGTERM);
    if (!leader.waitForFinished(boundMs)) {
        ::kill(-pid, SIGKILL);
        leader.waitForFinished(boundMs);
    }
}
