#pragma once

#include "platform/Clock.h"
#include "platform/DialogServices.h"
#include "platform/Environment.h"
#include "platform/MessageBoxService.h"
#include "platform/PrivateProfile.h"
#include "platform/QuestionTopic.h"
#include "platform/RandomSource.h"
#include "platform/Registry.h"
#include "platform/ShellService.h"

#include <memory>

// The one door to everything that touches the user or the operating system. The program
// installs the real services at start-up; tests install doubles. A service that was never
// installed falls back to a headless form (see Services.cpp), which suits the command-line
// tools.
namespace platform {

MessageBoxService &messageBox();
FileDialogService &fileDialog();
FontDialogService &fontDialog();
ShellService &shell();
Clock &clock();
RandomSource &random();
Registry &registry();
PrivateProfile &profile();
Environment &environment();
QuestionTopic &questionTopic();

// Each install takes ownership; the previous service is destroyed.
void installMessageBox(std::unique_ptr<MessageBoxService> service);
void installFileDialog(std::unique_ptr<FileDialogService> service);
void installFontDialog(std::unique_ptr<FontDialogService> service);
void installShell(std::unique_ptr<ShellService> service);
void installClock(std::unique_ptr<Clock> service);
void installRandom(std::unique_ptr<RandomSource> service);
void installRegistry(std::unique_ptr<Registry> service);
void installProfile(std::unique_ptr<PrivateProfile> service);
void installEnvironment(std::unique_ptr<Environment> service);
void installQuestionTopic(std::unique_ptr<QuestionTopic> service);

// Drops every installed service (the fallbacks take over again).
void resetServices();

// Shorthand for the most common call: a message box.
MsgAnswer msgBox(const QString &text, MsgIcon icon, MsgButtons buttons, const QString &caption,
                 int defaultButton = 1);

// The program folder of the environment service.
QString programFolder();

} // namespace platform
