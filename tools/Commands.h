#pragma once

#include <QStringList>

// Each verb of qpmctl takes its own arguments (the verb removed) and returns the exit status.
int RunSettingsCommand(const QStringList& args);
int RunParamsCommand(const QStringList& args);
int RunSkinsCommand(const QStringList& args);
int RunRenderCommand(const QStringList& args);
int RunRenderOSDCommand(const QStringList& args);
int RunShowOSDCommand(const QStringList& args);
int RunRenderProgressCommand(const QStringList& args);
int RunIconsCommand(const QStringList& args);
int RunSendCommand(const QStringList& args);
int RunScreenshotCommand(const QStringList& args);
