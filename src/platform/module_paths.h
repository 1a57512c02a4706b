#pragma once

#include <QString>
#include <QStringList>

// Where a build of the dialer puts one of its modules (the embedded browser, the engine).
struct ModuleLayout {
    QString fileName;              // empty: the build has no module
    QString installedRelativeDir;  // from the installed binary's folder
    QString buildTreeDir;          // where the build wrote it
};

// This build's layouts, as compiled in.
ModuleLayout BuiltBrowserModuleLayout();
ModuleLayout BuiltEngineModuleLayout();

// The module files to look for, the preferred first: the installed one beside the binary in
// `applicationDir`, then the build tree's (a binary run where it was built).
QStringList ModuleCandidates(const QString& applicationDir, const ModuleLayout& layout);

// The first of `candidates` that is a file; empty when none is.
QString FirstExistingFile(const QStringList& candidates);
