/*
 * Runs the program once through the shell, with its input and output passed through files in the
 * data folder. All input is written beforehand, so later lines cannot depend on earlier answers.
 * Whether drive lines were given decides how the result is read.
 */
#include "GardenProcess.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace garden::testing {

GardenRun RunGarden(const std::filesystem::path& dataDir, const std::string& args,
                    const std::vector<std::string>& driveLines) {
    const std::filesystem::path in = dataDir / "drive-in.txt", out = dataDir / "drive-out.txt";
    std::filesystem::create_directories(dataDir);
    {
        // The inner scope closes the stream, flushing the lines before the child reads them.
        std::ofstream lines(in);
        for (auto& l : driveLines) lines << l << "\n";
    }
    const bool drive = !driveLines.empty();
    // `args` stays unquoted so that the shell splits it into words. Driving discards standard
    // error, keeping every output line parseable as JSON.
    const std::string cmd = std::string("'") + GARDEN_EXECUTABLE + "' --headless " + (drive ? "--drive " : "") +
                            "--scene Start --assets '" + GARDEN_FIXTURES_DIR + "/drive' --data-dir '" +
                            (dataDir / "data").string() + "' " + args + " < '" + in.string() + "' > '" + out.string() +
                            "' 2>" + (drive ? "/dev/null" : "&1");
    GardenRun run;
    const int status = std::system(cmd.c_str());
    // `system` gives a wait status, not an exit code; anything but a normal exit becomes -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream answers(out);
    if (drive) {
        for (std::string line; std::getline(answers, line);) run.answers.push_back(nlohmann::json::parse(line));
    } else {
        std::stringstream text;
        text << answers.rdbuf();
        run.output = text.str();
    }
    return run;
}

}  // namespace garden::testing
