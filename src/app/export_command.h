#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/export_options.h"
#include "core/message.h"

namespace tilvane {

// Exit statuses of tilvane-export.
inline constexpr int kExportSucceeded = 0;
inline constexpr int kExportFailed = 1;
inline constexpr int kExportUsageError = 2;

// Whether a run frees what it read before it returns. The program, which
// ends right after, leaves it to the exit; tests free it.
enum class ExitCleanup { Free, LeaveToExit };

// The whole command: parses the arguments after the program name, runs the
// export, prints progress on out and messages on err, and returns the exit status.
int RunExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     ExitCleanup cleanup = ExitCleanup::Free);

// Reads the input, writes the C files and, when asked, the sprite set file.
// 0 when every file was written, 1 otherwise.
int RunExport(const ExportOptions& options, std::ostream& out, std::ostream& err,
              ExitCleanup cleanup = ExitCleanup::Free);

// A message as one line: its line breaks become spaces, a final one goes.
std::string MessageLine(const std::string& text);

// Each message on its own line of err after the program's name; a message
// that is no error is marked as a warning.
void Report(const std::vector<Message>& messages, std::ostream& err);
// Whether some message is an error, which fails the run.
bool AnyFailure(const std::vector<Message>& messages);

}  // namespace tilvane
