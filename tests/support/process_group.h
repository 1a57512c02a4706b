#pragma once

class QProcess;

// Ends a process that leads a process group of its own (started under `timeout`, say): SIGTERM
// to the leader, which passes it on, and if the group has not ended within `boundMs`, SIGKILL to
// the whole group, so nothing it started outlives the test.
void StopProcessGroup(QProcess& leader, int boundMs);
