#pragma once

class IBrowserFactory;

// The embedded browser's module (Qt WebEngine) exports one C function under this name. Each call
// returns a new factory that the caller owns; the module stays loaded while the process runs.
using NewBrowserFactoryFunction = IBrowserFactory* (*)();
inline constexpr char kNewBrowserFactorySymbol[] = "norvexa_new_browser_factory";
