#pragma once

#include <QString>
#include <vector>

#include "agent_run.h"

// Every run of one user agent.
struct AgentResults {
    QString name;
    std::vector<RunFigures> runs;
};

// Prints the table of figures (minimum / median / maximum of each agent, the ratios of the
// dialer's medians to the others'), one summary line per target of the dialer, and what went
// wrong in any run. The dialer's results come first.
void PrintReport(const std::vector<AgentResults>& results, const RunSettings& settings);

// The figures of a day in a few minutes, run by run, with its targets.
void PrintDayReport(const std::vector<AgentResults>& results, const RunSettings& settings);
