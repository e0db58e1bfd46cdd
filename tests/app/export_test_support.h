#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/export_command.h"
#include "formats/bmp_reader.h"
#include "support/recording_view.h"
#include "support/temp_dir.h"

namespace tilvane::testing {

// What one run of the command gave.
struct ExportRun {
    int status = -1;
    std::string out;
    std::string err;
};

// The command through its library call.
inline ExportRun RunExportLibrary(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    ExportRun run;
    run.status = RunExportCommand(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The real executable, run in folder with its outputs caught in files there.
inline ExportRun RunExportExecutable(const std::vector<std::string>& args,
                                     const std::filesystem::path& folder) {
    const std::string out = (folder / "stdout.txt").string();
    const std::string err = (folder / "stderr.txt").string();
    std::string command = "cd ";
    command += ShellQuoted(folder.string());
    command += " && ";
    command += ShellQuoted(TILVANE_EXPORT_EXECUTABLE);
    for (const std::string& arg : args) command.append(" ").append(ShellQuoted(arg));
    command.append(" >").append(ShellQuoted(out)).append(" 2>").append(ShellQuoted(err));
    const int raw = std::system(command.c_str());
    ExportRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadFileBytes(out);
    run.err = ReadFileBytes(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}

// The bytes of one C output: header and source.
struct COutput {
    std::string header;
    std::string source;

    friend bool operator==(const COutput&, const COutput&) = default;
};

inline COutput ReadCOutput(const std::filesystem::path& folder, const std::string& fileName) {
    return {ReadFileBytes((folder / (fileName + ".h")).string()),
            ReadFileBytes((folder / (fileName + ".c")).string())};
}

// The editor's Generate C of the workspace's set, the dialog accepting the
// given names and folder; the messages it showed stay in the view.
inline COutput EditorGenerateC(StartedWorkspace& s, const std::filesystem::path& folder,
                               const std::string& fileName, const std::string& arrayName) {
    s.view.onGenerateC = [&](CSourceSettings& settings) {
        settings = {folder.string() + "/", fileName, arrayName};
        return true;
    };
    s.ws.GenerateSpriteSetC();
    return ReadCOutput(folder, fileName);
}

// The editor's import of a whole bitmap file into a set emptied by Delete All,
// in the bitmap's own colour mode, with the one blank sprite left by Delete
// All removed afterwards: the set that holds the imported sprites alone.
inline void EditorImportAlone(StartedWorkspace& s, const std::string& bmpPath,
                              ImportSettings settings, bool sixteenColours) {
    s.ws.autoStoreEdit = false;  // a Store would put the palette number over the bank
    if (!sixteenColours) s.ws.ToggleColourMode(false);
    s.ws.DeleteAll();
    BmpReader reader;
    reader.Read(bmpPath);
    settings.insertInFront = false;
    s.view.onImport = [&](ImportRequest& request) {
        request.settings = settings;
        request.bitmap = &reader;
        return true;
    };
    s.ws.ImportBitmap();
    s.ws.ChangeObject(1);
    s.ws.DeleteCurrent();
}

}  // namespace tilvane::testing
