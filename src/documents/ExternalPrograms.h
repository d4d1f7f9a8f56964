#pragma once

#include <QString>

// The separate programs the main window and the question window start: the documentation
// installer, the Skill Check launcher and the simulator. None of them runs through a shell:
// a command line is split into the program and its arguments.

// The classic "WIN.INI" in the Windows folder of the environment service.
QString WinIniPath();

// The Skill Check folder (section "LVT", key "SCDir" of "WIN.INI"), or empty.
QString EH_GetSkillCheckDir();

// Whether the Skill Check menu shows: a Skill Check folder holding "launcher.exe".
bool SkillCheckAvailable();

// Skill Check > "&Start": the launcher runs with the Skill Check folder as its working folder.
void StartSkillCheck();

// Starts the simulator's command line (section "SIMR", key "SIMRExe" of "WIN.INI"); false when
// it could not be started (the user has been told).
bool LaunchSimulator();

// An Install entry: starts "InstExtL.Exe" of the program folder with the package's INI file.
void StartExtDocInstaller(const QString &iniFile);

// A command line as written in "WIN.INI": its program named Windows-style or natively is turned
// into this platform's path (letter case ignored); the arguments are kept. Empty when there is
// no program.
QString NativeCommandLine(const QString &commandLine);
