// The process's surroundings: its own path, files, working directory, console commands.
#pragma once

#include <string>

namespace platform {

class Runtime {
public:
    virtual ~Runtime() = default;
    // Full path of the running executable; empty when it cannot be told.
    virtual std::string executablePath() = 0;
    // The line end of this desktop's text files ("\r\n" or "\n").
    virtual std::string lineEnd() = 0;
    // The folder separator of this desktop's paths ('\\' or '/').
    virtual char pathSeparator() = 0;
    // True when the path exists (file or folder).
    virtual bool fileExists(const std::string& path) = 0;
    // Sets the working directory; false when it cannot.
    virtual bool setWorkingDirectory(const std::string& path) = 0;
    // The working directory; empty when it cannot be told.
    virtual std::string workingDirectory() = 0;
    // Runs a command line in a console window of its own and waits for its end;
    // its exit status, non-zero also when it could not be started.
    virtual int runConsoleCommand(const std::string& commandLine) = 0;
    // Blocks the calling thread; on the simulated desktop it advances the virtual clock.
    virtual void sleep(unsigned ms) = 0;
    // Where the settings file lives, given its place beside the executable: that place, unless
    // the program is installed system-wide and the desktop keeps each user's settings elsewhere.
    virtual std::string settingsPathFor(const std::string& besideExecutable) = 0;
    // The user's own temporary folder, with no trailing separator; empty when unknown.
    virtual std::string userTempDirectory() = 0;
    // The user's locale as the desktop names it ("de-DE") where Aspell cannot learn it from the
    // environment (Windows); empty where Aspell reads the locale itself.
    virtual std::string userLocaleName() { return {}; }
};

}  // namespace platform
